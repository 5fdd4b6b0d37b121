// A container of bitmap fonts with one active font and a text style (height,
// letter spacing, alignment). It lays UTF-8 text out into glyphs: a screen
// rectangle and a texture rectangle per drawn letter, and measures text.
// Drawing is left to CBitmapFont. Leans on the font description and the
// text conversions.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/game_math.h"
#include "gui/font_descr.h"

class CBaseBitmapFont {
public:
    static constexpr int MAX_FONTS_IN_CONTAINER = 256;
    // Code points laid out per text; the rest of a longer text is ignored.
    static constexpr int kMaxGlyphs = 512;

    enum Alignment : int { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };

    CBaseBitmapFont() = default;
    virtual ~CBaseBitmapFont();
    CBaseBitmapFont(const CBaseBitmapFont&) = delete;
    CBaseBitmapFont& operator=(const CBaseBitmapFont&) = delete;

    virtual void FreeFonts();
    // Stores a copy at index = font count; E_FAIL when the container is full.
    virtual HRESULT AddFont(const CFontDescr& font, int* index);
    // Stores all three as given; an alignment other than 1 or 2 lays out left.
    virtual HRESULT SetStyle(int alignment, float height, float spacing);
    virtual HRESULT SetActiveFont(int index);
    virtual HRESULT GetActiveFont(int* index);
    virtual HRESULT SetAlignment(int alignment);
    virtual HRESULT SetHeight(float height);
    // Width of the text from the left edge of its first glyph to the right
    // edge of its last (the spacing after the last is not counted); 0 when
    // no glyph is made. Overwrites the glyphs of the last layout.
    virtual int GetStringWidth(const char* text);

    float GetHeight() const { return _height; }
    float GetSpacing() const { return _spacing; }
    int GetAlignment() const { return _alignment; }
    int GetFontCount() const { return int(_fonts.size()); }

    // The first letter of the active font with that code point, searching
    // its lines in order.
    bool FindGlyph(uint32_t code, int* line, int* letter) const;
    // Whether the font at the index (any font, active or not) has a letter
    // with that code point, so text in it shows that letter and not the "?"
    // that stands for a missing one; false for an index without a font.
    bool HasGlyph(int font, uint32_t code) const;
    // Lays the text out with its first line at (x, y) as the style says and
    // returns the number of glyphs made (at most kMaxGlyphs). With no font,
    // 0 and the glyphs of the last layout stay.
    int BuildString(float x, float y, const char* text);

    // The glyphs of the last layout.
    const FLOAT_RECT& GlyphScreenRect(int glyph) const { return _screen_rects[glyph]; }
    const FLOAT_RECT& GlyphTextureRect(int glyph) const { return _texture_rects[glyph]; }

protected:
    std::vector<std::unique_ptr<CFontDescr>> _fonts;
    int nActiveFont = 0;
    int _alignment = ALIGN_LEFT;
    float _height = 30.0f;
    float _spacing = 5.0f;
    std::array<FLOAT_RECT, kMaxGlyphs> _screen_rects{};
    std::array<FLOAT_RECT, kMaxGlyphs> _texture_rects{};
    bool _shadow = false;
};
