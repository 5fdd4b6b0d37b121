// A colour curve of the effect library: (time, red, green, blue, alpha) keys
// over a particle's life, components 0 to 1, played `repeat` times over the
// life when the repeat count is above 1. Copies share the keys.
#pragma once

#include <memory>
#include <vector>

namespace Pyro {

class CPyroFile;

struct ColorKey {
    float time = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

class CParticleColorParam {
public:
    // File form: int32 key count n (at least 1), n keys of five floats, int32
    // repeat count, one more int32 kept without meaning.
    bool Read(CPyroFile& file);
    void SetKeys(std::vector<ColorKey> keys, int repeat);
    const std::vector<ColorKey>& Keys() const;
    int GetRepeat() const { return _repeat; }
    int GetSpare() const { return _spare; }

    // White for a curve without keys.
    void GetValue(float t, float* r, float* g, float* b, float* a) const;

private:
    std::shared_ptr<const std::vector<ColorKey>> _keys;
    int _repeat = 0;
    int _spare = 0;
};

} // namespace Pyro
