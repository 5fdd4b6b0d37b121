// The counting score; see score_counter.h.
#include "gameplay/score_counter.h"

#include <cmath>

void CScoreCounter::Reset(int score)
{
    _target = _shown = float(score);
    _step = 0.0f;
}

void CScoreCounter::SetTarget(int score)
{
    _target = float(score);
    _step = (_target - _shown) / kSteps;
}

void CScoreCounter::Step()
{
    // The distance is compared with the step's size, so a target below the
    // shown value (a score taken back) is reached as surely as one above.
    if (std::fabs(_target - _shown) > std::fabs(_step))
        _shown += _step;
    else
        _shown = _target;
}
