// The counting score; see score_counter.h.
#include "gameplay/score_counter.h"

void CScoreCounter::Reset(int score)
{
    _target = _shown = float(score);
    _step = 0.0f;
    _steps_left = 0;
}

void CScoreCounter::SetTarget(int score)
{
    _target = float(score);
    _step = (_target - _shown) / float(kSteps);
    _steps_left = kSteps;
}

void CScoreCounter::Step()
{
    // The steps are counted rather than the distance compared: a sum of
    // float steps may fall a hair short of the target and take a step more,
    // and a target below the shown value (points taken back) is reached the
    // same way as one above.
    if (_steps_left > 1) {
        _shown += _step;
        --_steps_left;
        return;
    }
    _shown = _target;
    _steps_left = 0;
}
