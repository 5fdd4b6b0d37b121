// The hit box the game gives a shell whose frames are cut plainly from its
// texture (no animation file): the drawn size less a fifth of each side,
// centred. The content tools write it into the animation files of shells
// drawn bigger than they hit, computed in floats as the game computes it and
// printed so that it reads back as the very same floats: a bigger picture
// changes nothing of where the shell hits.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace content {

// Corner pairs relative to the frame's centre, in the game's polygon order.
inline std::vector<float> ShellHitBox(int w, int h)
{
    constexpr float kInset = 0.2f;
    const float half_w = (float(w) - kInset * float(w)) / 2;
    const float half_h = (float(h) - kInset * float(h)) / 2;
    return {-half_w, -half_h, -half_w, half_h, half_w, half_h, half_w, -half_h};
}

// A polygon attribute of an animation frame: the corner count, then the
// coordinates; whole numbers print as integers, others with nine digits.
inline std::string PolyAttribute(const std::vector<float>& xy)
{
    std::string text = std::to_string(xy.size() / 2);
    for (float v : xy) {
        char number[32];
        std::snprintf(number, sizeof number, "%.9g", double(v));
        text += std::string(" ") + number;
    }
    return text;
}

} // namespace content
