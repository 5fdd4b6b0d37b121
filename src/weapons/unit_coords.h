// One weapon target as the enemies container lists them: which unit (or
// unit part) it is, where its centre is and how much health it has left.
#pragma once

#include "weapons/unit_ref.h"

struct CUnitCoords {
    CUnitRef ref;
    float x = 0.0f;
    float y = 0.0f;
    int health = 0;
};
