// The record of one finished episode (a mission): what was counted while it
// was played, its goals, which goals were reached and the bonus each earned.
// Eighteen ints in this order, as the profile store and the dialogs read them.
#pragma once

#include <cstdint>

struct EndMissionStats {
    int32_t total_units = 0;  // units that appeared
    int32_t killed_units = 0;
    int32_t spare_1 = 0;
    int32_t spare_2 = 0;
    int32_t bullets_shot = 0;
    int32_t bullets_hit = 0;
    int32_t seconds = 0;       // playing time in whole seconds
    int32_t score = 0;         // before the mission bonus
    int32_t total = 0;         // score plus the bonuses
    int32_t accuracy_reached = 0;
    int32_t casualty_reached = 0;
    int32_t standing_reached = 0;
    int32_t accuracy_bonus = 0;
    int32_t casualty_bonus = 0;
    int32_t standing_bonus = 0;
    int32_t standing_goal = 0; // seconds
    int32_t casualty_goal = 0; // percent of the units killed
    int32_t accuracy_goal = 0; // percent of the shots that hit
};

// hit / shot in whole percent; 0 when nothing was shot (or nothing appeared).
int WholePercent(int part, int whole);
