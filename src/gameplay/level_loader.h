// The readers of the files under Levels/: the episode list (Episodes.xml),
// the demo list (Demos.xml) and one file per level (Episode_<n>/Level_<i>.xml,
// Demo_<n>/Level_<i>.xml, with the demo's recorded input beside it as
// Level_<i>.dat). A loading screen is shown while an episode loads.
//
// Level file, root "Level": attributes max_powerup ("type power"),
// show_enemy_health, ground_level, demo_duration; children EnemyCannons
// (Cannon timing per type), EnemyTroops (Troop per troop), Music (Normal and
// Anxious with track and alias, anxiety_min/max, Normal's anxious_channels)
// and Background.
#pragma once

#include <string>
#include <vector>

#include "gameplay/level_descr.h"

class CXMLNode;
class ILoadingScreens;

// "Levels\<kind>_<n>\Level_<i>.<extension>": Episode or Demo, e.g. the
// recorded input of demo 0, level 1 is Levels\Demo_0\Level_1.dat.
std::string FormatLevelPath(const char* kind, int episode, int level, const char* extension);

// The most levels an episode or a demonstration has: each is a file read
// when the episode starts. The start check reads as many as the loader.
constexpr int kMaxEpisodeLevels = 100;
// The most episodes (and demonstrations) a list gives: each is a mission of
// the mission dialog with its marks in every profile (shipped: 4).
constexpr int kMaxEpisodes = 64;

// The level_count of an entry of Episodes.xml or Demos.xml: a negative one
// is taken as none and a larger one is cut to kMaxEpisodeLevels, each with
// a logged warning.
int ReadLevelCount(const CXMLNode& episode);

class CLevelLoader {
public:
    // Loading screens come from `screens` (none: nothing is shown). The
    // screen size gives the background's default scrolling area.
    explicit CLevelLoader(ILoadingScreens* screens = nullptr, int screen_width = 800, int screen_height = 600);

    // Episode n of Levels/Episodes.xml with all its levels. False when the
    // list has no episode n or a level file fails to read.
    bool LoadEpisode(int episode, CEpisodeDescr& out);
    // Demo n of Levels/Demos.xml with its levels and their recorded-input
    // names; also collects each level's max_powerup (GetDemoPowerups).
    bool LoadDemo(int demo, CEpisodeDescr& out);
    // One level file into out, whose episode and level are already set. False
    // when a troop does not read (the troops before it are kept).
    bool LoadLevel(const std::string& path, CLevelDescr& out);
    bool LoadBackground(const CXMLNode& node, BackgroundDesc& out);

    const std::vector<PrimaryCannonType>& GetDemoPowerups() const { return _demo_powerups; }

private:
    ILoadingScreens* _screens;
    int _screen_width;
    int _screen_height;
    std::vector<PrimaryCannonType> _demo_powerups;
};
