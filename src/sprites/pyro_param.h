// A key curve of the effect library: (time, value) keys in ascending time,
// read as linear segments and held constant before the first and after the
// last key. Copies share the keys of the original (an emitter instance uses
// its prototype's curves without copying them).
#pragma once

#include <memory>
#include <vector>

namespace Pyro {

class CPyroFile;

struct ParamKey {
    float time = 0;
    float value = 0;
};

class CParticleParam {
public:
    // File form: int32 key count n (at least 1), then n (time, value) float
    // pairs. A curve without keys, or with more than the file can hold, fails.
    bool Read(CPyroFile& file);
    void SetKeys(std::vector<ParamKey> keys);
    const std::vector<ParamKey>& Keys() const;
    int GetKeyCount() const { return int(Keys().size()); }

    // 0 for a curve without keys.
    float GetValue(float t) const;

private:
    std::shared_ptr<const std::vector<ParamKey>> _keys;
};

} // namespace Pyro
