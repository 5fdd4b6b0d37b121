// Whole-texture rectangles through the texture cache.
#include "app/texture_rect.h"

#include "sprites/sprite_device.h"
#include "sprites/texture.h"
#include "sprites/texture_keeper.h"

// Loads through the texture cache only to read the size, then releases it; no cache, no texture,
// or a zero width or height each give the fallback.
FLOAT_RECT WholeTextureRect(const std::string& file, const FLOAT_RECT& fallback)
{
    FLOAT_RECT rect = fallback;
    CTextureKeeper* textures = CTextureKeeper::Instance();
    if (CTexture* texture = textures ? textures->Load(GetSpriteDevice(), file.c_str()) : nullptr) {
        float width = 0.0f;
        float height = 0.0f;
        texture->GetSize(&width, &height);
        if (width > 0.0f && height > 0.0f)
            rect = FLOAT_RECT(0.0f, 0.0f, width, height);
        textures->Release(texture);
    }
    return rect;
}
