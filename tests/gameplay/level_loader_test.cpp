// Episode, demo and level files: everything a level file may say, the
// defaults of what it leaves out, and hostile files (short numbers, bad
// types, troops that do not read, paths that leave the content folder).
#include "gameplay/level_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "support/log_capture.h"
#include "game_rig.h"
#include "support/test_support.h"

using namespace game_test;

namespace {

// Members are built in the order they are declared, so the journal exists before the fake screens
// that write to it, and the screens exist before the loader that gets their address.
class LevelFiles : public testing::Test {
protected:
    test_support::ScopedDataHome home;
    // Relative level paths such as "Levels\\Episode_0\\Level_0.xml" are looked up under the
    // "levels" fixture folder for the length of each test.
    test_support::ScopedWorkingDir content{test_support::Fixture("levels")};
    Journal journal;
    FakeScreens screens{journal};
    CLevelLoader loader{&screens};
};

// Episode 0 of the fixture gives two levels, and each level is numbered in order with a demo file
// path built by FormatLevelPath.
TEST_F(LevelFiles, EpisodeWithItsLevelsAndLoadingScreen)
{
    CEpisodeDescr episode;
    ASSERT_TRUE(loader.LoadEpisode(0, episode));
    EXPECT_EQ(episode.name, "Harbour");
    EXPECT_EQ(episode.level_count, 2);
    EXPECT_EQ(episode.standing, 500);
    EXPECT_EQ(episode.accuracy, 61);
    EXPECT_EQ(episode.casualty, 72);
    ASSERT_EQ(episode.levels.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(episode.levels[i].episode, 0);
        EXPECT_EQ(episode.levels[i].level, i);
        EXPECT_EQ(episode.levels[i].demo_file, FormatLevelPath("Episode", 0, i, "dat"));
    }
    // The bar makes level_count + 1 of its 2 x level_count steps.
    EXPECT_EQ(journal, (Journal{"screens episode 0 range 4 at 0", "screen step", "screen step", "screen step",
                                "screen gone"}));
}

// Episode 1 is in the list but gives no level count, so loading it still succeeds with the name
// "ERROR" and no levels. Episodes 2 and -1 are not in the list at all, and loading them fails with
// a log line.
TEST_F(LevelFiles, EpisodeListWithoutTheEpisodeOrItsLevelCount)
{
    CEpisodeDescr without_count;
    EXPECT_TRUE(loader.LoadEpisode(1, without_count));
    EXPECT_EQ(without_count.level_count, 0);
    EXPECT_EQ(without_count.name, "ERROR");
    EXPECT_TRUE(without_count.levels.empty());

    for (int missing : {2, -1}) {
        // A fresh capture for each missing episode, so each Contains check sees only that call's
        // log.
        CScopedLogCapture log;
        CEpisodeDescr none;
        EXPECT_FALSE(loader.LoadEpisode(missing, none)) << missing;
        EXPECT_TRUE(log.Contains("Error: No episodes!")) << missing;
    }
}

// The demo list has no name or standing, and its files sit under a Demo_ folder. Its power-ups are
// kept by the loader itself, not in the description. Its loading screen is the plain kind, with no
// episode range.
TEST_F(LevelFiles, DemoLevelsWithRecordedInputAndPowerUps)
{
    CEpisodeDescr demo;
    ASSERT_TRUE(loader.LoadDemo(0, demo));
    EXPECT_EQ(demo.name, "");
    EXPECT_EQ(demo.standing, 0);
    ASSERT_EQ(demo.levels.size(), 2u);
    EXPECT_EQ(demo.levels[1].demo_file, "Levels\\Demo_0\\Level_1.dat");
    EXPECT_EQ(demo.levels[0].demo_duration, 400);
    ASSERT_EQ(loader.GetDemoPowerups().size(), 2u);
    EXPECT_EQ(loader.GetDemoPowerups()[0].type, 1);
    EXPECT_EQ(loader.GetDemoPowerups()[0].power, 2);
    EXPECT_EQ(loader.GetDemoPowerups()[1].type, 3);
    EXPECT_EQ(journal, (Journal{"screens plain", "screen step", "screen step", "screen gone"}));
}

// The log is captured over the whole load because the fixture's level has bad cannon entries, and
// the load still succeeds despite them.
TEST_F(LevelFiles, EveryElementOfALevelFile)
{
    CScopedLogCapture log;
    CLevelDescr level;
    ASSERT_TRUE(loader.LoadLevel("Levels\\Episode_0\\Level_0.xml", level));
    EXPECT_EQ(level.max_powerup.type, 2);
    EXPECT_EQ(level.max_powerup.power, 1);
    EXPECT_TRUE(level.show_enemy_health);
    EXPECT_TRUE(level.ground_level);
    EXPECT_EQ(level.demo_duration, 900);

    // Cannon slots run from 0 to 39. Types 40 and -1 are logged and dropped. Slot 39 had a C below
    // one, so it is raised to 1 after the error line.
    const EnemyCannonDescr& three = level.enemy_cannons[3];
    EXPECT_EQ((std::vector<int>{three.A, three.B, three.C, three.D, three.E}), (std::vector<int>{40, 60, 4, 10, 5}));
    EXPECT_EQ(level.enemy_cannons[39].C, 1);
    EXPECT_TRUE(log.Contains("Error: CannonDesc.C must greater than 0!"));
    EXPECT_TRUE(log.Contains("enemy cannon type 40 outside 0..39"));
    EXPECT_TRUE(log.Contains("enemy cannon type -1 outside 0..39"));
    // A cannon type that the file does not name keeps its default timing of 500, 500, 2.
    const EnemyCannonDescr& untouched = level.enemy_cannons[0];
    EXPECT_EQ((std::vector<int>{untouched.A, untouched.B, untouched.C}), (std::vector<int>{500, 500, 2}));

    ASSERT_EQ(level.troop_count, 2);
    const CTroopDescr& troop = level.troops[0];
    EXPECT_EQ(troop.nUnitCount, 3u);
    EXPECT_EQ(troop.main_delay, 120);
    EXPECT_EQ(troop.bonus_type, 6);
    EXPECT_EQ(troop.look_mode_appear, LOOK_FORWARD);
    EXPECT_EQ(troop.look_mode_attack, LOOK_TO_USER);
    EXPECT_EQ(troop.face_angle, 180.0f);
    EXPECT_EQ(troop.appear_curve, "cv_swoop.xml");
    ASSERT_EQ(troop.start_points.size(), 3u);
    EXPECT_EQ(troop.start_points[2].x, 10.0f); // the single pair repeats
    EXPECT_EQ(troop.start_points[2].y, 20.0f);
    ASSERT_EQ(troop.arrange_count, 1);
    EXPECT_EQ(troop.arrange_points[0][2].x, 200.0f);
    // With no end_delays given, each of the three units gets a zero delay.
    EXPECT_EQ(troop.end_delays[0], (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(troop.arrange_curve_speed, 2.0f);
    EXPECT_FALSE(troop.synchro);
    // One attack delay for each unit, in unit order.
    EXPECT_EQ(troop.attack_delays, (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(troop.attack_method, 1);
    EXPECT_EQ(troop.cannons_dance, (std::vector<int>{3, 39}));
    EXPECT_EQ(troop.shoot_params.at(3).point.y, 12.0f);
    EXPECT_EQ(troop.StateMap.at(300), "ANGRY");
    // A troop without a StateMap gets the single entry of time 0 mapped to "NORMAL".
    EXPECT_EQ(level.troops[1].StateMap, (std::map<int, std::string>{{0, "NORMAL"}}));

    EXPECT_EQ(level.music_normal.alias, "game");
    EXPECT_EQ(level.music_normal.track, 2);
    // Track 0 is a real track here, which is why an unset track uses kNoMusicTrack instead of 0.
    EXPECT_EQ(level.music_anxious.track, 0);
    EXPECT_EQ(level.anxiety_min, 100);
    EXPECT_EQ(level.anxiety_max, 900);
    EXPECT_EQ(level.anxious_channels, (std::vector<int>{3, 4, 5}));

    const BackgroundDesc& back = level.background;
    EXPECT_EQ(back.top_layer, 1);
    EXPECT_EQ(back.bounds_rect.right, 650.0f);
    ASSERT_EQ(back.layers.size(), 2u);
    EXPECT_EQ(back.layers[1].horizontal, 1);
    EXPECT_EQ(back.layers[0].tiles[0].cycles, 3);
    // The colour is kept as a signed int, so the hex literal is converted to int for the
    // comparison.
    EXPECT_EQ(back.layers[0].tiles[0].color, int(0x80FFFFFF));
    EXPECT_EQ(back.layers[1].tiles[0].width, 64);
    EXPECT_EQ(back.layers[1].tiles[0].alpha_speed, 4.0f);
    // A tile that gives none of these attributes keeps the loader's marker values: 9999 cycles,
    // -999 for colour and angle, and an alpha_max of 255.
    const BackLayerObjectDesc& plain = back.layers[1].tiles[1];
    EXPECT_EQ(plain.cycles, 9999);
    EXPECT_EQ(plain.color, -999);
    EXPECT_EQ(plain.angle, -999.0f);
    EXPECT_EQ(plain.alpha_max, 255.0f);
}

// Level_1 has no music, troops, power-up or background, so every field below holds its default.
TEST_F(LevelFiles, WhatALevelFileLeavesOutTakesItsDefault)
{
    CLevelDescr level;
    ASSERT_TRUE(loader.LoadLevel("Levels\\Episode_0\\Level_1.xml", level));
    EXPECT_EQ(level.music_normal.track, kNoMusicTrack);
    EXPECT_EQ(level.music_anxious.track, kNoMusicTrack);
    EXPECT_EQ(level.anxiety_min, 0);
    EXPECT_EQ(level.anxiety_max, 1000);
    EXPECT_TRUE(level.anxious_channels.empty());
    EXPECT_EQ(level.demo_duration, 1200);
    EXPECT_EQ(level.max_powerup.type, 0);
    EXPECT_EQ(level.troop_count, 0);
    // Without a Background element, the top layer is the -999 marker and the scrolling area is 800
    // by 600.
    EXPECT_EQ(level.background.top_layer, -999);
    EXPECT_EQ(level.background.bounds_rect.right, 800.0f);
    EXPECT_EQ(level.background.bounds_rect.bottom, 600.0f);
    EXPECT_FALSE(level.ground_level);
}

// A level file made for one case.
struct HostileCase {
    const char* name;
    const char* xml;
    bool loads;
    const char* logged; // "" when nothing must be logged at level 2 or 3
    // May be null. Then only the load result and the log are checked.
    std::function<void(const CLevelDescr&)> check;
};

TEST_F(LevelFiles, HostileLevelFilesAreLoggedAndSafe)
{
    // The smallest troop that reads: one unit, an Appear and one attack delay for that unit.
    const char* troop = R"(<Troop unit_count="1"><Appear/><Attack delays="0"/></Troop>)";
    // The third troop has no Appear, so troop #2 (counted from 0) fails to load. The whole load
    // then fails, but the two troops read before it are kept.
    const std::string five_troops_third_broken = std::string("<Level><EnemyTroops>") + troop + troop +
                                                 R"(<Troop unit_count="1"><Attack delays="0"/></Troop>)" + troop +
                                                 troop + "</EnemyTroops></Level>";
    // Anxiety bounds outside their range, plus 200 channels against a cap of 128.
    std::string many_channels = R"(<Level><Music anxiety_min="-5" anxiety_max="2147483647"><Normal anxious_channels=")";
    for (int i = 0; i < 200; ++i)
        many_channels += std::to_string(i) + " ";
    many_channels += R"("/></Music></Level>)";
    const HostileCase cases[] = {
        {"single power-up number", R"(<Level max_powerup="3"/>)", true, "Warning: Invalid MaxPowerUp value!",
         [](const CLevelDescr& l) { EXPECT_EQ(l.max_powerup.type, 0); }},
        {"empty power-up", R"(<Level max_powerup=""/>)", true, "Warning: Invalid MaxPowerUp value!",
         [](const CLevelDescr& l) { EXPECT_EQ(l.max_powerup.power, 0); }},
        {"hexadecimal power-up", R"(<Level max_powerup="0x10 2"/>)", true, "",
         [](const CLevelDescr& l) { EXPECT_EQ(l.max_powerup.type, 16); }},
        {"third of five troops broken", five_troops_third_broken.c_str(), false, "Error: Load troop #2",
         [](const CLevelDescr& l) { EXPECT_EQ(l.troop_count, 2); }},
        {"negative unit count", R"(<Level><EnemyTroops><Troop unit_count="-1"><Appear/></Troop></EnemyTroops></Level>)",
         false, "unit_count -1", [](const CLevelDescr& l) { EXPECT_EQ(l.troop_count, 0); }},
        {"huge unit count",
         R"(<Level><EnemyTroops><Troop unit_count="0xFFFFFFFF"><Appear/></Troop></EnemyTroops></Level>)", false,
         "unit_count -1", [](const CLevelDescr& l) { EXPECT_EQ(l.troop_count, 0); }},
        {"formation short of points",
         R"(<Level><EnemyTroops><Troop unit_count="2"><Appear/><Arranges><Arrange points="1 2 3"/></Arranges><Attack delays="0 0"/></Troop></EnemyTroops></Level>)",
         false, "Error: Arrange.", nullptr},
        {"end delays short",
         R"(<Level><EnemyTroops><Troop unit_count="2"><Appear/><Arranges><Arrange points="1 2 3 4" end_delays="5"/></Arranges><Attack delays="0 0"/></Troop></EnemyTroops></Level>)",
         false, "Error: Arrange_Delays.", nullptr},
        {"curve above the content folder",
         R"(<Level><EnemyTroops><Troop unit_count="0"><Appear curve="..\..\secret.xml"/></Troop></EnemyTroops></Level>)",
         true, "leaves the content folder", [](const CLevelDescr& l) { EXPECT_EQ(l.troops[0].appear_curve, ""); }},
        {"absolute curve",
         R"(<Level><EnemyTroops><Troop unit_count="0"><Appear/><Attack curve="/etc/passwd"/></Troop></EnemyTroops></Level>)",
         true, "leaves the content folder", [](const CLevelDescr& l) { EXPECT_EQ(l.troops[0].attack_curve, ""); }},
        {"curve on a drive",
         R"(<Level><EnemyTroops><Troop unit_count="0"><Appear curve="C:\curves\a.xml"/></Troop></EnemyTroops></Level>)",
         true, "leaves the content folder", [](const CLevelDescr& l) { EXPECT_EQ(l.troops[0].appear_curve, ""); }},
        {"cannon shots below one", R"(<Level><EnemyCannons><Cannon type="5" C="-5"/></EnemyCannons></Level>)", true,
         "Error: CannonDesc.C must greater than 0!", [](const CLevelDescr& l) { EXPECT_EQ(l.enemy_cannons[5].C, 1); }},
        {"firing point with one number",
         R"(<Level><EnemyTroops><Troop unit_count="0"><Cannons><Cannon type="2" point="7"/></Cannons><Appear/></Troop></EnemyTroops></Level>)",
         true, "",
         [](const CLevelDescr& l) {
             // A firing point with one number takes it as x, and y stays 0.
             EXPECT_EQ(l.troops[0].shoot_params.at(2).point.x, 7.0f);
             EXPECT_EQ(l.troops[0].shoot_params.at(2).point.y, 0.0f);
         }},
        {"scrolling area of three numbers", R"(<Level><Background bounds_rect="1 2 3"/></Level>)", true,
         "bounds_rect '1 2 3' needs four numbers",
         [](const CLevelDescr& l) { EXPECT_EQ(l.background.bounds_rect.Width(), 0.0f); }},
        {"scrolling area beyond any screen", R"(<Level><Background bounds_rect="0 0 2147483647 -2147483648"/></Level>)",
         true, "bounds_rect",
         [](const CLevelDescr& l) {
             // Coordinates are clamped to plus or minus 100000 and logged.
             EXPECT_EQ(l.background.bounds_rect.right, 100000.0f);
             EXPECT_EQ(l.background.bounds_rect.bottom, -100000.0f);
         }},
        {"background tile of sizes no int holds",
         R"(<Level><Background><Layer speed="nan"><Tile width="1e30" height="-1e30" pos_x="2147483647" cycles="-2147483648"
             alpha_speed="1000" activates_at="-2147483648"/></Layer></Background></Level>)",
         true, "width = 1e+30",
         [](const CLevelDescr& l) {
             // Each number outside its range is clamped. The width goes to 4096, pos_x to 100000,
             // cycles to 0, alpha_speed to 255 and activates_at to -1000000. The huge negative
             // height falls back to the -999 marker, and a NaN layer speed becomes 0.
             const BackLayerObjectDesc& tile = l.background.layers[0].tiles[0];
             EXPECT_EQ(tile.width, 4096);
             EXPECT_EQ(tile.height, -999); // the object's own height
             EXPECT_EQ(tile.pos_x, 100000);
             EXPECT_EQ(tile.cycles, 0);
             EXPECT_EQ(tile.alpha_speed, 255.0f);
             EXPECT_EQ(tile.activates_at, -1000000);
             EXPECT_EQ(l.background.layers[0].speed, 0.0f);
         }},
        {"anxious music of many channels",
         many_channels.c_str(),
         true, "anxious_channels lists 200 items, more than 128",
         [](const CLevelDescr& l) {
             // Only the first 128 channels are kept. The anxiety minimum is raised from -5 to 0,
             // and the maximum is cut to 10000000.
             EXPECT_EQ(l.anxious_channels.size(), 128u);
             EXPECT_EQ(l.anxiety_min, 0);
             EXPECT_EQ(l.anxiety_max, 10000000);
         }},
        {"demo of negative length", R"(<Level demo_duration="-5"/>)", true, "demo_duration = -5",
         [](const CLevelDescr& l) { EXPECT_EQ(l.demo_duration, 0); }},
        {"cannon timing no window holds",
         R"(<Level><EnemyCannons><Cannon type="5" A="1073741824" C="2147483647" E="200"/></EnemyCannons></Level>)", true,
         "C = 2147483647",
         [](const CLevelDescr& l) {
             // A is cut to 1000000, C to 64 and E to 100.
             EXPECT_EQ(l.enemy_cannons[5].A, 1000000);
             EXPECT_EQ(l.enemy_cannons[5].C, 64);
             EXPECT_EQ(l.enemy_cannons[5].E, 100);
         }},
    };
    // One folder for all cases: each case overwrites the same level.xml.
    test_support::TempDir dir;
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.Path() / "level.xml").string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // whole before LoadLevel reads it.
        std::ofstream(path, std::ios::trunc) << c.xml;
        // Captured for each case, so the text and the counts belong to this file alone.
        CScopedLogCapture log;
        CLevelDescr level;
        EXPECT_EQ(loader.LoadLevel(path, level), c.loads);
        // The hexadecimal power-up and the one-number firing point take the empty branch: they
        // must load without a warning or an error.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(log.CountAt(LOG_ERROR) + log.CountAt(LOG_WARNING), 0u);
        }
        // Null for the two formation cases, which are judged by their failure and log line alone.
        if (c.check)
            c.check(level);
    }
}

} // namespace
