// The score as the display shows it: a target (the real score) and a shown
// value that runs toward it in twenty equal steps, one per unpaused frame,
// the last step snapping onto the target.
#pragma once

#include "gameplay/game_effect_parts.h"

class CScoreCounter final : public IScoreCounter {
public:
    static constexpr int kSteps = 20;

    void Reset(int score) override;
    void SetTarget(int score) override;
    int GetTarget() override { return int(_target); }
    // The shown value, truncated; the frame steps it (Step), reading does not.
    int GetDisplayed() override { return int(_shown); }
    void Step() override;
    void Finish() { _shown = _target; }

private:
    float _target = 0.0f;
    float _shown = 0.0f;
    float _step = 0.0f;
    int _steps_left = 0;
};
