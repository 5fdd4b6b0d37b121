// Turbulence noise tables and the particles' random draws.
#include "sprites/pyro_noise.h"

#include <cmath>
#include <utility>

#include "platform/crt_random.h"

namespace Pyro {

namespace {

constexpr int kSize = 512;
constexpr int kMask = kSize - 1;

struct NoiseTables {
    int perm[kSize + kSize + 2] = {};
    float g1[kSize + kSize + 2] = {};
};

NoiseTables& Tables()
{
    static NoiseTables tables;
    return tables;
}

float Draw()
{
    return float((platform::CrtRand() % (kSize + kSize)) - kSize) / float(kSize);
}

// A vector of `n` draws inside the unit ball. The noise reads none of them;
// the draws keep the generator's sequence what the effects expect.
void DrawInsideBall(int n)
{
    for (;;) {
        float sum = 0;
        for (int i = 0; i < n; ++i) {
            const float v = Draw();
            sum += v * v;
        }
        if (sum <= 1.0f) {
            return;
        }
    }
}

} // namespace

void InitNoise()
{
    NoiseTables& t = Tables();
    platform::CrtSrand(548485);
    for (int i = 0; i < kSize; ++i) {
        t.perm[i] = i;
        t.g1[i] = Draw();
        DrawInsideBall(2);
        DrawInsideBall(3);
        DrawInsideBall(4);
    }
    for (int i = kSize - 1; i > 0; --i) {
        const int j = platform::CrtRand() % kSize;
        std::swap(t.perm[i], t.perm[j]);
    }
    for (int i = 0; i < kSize + 2; ++i) {
        t.perm[kSize + i] = t.perm[i];
        t.g1[kSize + i] = t.g1[i];
    }
}

float Noise1D(float x)
{
    if (!std::isfinite(x)) {
        return 0.0f;
    }
    const NoiseTables& t = Tables();
    const float shifted = x + 10000.0f;
    const float whole = std::floor(shifted);
    // Only the low bits of the whole part are used; taking them through fmod
    // keeps huge arguments from overflowing an int.
    float low = std::fmod(whole, float(kSize));
    if (low < 0) {
        low += kSize;
    }
    const int b0 = int(low) & kMask;
    const int b1 = (b0 + 1) & kMask;
    const float r0 = shifted - whole;
    const float r1 = r0 - 1.0f;
    const float s = r0 * r0 * (3.0f - 2.0f * r0);
    const float u = r0 * t.g1[t.perm[b0]];
    const float v = r1 * t.g1[t.perm[b1]];
    return u + s * (v - u);
}

float RandomUnit()
{
    return float(platform::CrtRand() & 0x7FFF) / 32767.0f;
}

float Vary(float v, float w)
{
    const float r = float((platform::CrtRand() & 0x7FFF) - 16384) / 16384.0f;
    return v + v * r * w;
}

} // namespace Pyro
