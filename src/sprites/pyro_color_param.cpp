// Colour curves: reading and evaluation with repeats.
#include "sprites/pyro_color_param.h"

#include <cmath>
#include <string>

#include "engine/log_file.h"
#include "sprites/pyro_file.h"

namespace Pyro {

namespace {

// A shared empty list lets Keys return a reference when no curve has been set.
const std::vector<ColorKey>& NoKeys()
{
    static const std::vector<ColorKey> none;
    return none;
}

void Put(const ColorKey& key, float* r, float* g, float* b, float* a)
{
    *r = key.r;
    *g = key.g;
    *b = key.b;
    *a = key.a;
}

} // namespace

bool CParticleColorParam::Read(CPyroFile& file)
{
    int32_t count = 0;
    if (!file.ReadInt(&count)) {
        return false;
    }
    if (count < 1) {
        return file.Fail("colour curve with " + std::to_string(count) + " keys");
    }
    // Each key needs five floats. A count that the remaining bytes cannot hold is refused before
    // the key vector is allocated.
    if (size_t(count) > file.Remaining() / (5 * sizeof(float))) {
        return file.Fail("colour curve of " + std::to_string(count) + " keys is longer than the file");
    }
    std::vector<ColorKey> keys(static_cast<size_t>(count));
    for (ColorKey& key : keys) {
        if (!file.ReadFloat(&key.time) || !file.ReadFloat(&key.r) || !file.ReadFloat(&key.g) ||
            !file.ReadFloat(&key.b) || !file.ReadFloat(&key.a)) {
            return false;
        }
    }
    int32_t repeat = 0;
    int32_t spare = 0;
    if (!file.ReadInt(&repeat) || !file.ReadInt(&spare)) {
        return false;
    }
    SetKeys(std::move(keys), repeat);
    _spare = spare;
    return true;
}

void CParticleColorParam::SetKeys(std::vector<ColorKey> keys, int repeat)
{
    // The key list is const once set; SetKeys replaces it as a whole.
    _keys = std::make_shared<const std::vector<ColorKey>>(std::move(keys));
    _repeat = repeat;
}

const std::vector<ColorKey>& CParticleColorParam::Keys() const
{
    return _keys ? *_keys : NoKeys();
}

void CParticleColorParam::GetValue(float t, float* r, float* g, float* b, float* a) const
{
    const std::vector<ColorKey>& k = Keys();
    const size_t n = k.size();
    if (n == 0) {
        *r = *g = *b = *a = 1.0f;
        return;
    }
    // A single key, or any time at or before the first key, gives the first key's colour.
    if (n == 1 || t <= k[0].time) {
        Put(k[0], r, g, b, a);
        return;
    }
    const float span = k[n - 1].time - k[0].time;
    // A repeat over keys that all share one time has no length to repeat
    // (fmod by 0 is NaN); such a curve is read as not repeating.
    if (_repeat > 1 && span > 0) {
        // Example: keys from 0 to 2 with repeat 3 and t = 1 give fmod(3, 2) + 0 = 1. Times before
        // the first key were handled above.
        t = std::fmod(t * float(_repeat), span) + k[0].time;
    } else if (t >= k[n - 1].time) {
        Put(k[n - 1], r, g, b, a);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // Finds the first key at or after t; the segment starts at the key before it.
        if (k[i + 1].time < t) {
            continue;
        }
        const float width = k[i + 1].time - k[i].time;
        // Two keys with the same time give the earlier key's colour instead of dividing by zero.
        if (!CHECK_ZERO_VALUE(width, "Invalid Zero Value (CParticleColorParam::GetValue)")) {
            Put(k[i], r, g, b, a);
            return;
        }
        // Linear blend: a t halfway between two keys gives f = 0.5.
        const float f = (t - k[i].time) / width;
        *r = k[i].r + (k[i + 1].r - k[i].r) * f;
        *g = k[i].g + (k[i + 1].g - k[i].g) * f;
        *b = k[i].b + (k[i + 1].b - k[i].b) * f;
        *a = k[i].a + (k[i + 1].a - k[i].a) * f;
        return;
    }
    // Fallback for when no key at or after t is found.
    Put(k[n - 1], r, g, b, a);
}

} // namespace Pyro
