// The fuzzers' small fonts: strips of letters laid side by side from the
// texture's left edge, each letter as wide as the caller says.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/font_descr.h"

// Fills the line with the letters first..last (inclusive) from top to bottom.
inline void FillStrip(CFontLine& line, uint32_t top, uint32_t bottom, uint32_t first, uint32_t last,
                      const std::function<uint32_t(uint32_t)>& width)
{
    line.y_top = top;
    line.y_bottom = bottom;
    uint32_t x = 0;
    for (uint32_t code = first; code <= last && line.letter_count < CFontLine::kMaxLetters; ++code) {
        line.codes[line.letter_count] = code;
        line.pos_x[line.letter_count] = x;
        ++line.letter_count;
        x += width(code);
    }
    line.pos_x[line.letter_count] = x;
}
