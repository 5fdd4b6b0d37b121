// Every curve file read once for the rest of the run: a lookup hands out a
// copy of the stored key steps, and each user builds its own path from its
// own start point. A missing or broken curve file ends the program like any
// description file; an empty name (a troop that flies no such curve) gives
// an empty curve without reading anything.
#pragma once

#include <string>

#include "engine/curve.h"

class CurveCache {
public:
    // The curve of Curves\<name>.
    static CCurve Get(const std::string& name);
    // The number of files read so far.
    static size_t GetCount();
};
