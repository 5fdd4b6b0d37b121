// A target record of the enemies container: which unit or part, where its
// centre is (screen pixels) and how much health it has left. Missiles pick
// their prey from a list of these and lightning climbs from one to the next.
#pragma once

#include "engine/game_math.h"
#include "weapons/unit_ref.h"

class CUnitCoords {
public:
    CUnitCoords() = default;
    // The health is left at 0: the lists that need it fill it in.
    CUnitCoords(const CUnitRef& ref, const CVector& position) : _ref(ref), _pos(position) {}

    CUnitRef _ref;
    CVector _pos;
    int _health = 0;
};

// A full record, as the units report themselves to the target list.
inline CUnitCoords MakeTargetRecord(const CUnitRef& ref, float x, float y, int health)
{
    CUnitCoords record(ref, CVector(x, y));
    record._health = health;
    return record;
}
