// The description of one bitmap font: a texture and up to 32 horizontal
// strips ("lines") of it, each a row of letters with their code points and
// left edges. A fonts file fills one record per font (see language_keeper.h);
// the bitmap fonts lay text out from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// HRESULT-style results of the font containers: 0 success, 0x80004005 failure.
using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

struct CFontLine {
    // Letters a line may hold: its x positions need one more place than its
    // letters (the right edge of the last), and 256 places hold 254 safely.
    static constexpr uint32_t kMaxLetters = 254;

    uint32_t y_top = 0;
    uint32_t y_bottom = 0;
    uint32_t letter_count = 0;
    // Entry j is the code point of letter j.
    std::array<uint32_t, 256> codes{};
    // Entry j is the left texel column of letter j; entry letter_count is the
    // right edge of the last letter. Letter j covers pos_x[j] to pos_x[j + 1].
    std::array<uint32_t, 256> pos_x{};
};

struct CFontDescr {
    static constexpr int kMaxLines = 32;

    int line_count = 0;
    std::string texture;
    std::array<CFontLine, kMaxLines> lines{};
};

// The alpha of a 32-bit ARGB colour, and the colour with another alpha.
inline uint32_t GetColorAlpha(uint32_t color)
{
    return color >> 24;
}
inline uint32_t SetColorAlpha(uint32_t color, uint32_t alpha)
{
    return alpha << 24 | (color & 0xFFFFFFu);
}
