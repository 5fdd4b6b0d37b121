// Placement of the 800x600 logical screen inside a window of any size: scaled
// uniformly to the largest size that fits and centred, with bars on the sides
// that are left over. The presenter draws into this rectangle and the mouse
// maps through it, so both always agree.
#pragma once

namespace platform {

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

struct Letterbox {
    // The logical screen's rectangle in window pixels.
    int x = 0;
    int y = 0;
    int width = kLogicalWidth;
    int height = kLogicalHeight;

    // Window pixel -> logical pixel (may lie outside 0..800 x 0..600 on the bars).
    float ToLogicalX(float window_x) const;
    float ToLogicalY(float window_y) const;
    // Logical pixel -> window pixel.
    float ToWindowX(float logical_x) const;
    float ToWindowY(float logical_y) const;
};

// The placement for a window (or drawable) of the given size in pixels. A size of
// zero or less in either direction gives the identity placement.
Letterbox ComputeLetterbox(int window_width, int window_height);

} // namespace platform
