// Key curves: reading and evaluation.
#include "sprites/pyro_param.h"

#include <string>

#include "sprites/pyro_file.h"

namespace Pyro {

namespace {

// Keys() returns a reference even for a curve that never got keys, so it needs an empty vector
// that outlives every call.
const std::vector<ParamKey>& NoKeys()
{
    static const std::vector<ParamKey> none;
    return none;
}

} // namespace

bool CParticleParam::Read(CPyroFile& file)
{
    int32_t count = 0;
    if (!file.ReadInt(&count)) {
        return false;
    }
    if (count < 1) {
        return file.Fail("curve with " + std::to_string(count) + " keys");
    }
    // Each key takes two floats; dividing the remaining bytes instead of multiplying the count
    // avoids overflow, e.g. 100 bytes left allow at most 12 keys.
    if (size_t(count) > file.Remaining() / (2 * sizeof(float))) {
        return file.Fail("curve of " + std::to_string(count) + " keys is longer than the file");
    }
    std::vector<ParamKey> keys(static_cast<size_t>(count));
    for (ParamKey& key : keys) {
        if (!file.ReadFloat(&key.time) || !file.ReadFloat(&key.value)) {
            return false;
        }
    }
    // The keys replace the curve only after every pair was read, so a failed read leaves the old
    // curve in place.
    SetKeys(std::move(keys));
    return true;
}

void CParticleParam::SetKeys(std::vector<ParamKey> keys)
{
    // A fresh shared vector each time: copies made earlier keep the keys they already had.
    _keys = std::make_shared<const std::vector<ParamKey>>(std::move(keys));
}

const std::vector<ParamKey>& CParticleParam::Keys() const
{
    return _keys ? *_keys : NoKeys();
}

float CParticleParam::GetValue(float t) const
{
    const std::vector<ParamKey>& k = Keys();
    const size_t n = k.size();
    if (n == 0) {
        return 0.0f;
    }
    if (n == 1 || t <= k[0].time) {
        return k[0].value;
    }
    if (t >= k[n - 1].time) {
        return k[n - 1].value;
    }
    // Here k[0].time < t < k[n-1].time, so the pair found has k[i].time < t
    // <= k[i+1].time and a span above zero. A NaN time finds no pair.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (k[i + 1].time >= t) {
            // E.g. keys (0, 10) and (2, 30) at t = 0.5 give 10 + 20 * 0.5 / 2 = 15.
            return k[i].value + (k[i + 1].value - k[i].value) * (t - k[i].time) / (k[i + 1].time - k[i].time);
        }
    }
    return k[n - 1].value;
}

} // namespace Pyro
