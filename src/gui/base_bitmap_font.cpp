// Layout of text in the bitmap-font container.
#include "gui/base_bitmap_font.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/log_file.h"
#include "engine/unicode_string.h"
#include "platform/float_to_int.h"

CBaseBitmapFont::~CBaseBitmapFont()
{
    CBaseBitmapFont::FreeFonts();
}

void CBaseBitmapFont::FreeFonts()
{
    // The active font is a place in the list: it goes with the list.
    _fonts.clear();
    nActiveFont = 0;
}

HRESULT CBaseBitmapFont::AddFont(const CFontDescr& font, int* index)
{
    // The container holds at most MAX_FONTS_IN_CONTAINER fonts; a full container is left
    // unchanged.
    if (int(_fonts.size()) >= MAX_FONTS_IN_CONTAINER)
        return E_FAIL;
    // The index pointer may be null.
    if (index != nullptr)
        *index = int(_fonts.size());
    // Each font is copied into its own allocation.
    _fonts.push_back(std::make_unique<CFontDescr>(font));
    return S_OK;
}

HRESULT CBaseBitmapFont::SetStyle(int alignment, float height, float spacing)
{
    _alignment = alignment;
    _height = height;
    _spacing = spacing;
    return S_OK;
}

HRESULT CBaseBitmapFont::SetActiveFont(int index)
{
    // An out-of-range index leaves the active font as it was. nActiveFont therefore always names a
    // stored font, or is 0 with none stored.
    if (index < 0 || index >= int(_fonts.size()))
        return E_FAIL;
    nActiveFont = index;
    return S_OK;
}

HRESULT CBaseBitmapFont::GetActiveFont(int* index)
{
    if (index == nullptr)
        return E_FAIL;
    *index = nActiveFont;
    return S_OK;
}

HRESULT CBaseBitmapFont::SetAlignment(int alignment)
{
    if (alignment != ALIGN_LEFT && alignment != ALIGN_RIGHT && alignment != ALIGN_CENTER)
        return E_FAIL;
    _alignment = alignment;
    return S_OK;
}

HRESULT CBaseBitmapFont::SetHeight(float height)
{
    _height = height;
    return S_OK;
}

namespace {

bool FindInFont(const CFontDescr& font, uint32_t code, int* line, int* letter)
{
    // Counts above the array sizes are capped, so the search stays inside the line and letter
    // arrays.
    for (int l = 0; l < font.line_count && l < CFontDescr::kMaxLines; ++l) {
        const CFontLine& row = font.lines[l];
        const uint32_t count = std::min(row.letter_count, CFontLine::kMaxLetters);
        for (uint32_t j = 0; j < count; ++j) {
            if (row.codes[j] == code) {
                *line = l;
                *letter = int(j);
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool CBaseBitmapFont::FindGlyph(uint32_t code, int* line, int* letter) const
{
    // With no fonts this returns false before the active index is used.
    return !_fonts.empty() && FindInFont(*_fonts[nActiveFont], code, line, letter);
}

bool CBaseBitmapFont::HasGlyph(int font, uint32_t code) const
{
    if (font < 0 || font >= int(_fonts.size()))
        return false;
    int line = 0;
    int letter = 0;
    return FindInFont(*_fonts[size_t(font)], code, &line, &letter);
}

int CBaseBitmapFont::BuildString(float x, float y, const char* text)
{
    if (_fonts.empty() || text == nullptr)
        return 0;
    const CFontDescr& font = *_fonts[nActiveFont];

    std::u32string codes;
    Utf8ToUtf32(text, text + std::strlen(text), std::back_inserter(codes), U'?');
    // Truncating here keeps glyphs within the rectangle arrays, since each code point makes at
    // most one glyph.
    if (codes.size() > size_t(kMaxGlyphs))
        codes.resize(kMaxGlyphs);

    float pen = x;
    int current_line = 0;
    int glyphs = 0;
    for (const char32_t code : codes) {
        int line = 0;
        int letter = 0;
        // A letter that is missing falls back to '?'. When '?' is missing too, no glyph is made.
        // The pen then moves by the first letter's width on the last line used, or by 10 when that
        // line has two letters or fewer.
        if (!FindGlyph(code, &line, &letter) && !FindGlyph(U'?', &line, &letter)) {
            const CFontLine& row = font.lines[current_line];
            pen += row.letter_count <= 2 ? 10.0f : float(row.pos_x[1]) - float(row.pos_x[0]);
            continue;
        }
        // This remembers the line, so a later missing letter advances by this line's widths.
        current_line = line;
        const CFontLine& row = font.lines[line];
        // Letter j spans pos_x[j] to pos_x[j + 1], so a line holds one more edge than it has
        // letters.
        const FLOAT_RECT tex(float(row.pos_x[letter]), float(row.y_top), float(row.pos_x[letter + 1]),
                             float(row.y_bottom));
        const float h = tex.Height();
        // A strip without height has no proportions: its letters get no
        // width rather than an infinite one.
        float ratio = 0.0f;
        if (CHECK_ZERO_VALUE(h, "Invalid Zero Value (CBaseBitmapFont::BuildString)") && h > 0.0f)
            ratio = tex.Width() / h;
        _texture_rects[glyphs] = tex;
        // The width keeps the texture's proportions. A letter 12 texels wide and 24 tall, at
        // height 30, is 15 wide, and with spacing 5 the pen moves on 20.
        _screen_rects[glyphs] = FLOAT_RECT(pen, y, pen + _height * ratio, y + _height);
        pen = _screen_rects[glyphs].right + _spacing;
        ++glyphs;
    }

    // Travel includes the spacing after the last glyph, so right-aligned text ends _spacing short
    // of x.
    const float travel = pen - x;
    float dx = 0.0f;
    float dy = 0.0f;
    if (_alignment == ALIGN_RIGHT) {
        dx = -travel;
    } else if (_alignment == ALIGN_CENTER) {
        dx = -travel / 2.0f;
        // Only centred text moves up, making y its middle.
        dy = -_height / 2.0f;
    }
    if (dx != 0.0f || dy != 0.0f) {
        for (int g = 0; g < glyphs; ++g)
            _screen_rects[g].Offset(dx, dy);
    }
    return glyphs;
}

int CBaseBitmapFont::GetStringWidth(const char* text)
{
    const int alignment = _alignment;
    // The text is measured laid out left, and the caller's alignment is put back afterwards.
    _alignment = ALIGN_LEFT;
    const int glyphs = BuildString(0.0f, 0.0f, text);
    _alignment = alignment;
    if (glyphs == 0)
        return 0;
    // A height beyond the screen gives a width an int cannot hold.
    return platform::TruncateToInt(double(_screen_rects[glyphs - 1].right) - double(_screen_rects[0].left));
}
