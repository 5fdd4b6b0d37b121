// The record of a game in progress that the game object, the application and
// the profile store pass between them (the profile store keeps one per player
// as the suspended game). The profile store never interprets the values.
#pragma once

#include <cstdint>

#include "engine/primary_cannon_type.h"

struct GameStateDesc {
    // Positions in counters.
    enum Counter {
        TOTAL_UNITS = 0,
        KILLED_UNITS = 1,
        BULLETS_SHOT = 4,
        BULLETS_HIT = 5,
        MISSION_STANDING = 6, // seconds of the mission so far
        COUNTER_COUNT = 7
    };

    std::int32_t episode = 0;     // 0-based
    std::int32_t level = 0;       // 0-based, within the episode
    std::int32_t level_timer = 0; // level tick from which a resumed level starts
    std::int32_t difficulty = 0;  // index into the difficulty list
    std::int32_t lives = 0;
    std::int32_t score = 0;
    std::int32_t active_sg = 0;   // selected secondary gun
    std::int32_t sg_count = 0;    // its ammunition
    std::int32_t counters[COUNTER_COUNT] = {};
    PrimaryCannonType pg_power;
};
