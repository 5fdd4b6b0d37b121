// The logo sequence shown at the menu's first visit: each splash fades in on
// its background colour, holds for its time and fades out, then the next one
// follows. Settings\SplashScreen.xml:
//
//   <SplashScreens>
//     <Splash bk_color="FF000000" pos_x="144" pos_y="156" min_alpha="0"
//             max_alpha="255" fade_in_speed="6" fade_out_speed="8" ttl="1500">
//       <graphics texture="Textures\Menu\logo.png" width="512" height="288"/>
//     </Splash>
//   </SplashScreens>
//
// Alpha values are 0..255 and the speeds alpha units per frame; ttl is the
// hold in milliseconds. A splash whose texture is not a file on the disk is
// left out (splash pictures are never read from the package).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base_graphics.h"

class C2DObject;
class IMouseController;

class CSplashScreens {
public:
    struct SplashDesc {
        BaseGraphics graphics;
        uint32_t bk_color = 0xFF000000u;
        float pos_x = 0.0f;
        float pos_y = 0.0f;
        int min_alpha = 0;
        int max_alpha = 0;
        int fade_in_speed = 0;
        int fade_out_speed = 0;
        int ttl = 0;
    };
    static constexpr uint32_t kFadingIn = 0xFFFFFFFFu;

    // Reads the splashes, makes their sprites and hides the pointer.
    CSplashScreens();
    ~CSplashScreens();
    CSplashScreens(const CSplashScreens&) = delete;
    CSplashScreens& operator=(const CSplashScreens&) = delete;

    static std::vector<SplashDesc> ReadSplashes(const char* file);

    void SetCurrent(size_t index);
    void Next() { SetCurrent(_current + 1); }
    uint32_t GetBackColor() const;
    // One frame of the current splash: fade, hold, draw.
    void Update();
    // Deletes the sprites and shows the pointer again.
    void ReleaseSprites();

    bool IsShowing() const { return _showing; }
    size_t GetCurrent() const { return _current; }
    size_t GetCount() const { return _sprites.size(); }
    unsigned GetAlpha() const;

private:
    bool _showing = true;
    size_t _current = 0;
    uint32_t _hold_start = kFadingIn;
    std::vector<SplashDesc> _descs;
    std::vector<std::unique_ptr<C2DObject>> _sprites;
};
