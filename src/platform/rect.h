// The integer rectangle of window and texture coordinates (left, top, right,
// bottom in whole pixels), shared by the drawing layer and the engine above it.
// Kept as a plain four-int record so that the engine's float rectangles convert
// to and from it field by field.
#pragma once

#include <cstdint>

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
