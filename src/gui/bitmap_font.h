// The drawing bitmap font: one sprite batch per font on that font's texture,
// a text colour with alpha, a depth and a drop shadow. A text is laid out by
// the container and becomes textured quads of the active font's batch, which
// is drawn at once or handed out (a static text copies it). Leans on the
// sprite batches.
#pragma once

#include <memory>
#include <vector>

#include "gui/base_bitmap_font.h"
#include "sprites/textured_rects_list.h"

class CBitmapFont : public CBaseBitmapFont {
public:
    CBitmapFont() = default;
    ~CBitmapFont() override;

    // Drops every font with its batch.
    void FreeFonts() override;
    // Colour opaque white, depth 0, shadow colour 0x645B5B5B, shadow offset
    // (1, 1); the shadow switch is left as it is.
    void ResetStyle();
    // Adds the description and makes its batch on the font's texture (frozen
    // animations, so one-frame quads never make it rebuild per frame). It
    // overrides the container's AddFont, so no font is ever without a batch.
    HRESULT AddFont(const CFontDescr& font, int* index) override;

    // Sets the RGB, keeping the alpha.
    void SetColor(uint32_t rgb);
    // Alpha above 255 is taken as 255.
    void SetAlpha(unsigned alpha);
    int GetAlpha() const { return int(GetColorAlpha(_color)); }
    void SetShadowColor(uint32_t argb) { _shadow_color = argb; }
    void SetShadow(bool shadow) { _shadow = shadow; }
    void SetShadowOffset(const CVector& offset) { _shadow_offset = offset; }
    // Pixels of the ring drawn in the shadow colour round every letter while
    // the shadow is on; 0: none.
    void SetOutline(int pixels) { _outline = pixels; }
    void SetZ(float z) { _z = z; }

    // Drops the quads of the active batch; its texture stays.
    void Begin();
    // Lays the text out and appends its quads to the active batch: with the
    // shadow on and an outline, first the rings of all glyphs (eight copies
    // moved round each, so no ring covers a neighbouring letter); then for
    // each glyph its shadow (when on, moved by the offset and cut to whole
    // pixels) and the glyph itself.
    HRESULT AddString(float x, float y, const char* text);
    void Render();
    // The active font's batch; null when there is no font.
    CTexturedRectsList* GetRenderer();
    // Begin, AddString, Render.
    HRESULT DrawString(float x, float y, const char* text);

private:
    CTexturedRectsList* ActiveBatch();

    std::vector<std::unique_ptr<CTexturedRectsList>> _batches;
    uint32_t _color = 0xFFFFFFFFu;
    float _z = 0.0f;
    uint32_t _shadow_color = 0x645B5B5Bu;
    CVector _shadow_offset{0.0f, 0.0f};
    int _outline = 0;
};
