// The logo sequence.
#include "app/splash_screens.h"

#include "app/texture_rect.h"
#include "engine/base_graphics.h"
#include "engine/engine_core.h"
#include "engine/engine_helpers.h"
#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/clock.h"
#include "platform/escaped_text.h"
#include "sprites/2d_object.h"

namespace {

// Splash pictures: each is read and shown once at start (shipped: 2).
constexpr int kMaxSplashes = 64;

// Does nothing while there is no engine core, so the pointer is only hidden or shown when one
// exists.
void ShowPointer(bool show)
{
    if (g_EngineCore)
        g_EngineCore->GetMouse()->ShowCursor(show);
}

// Sets the same alpha on all four vertices; the class reads vertex 0 back as the sprite's alpha,
// so they must stay equal.
void SetAlphaAll(C2DObject& sprite, int alpha)
{
    for (unsigned v = 0; v < 4; ++v)
        sprite.SetAlpha(unsigned(alpha), v);
}

} // namespace

std::vector<CSplashScreens::SplashDesc> CSplashScreens::ReadSplashes(const char* file)
{
    std::vector<SplashDesc> descs;
    CXMLFile xml(file);
    // kMaxSplashes is passed as the node limit; each node found becomes at most one entry, in file
    // order.
    const CXMLNodeList splashes = xml.SelectNodes("//SplashScreens/Splash", kMaxSplashes);
    for (int i = 0; i < splashes.GetCount(); ++i) {
        const CXMLNode node = splashes[i];
        SplashDesc desc;
        desc.graphics = ReadBaseGraphics(node);
        // The hex default is the same colour as the struct's default and GetBackColor's fallback.
        desc.bk_color = uint32_t(HexToInt(node.GetAttribute("bk_color", "FF000000")));
        // Alphas and alpha steps per frame are bytes; the picture is held up
        // to an hour (milliseconds); its place is in screen pixels. A step
        // is at least 1: a fade of 0 a frame would never end, and the logo
        // with it.
        desc.min_alpha = node.GetAttributeInt("min_alpha", 0, 0, 255);
        desc.max_alpha = node.GetAttributeInt("max_alpha", 0, 0, 255);
        desc.fade_in_speed = node.GetAttributeInt("fade_in_speed", 0, 1, 255);
        desc.fade_out_speed = node.GetAttributeInt("fade_out_speed", 0, 1, 255);
        desc.ttl = node.GetAttributeInt("ttl", 0, 0, 3600000);
        constexpr float kPixels = float(kMaxGraphicsSize);
        desc.pos_x = node.GetAttributeFloat("pos_x", 0.0f, -kPixels, kPixels);
        desc.pos_y = node.GetAttributeFloat("pos_y", 0.0f, -kPixels, kPixels);
        // A name outside the content folder was read as none.
        if (desc.graphics.texture.empty() || !ContentExists(desc.graphics.texture)) {
            GetLog().Print(LOG_WARNING, "Warning: splash picture %s is not in the content; skipped.",
                           platform::QuotedName(desc.graphics.texture).c_str());
            continue;
        }
        descs.push_back(desc);
    }
    return descs;
}

// Sprites follow the order of _descs, so _sprites[i] belongs to _descs[i], as Update indexes both
// with _current; with no splash kept, SetCurrent(0) ends the sequence at once.
CSplashScreens::CSplashScreens() : _descs(ReadSplashes("Settings\\SplashScreen.xml"))
{
    for (const SplashDesc& desc : _descs) {
        // The texture's full size when it loads, otherwise the tex_rect read from the file.
        const FLOAT_RECT rect = WholeTextureRect(desc.graphics.texture, desc.graphics.tex_rect);
        auto sprite = std::make_unique<C2DObject>();
        sprite->SetRectTex(desc.pos_x, desc.pos_y, float(desc.graphics.width), float(desc.graphics.height), rect);
        sprite->LoadRenderer(desc.graphics.texture.c_str());
        // Each sprite starts at min_alpha, the level its fade-in rises from and its fade-out ends
        // at.
        SetAlphaAll(*sprite, desc.min_alpha);
        _sprites.push_back(std::move(sprite));
    }
    ShowPointer(false);
    SetCurrent(0);
}

CSplashScreens::~CSplashScreens()
{
    ReleaseSprites();
}

void CSplashScreens::SetCurrent(size_t index)
{
    // An index past the last sprite ends the sequence; _current then keeps its old value.
    if (index < _sprites.size()) {
        _current = index;
        // The kFadingIn mark tells Update the splash is fading in rather than holding.
        _hold_start = kFadingIn;
    } else {
        _showing = false;
    }
}

uint32_t CSplashScreens::GetBackColor() const
{
    if (_showing && _current < _descs.size())
        return _descs[_current].bk_color;
    return 0xFF000000u;
}

unsigned CSplashScreens::GetAlpha() const
{
    return _current < _sprites.size() ? _sprites[_current]->GetAlpha(0) : 0u;
}

void CSplashScreens::Update()
{
    if (!_showing || _current >= _sprites.size())
        return;
    C2DObject& sprite = *_sprites[_current];
    const SplashDesc& desc = _descs[_current];
    const uint32_t now = platform::Clock().TickMs();
    // _hold_start is the kFadingIn mark while rising, otherwise the tick the hold began. With min
    // 0, fade_in_speed 6 and max 255 the alpha goes 6, 12, ... 252; the next step would give 258,
    // so the hold starts with 252 shown.
    if (_hold_start == kFadingIn) {
        const int alpha = int(sprite.GetAlpha(0)) + desc.fade_in_speed;
        if (alpha < desc.max_alpha)
            SetAlphaAll(sprite, alpha);
        else
            _hold_start = now;
    } else if (now - _hold_start >= uint32_t(desc.ttl)) {
        const int alpha = int(sprite.GetAlpha(0)) - desc.fade_out_speed;
        if (desc.min_alpha < alpha) {
            SetAlphaAll(sprite, alpha);
        } else {
            // The finished splash is not drawn this frame; the next one starts fading in on the
            // following Update.
            Next();
            return;
        }
    }
    sprite.Render();
}

void CSplashScreens::ReleaseSprites()
{
    for (std::unique_ptr<C2DObject>& sprite : _sprites) {
        if (sprite)
            sprite->ReleaseRenderer();
    }
    _sprites.clear();
    ShowPointer(true);
}
