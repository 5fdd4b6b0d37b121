// A point moving back and forth along a line through a base point, one step
// per update, holding at the turning points for a given number of updates.
// The points are precomputed: the list runs from one end to the other and
// back. A looping shuttle starts at the base point and runs for ever; one
// that does not loop starts at the far turning point, runs back once and
// stops at the end of its list (a part flying in to its place).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/game_math.h"

struct ShuttleDesc {
    float dis_plus = 0.0f;
    float dis_minus = 0.0f;
    float disp_speed = 0.0f;
    int dis_plus_delay = 0;
    int dis_minus_delay = 0;
};

class CShuttle {
public:
    // A shuttle never holds more steps than this each way: a speed too small
    // for its run is enlarged to fit (logged).
    static constexpr int kMaxSteps = 4096;

    // u gives the line's direction (no direction: the shuttle stays at base).
    // The speed's size is the step, whatever its sign.
    void Init(const CVector& base, const CVector& u, const ShuttleDesc& desc, bool loop);
    // One step; whether it is still moving.
    bool Update();
    CVector GetPoint() const;

    bool IsEnabled() const { return _enabled; }
    size_t GetStepCount() const { return _points.size(); }

private:
    CVector _base;
    std::vector<CVector> _points;
    int _index = 0;
    bool _enabled = false;
    bool _loop = false;
    int _plus_delay = 0;
    int _minus_delay = 0;
    bool _waiting = false;
    int _counter = 0;
};
