// One missile of a launcher: whether it homes, the unit it chases, where it
// was fired from and the health it has left.
#pragma once

#include "engine/game_math.h"
#include "sprites/particle.h"
#include "weapons/unit_ref.h"

class CSecCannonMissile : public CParticle {
public:
    // The target of a homing missile that found none.
    static constexpr int kNoTarget = -999;

    bool _homing = false;
    CUnitRef _target;
    CVector _launch_point;
    float _health = 0.0f;
};
