// The in-memory descriptions of a level and of an episode (or demo), built
// by the level loader (level_loader.h) from the files under Levels/.
#pragma once

#include <string>
#include <vector>

#include "enemies/enemy_cannon_descr.h"
#include "enemies/troop_descr.h"
#include "gameplay/background_desc.h"
#include "profiles/game_state_desc.h"

// A track of -999 means "no music of its own": the level keeps what plays.
constexpr int kNoMusicTrack = -999;

struct MusicDesc {
    std::string alias;
    int track = kNoMusicTrack;
};

class CLevelDescr {
public:
    CLevelDescr() { enemy_cannons.fill(EnemyCannonDescr{500, 500, 2, 0, 0}); }

    int episode = 0; // episode (or demo) index
    int level = 0;   // level index within it
    bool ground_level = false;
    MusicDesc music_normal;
    MusicDesc music_anxious;
    int anxiety_min = 0;
    int anxiety_max = 1000;
    // Channels of the normal music that carry the anxious layer.
    std::vector<int> anxious_channels;
    PrimaryCannonType max_powerup;
    bool show_enemy_health = false;
    int troop_count = 0;
    std::vector<CTroopDescr> troops;
    EnemyCannonTable enemy_cannons;
    BackgroundDesc background;
    std::string demo_file; // recorded input (a demo's, or an episode level's play-through)
    int demo_duration = 1200;
};

class CEpisodeDescr {
public:
    std::string name;
    int level_count = 0;
    std::vector<CLevelDescr> levels;
    // The episode's goals: seconds, percent of enemies killed, percent of shots that hit.
    int standing = 0;
    int casualty = 0;
    int accuracy = 0;
};
