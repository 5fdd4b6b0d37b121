// The screen shake after the hero's death: for 50 frames (paused or not)
// the world transform turns by 7·sin(t)/t degrees, dying away, and jitters
// by up to 20 pixels, then goes back to its rest position.
#pragma once

#include "gameplay/game_effect_parts.h"

class CScreenShaker final : public IScreenShaker {
public:
    static constexpr float kStartT = 0.05f;
    static constexpr float kEndT = 50.0f;
    // The world transform at rest: no angle, the screen's centre at the origin.
    static constexpr float kRestX = -400.0f;
    static constexpr float kRestY = -300.0f;

    void Reset() override;
    void Start() override;
    bool IsActive() override { return _active; }
    void Step() override { StepShake(); }
    // One frame of the shake; true once it is over (or when none runs).
    bool StepShake();

private:
    bool Update();

    float _t = 0.0f;
    bool _active = false;
};
