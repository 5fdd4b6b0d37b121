// Drawing of laid-out text through one sprite batch per font.
#include "gui/bitmap_font.h"

#include <utility>

#include "engine/log_file.h"

CBitmapFont::~CBitmapFont()
{
    CBitmapFont::FreeFonts();
}

void CBitmapFont::FreeFonts()
{
    // Each batch's quads are cleared before the list goes, then the container drops its font
    // descriptions.
    for (auto& batch : _batches) {
        if (batch)
            batch->Clear();
    }
    _batches.clear();
    CBaseBitmapFont::FreeFonts();
}

void CBitmapFont::ResetStyle()
{
    _color = 0xFFFFFFFFu;
    _z = 0.0f;
    _shadow_color = 0x645B5B5Bu;
    _shadow_offset = CVector(1.0f, 1.0f);
    _outline = 0;
}

HRESULT CBitmapFont::AddFont(const CFontDescr& font, int* index)
{
    if (CBaseBitmapFont::AddFont(font, index) != S_OK)
        return E_FAIL;
    auto batch = std::make_unique<CTexturedRectsList>();
    batch->LoadTexture(font.texture.c_str());
    batch->EnableAnimation(false);
    batch->Invalidate();
    _batches.push_back(std::move(batch));
    return S_OK;
}

void CBitmapFont::SetColor(uint32_t rgb)
{
    // Example: colour 0x80FFFFFF with rgb 0x123456 gives 0x80123456; any alpha bits in rgb are
    // ignored.
    _color = (_color & 0xFF000000u) | (rgb & 0xFFFFFFu);
}

void CBitmapFont::SetAlpha(unsigned alpha)
{
    _color = SetColorAlpha(_color, alpha > 255 ? 255 : alpha);
}

CTexturedRectsList* CBitmapFont::ActiveBatch()
{
    // A negative or too large active index, as before any font is added, gives null, and the
    // callers then do nothing.
    if (nActiveFont < 0 || nActiveFont >= int(_batches.size()))
        return nullptr;
    return _batches[nActiveFont].get();
}

void CBitmapFont::Begin()
{
    if (CTexturedRectsList* batch = ActiveBatch())
        batch->Reset();
}

HRESULT CBitmapFont::AddString(float x, float y, const char* text)
{
    CTexturedRectsList* batch = ActiveBatch();
    if (batch == nullptr)
        return E_FAIL;
    const int glyphs = BuildString(x, y, text);
    const uint32_t rgb = _color & 0xFFFFFFu;
    const unsigned alpha = GetColorAlpha(_color);
    // The shadow and the outline fade with the letters: a message fading out
    // leaves no dark ghost of itself behind.
    const unsigned shadow_alpha = (GetColorAlpha(_shadow_color) * alpha + 127) / 255;
    const auto add_shadow = [&](int g, float dx, float dy) {
        FLOAT_RECT shadow = _screen_rects[g];
        shadow.Offset(dx, dy);
        CTexturedRect* quad = batch->GetRect(unsigned(batch->AddRect(shadow.ToRECT(), _texture_rects[g])));
        quad->SetColor(_shadow_color & 0xFFFFFFu, 4);
        quad->SetAlpha(shadow_alpha, 4);
        quad->SetZ(_z);
    };
    if (_shadow && _outline > 0) {
        const float w = float(_outline);
        for (int g = 0; g < glyphs; ++g) {
            // With outline 2, the eight offsets are the corners and sides of the square from (-2,
            // -2) to (2, 2), leaving out the centre. With the shadow on, each glyph then carries
            // ten quads: eight ring copies, its shadow and the letter.
            for (const auto& [dx, dy] : {std::pair{-w, -w}, {0.0f, -w}, {w, -w}, {-w, 0.0f}, {w, 0.0f}, {-w, w},
                                         {0.0f, w}, {w, w}})
                add_shadow(g, dx, dy);
        }
    }
    for (int g = 0; g < glyphs; ++g) {
        if (_shadow)
            add_shadow(g, _shadow_offset.x, _shadow_offset.y);
        CTexturedRect* quad = batch->GetRect(unsigned(batch->AddRect(_screen_rects[g], _texture_rects[g])));
        quad->SetColor(rgb, 4);
        quad->SetAlpha(alpha, 4);
        quad->SetZ(_z);
    }
    return S_OK;
}

void CBitmapFont::Render()
{
    // An active index at or past the container's maximum throws. A lower index without a batch
    // only draws nothing.
    LOG_ASSERT_THROW(nActiveFont < MAX_FONTS_IN_CONTAINER);
    if (CTexturedRectsList* batch = ActiveBatch())
        batch->Render();
}

CTexturedRectsList* CBitmapFont::GetRenderer()
{
    LOG_ASSERT_THROW(nActiveFont < MAX_FONTS_IN_CONTAINER);
    return ActiveBatch();
}

HRESULT CBitmapFont::DrawString(float x, float y, const char* text)
{
    Begin();
    // Its result is not passed on: with no active batch every step does nothing and S_OK still
    // comes back.
    AddString(x, y, text);
    Render();
    return S_OK;
}
