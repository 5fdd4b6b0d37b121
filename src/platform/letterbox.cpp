// Letterbox placement of the logical screen; see letterbox.h.
#include "platform/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace platform {

Letterbox ComputeLetterbox(int window_width, int window_height)
{
    Letterbox box;
    if (window_width <= 0 || window_height <= 0)
        return box;
    // Compare the aspect ratios in integers: width/height against 800/600.
    if (int64_t(window_width) * kLogicalHeight > int64_t(window_height) * kLogicalWidth) {
        box.height = window_height;
        // A window wider than 4:3 keeps its full height, with bars left and right. For 1920x1080,
        // 1920*600 = 1152000 exceeds 1080*800 = 864000, so the height is 1080 and the width is
        // 1080*800/600 = 1440.
        box.width = std::max(1, int(int64_t(window_height) * kLogicalWidth / kLogicalHeight));
    } else {
        box.width = window_width;
        // A narrower window, or one of exactly 4:3, keeps its full width, with bars above and
        // below. The floor of 1 keeps the To* divisions away from zero: a 1x1 window gives
        // 1*600/800 = 0, raised to 1.
        box.height = std::max(1, int(int64_t(window_width) * kLogicalHeight / kLogicalWidth));
    }
    // Integer halving puts an odd leftover pixel on the right or bottom bar. In the 1920x1080
    // case, x = (1920-1440)/2 = 240 and y = 0.
    box.x = (window_width - box.width) / 2;
    box.y = (window_height - box.height) / 2;
    return box;
}

float Letterbox::ToLogicalX(float window_x) const
{
    return (window_x - float(x)) * float(kLogicalWidth) / float(width);
}

float Letterbox::ToLogicalY(float window_y) const
{
    return (window_y - float(y)) * float(kLogicalHeight) / float(height);
}

float Letterbox::ToWindowX(float logical_x) const
{
    return float(x) + logical_x * float(width) / float(kLogicalWidth);
}

float Letterbox::ToWindowY(float logical_y) const
{
    return float(y) + logical_y * float(height) / float(kLogicalHeight);
}

} // namespace platform
