// An angle swinging back and forth between two limits around a base angle,
// one step per update. The steps are precomputed: the list runs from one
// limit to the other and back, and the swing starts in the middle of the
// first run. A swing with no speed, equal limits or no steps between its
// limits stays at the base angle.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/game_math.h"

class CAngleSwing {
public:
    // A swing never holds more steps than this each way: a speed too small
    // for its range is enlarged to fit (logged).
    static constexpr int kMaxSteps = 2048;

    // The limits are offsets from the base; a_plus and a_minus should have
    // different signs (logged otherwise, built all the same). The speed's
    // size is the step, whatever its sign.
    void Init(const CAngle& base, float a_plus, float a_minus, float speed);
    void Update();
    CAngle GetAngle() const;

    bool IsEnabled() const { return _enabled; }
    size_t GetStepCount() const { return _angles.size(); }

private:
    CAngle _base;
    std::vector<CAngle> _angles;
    int _index = 0;
    bool _enabled = false;
};
