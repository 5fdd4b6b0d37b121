// Percentages of the end-of-mission statistics; see end_mission_stats.h.
#include "gameplay/end_mission_stats.h"

#include "engine/whole_numbers.h"

int WholePercent(int part, int whole)
{
    // In whole numbers: a player who hits exactly the goal gets it (29 of 50
    // is 58, not the 57 of a floating-point quotient). More hits than shots
    // (one shot through several units) gives more than 100; the result stays
    // in the int range whatever the counts.
    return ClampToInt(WholeShare(part, whole, 100));
}
