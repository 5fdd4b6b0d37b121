// One cannon of a unit in one troop phase: the shared cannon of the weapon,
// the unit's own timer for it and where on the unit it fires from.
#pragma once

#include "enemies/shoot_timer.h"
#include "engine/game_math.h"

class CEnemyCannon;

struct EnemyCannonPack {
    CEnemyCannon* cannon = nullptr; // owned by the enemy cannon cache
    CShootTimer timer;
    CVector point; // relative to the unit's centre, before its rotation
};
