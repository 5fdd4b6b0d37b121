// The full-screen fade: a near-black square stretched over the screen whose
// alpha moves by a fixed step per drawn frame between a low and a high
// value. The fade ends when the next step would leave that range; the alpha
// is not set to the end value, so a step that does not divide the range
// stops short of it (255 down to 0 by 10 stops at 5, after 26 frames).
#pragma once

#include <memory>

#include "gameplay/game_effect_parts.h"

class C2DObject;

class CScreenFader final : public IScreenFader {
public:
    static constexpr const char* kTexture = "Textures\\Common\\Square.tga";

    CScreenFader();
    ~CScreenFader() override;

    // Makes the square over the whole screen; `step` is the alpha per frame.
    void Init(int step) override;
    // Alpha from low up to high.
    void FadeIn(int low, int high);
    // Alpha from high down to low.
    void FadeOut(int low, int high) override;
    bool IsActive() override { return _active; }
    // Draws, then steps.
    void Render() override;
    // One step; true when the fade has ended (or there is no square).
    bool Step();
    int GetAlpha() const;
    void SetAlpha(int alpha);
    void Release();

private:
    void Begin(int low, int high, int alpha, int step);

    std::unique_ptr<C2DObject> _sprite;
    int _step = 0;
    bool _active = false;
    int _low = 0;
    int _high = 0;
};
