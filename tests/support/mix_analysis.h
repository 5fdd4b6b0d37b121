// Reading captured output: the mixer hands back 16-bit interleaved stereo
// frames, and sound tests look at their peaks and at how long a sound lasts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace test_support {

struct StereoPeak {
    int left = 0;
    int right = 0;
};

// Peak of each side over frames [first, first + count) of the mix.
inline StereoPeak PeakOf(const std::vector<int16_t>& mix, size_t first, size_t count)
{
    StereoPeak peak;
    const size_t end = std::min(mix.size() / 2, first + count);
    for (size_t frame = first; frame < end; ++frame) {
        peak.left = std::max(peak.left, std::abs(static_cast<int>(mix[2 * frame])));
        peak.right = std::max(peak.right, std::abs(static_cast<int>(mix[2 * frame + 1])));
    }
    return peak;
}

inline StereoPeak PeakOf(const std::vector<int16_t>& mix)
{
    return PeakOf(mix, 0, mix.size() / 2);
}

// Number of frames whose left or right side is louder than `threshold`.
inline size_t FramesAbove(const std::vector<int16_t>& mix, int threshold)
{
    size_t count = 0;
    for (size_t frame = 0; frame < mix.size() / 2; ++frame) {
        if (std::abs(static_cast<int>(mix[2 * frame])) > threshold ||
            std::abs(static_cast<int>(mix[2 * frame + 1])) > threshold)
            ++count;
    }
    return count;
}

} // namespace test_support
