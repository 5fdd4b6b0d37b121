// The plain loading screen: a picture in the middle of the screen with a
// turning overlay over it and the label "Loading" below. The loader calls Step
// between its stages; each Step draws one whole frame. The overlay's angle is
// shared by every loading screen of the run and starts at 0 with each one, so
// two screens in a row both start upright.
#pragma once

#include <memory>

#include "engine/base_graphics.h"
#include "gameplay/game_screen_parts.h"
#include "gui/static_text.h"

class C2DObject;

class CLoadProgress : public ILoadingScreen {
public:
    // Texture Textures\Common\128.tga, 128 x 128, opaque white.
    static BaseGraphics DefaultGraphics();
    static constexpr float kTurnPerStep = 22.5f;

    CLoadProgress();
    ~CLoadProgress() override;
    CLoadProgress(const CLoadProgress&) = delete;
    CLoadProgress& operator=(const CLoadProgress&) = delete;

    // Centres the picture and the overlay on the screen and prints the label.
    void Create(const BaseGraphics& graphics);
    // Top-left corner of both sprites.
    void SetPosition(float x, float y);
    // Draws the screen's content (no frame of its own).
    virtual void Update();
    // One whole frame: begin, clear to black, Update, end. A frame the device
    // cannot begin draws nothing (the engine's frame rule).
    void Step() override;
    void WaitForKey() override {}

    static float GetOverlayAngle();

protected:
    std::unique_ptr<C2DObject> _picture;
    std::unique_ptr<C2DObject> _overlay;
    CStaticText _label;
};
