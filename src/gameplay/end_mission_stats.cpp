// Percentages of the end-of-mission statistics; see end_mission_stats.h.
#include "gameplay/end_mission_stats.h"

int WholePercent(int part, int whole)
{
    if (whole == 0)
        return 0;
    // More hits than shots (one shot through several units) gives more than
    // 100; the result stays in the int range whatever the counts.
    const double percent = double(part) / double(whole) * 100.0;
    return percent >= 2147483647.0 ? 2147483647 : percent <= -2147483648.0 ? -2147483647 - 1 : int(percent);
}
