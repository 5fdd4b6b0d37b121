// A level's start and end: the order of InitLevel and DestroyLevel with the
// loading screen of an episode's first level, music kept or changed, the
// hints at the very start, and what is left after a level.
#include "game_rig.h"

#include "engine/engine_helpers.h"

using namespace game_test;

namespace {

using LevelStart = GameRig;

// Episode 2's first level, started at tick 40, opens the episode's loading screen with a step
// between the parts. The screen is closed only after the hero resumes and a wait. The game timer
// starts at g_StartTick.
TEST_F(LevelStart, FirstLevelOfAnEpisodeInOrder)
{
    level.episode = 2;
    level.level = 0;
    g_StartTick = 40;
    ASSERT_TRUE(game->InitLevel(&level, false, 1, false));
    EXPECT_EQ(journal, (Journal{
                           "screens episode 2 range 5 at 3",
                           "screen step",
                           "music anxiety 0..1000",
                           "fader fade 255 to 0",
                           "input controller 0",
                           "background create 40",
                           "screen step",
                           "enemies load",
                           "screen step",
                           "bonuses init",
                           "screen step",
                           "hero reset",
                           "screen step",
                           "explosions acquire",
                           "panels page 0 forced",
                           "input demo off",
                           "hero center",
                           "enemies resume",
                           "bonuses resume",
                           "hero resume",
                           "screen wait",
                           "screen gone",
                       }));
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
    EXPECT_EQ(game->GetTimer(), 40u);
    EXPECT_EQ(game->GetLevelDesc(), &level);
    // g_StartTick is shared by every test, so it is put back to 0 here.
    g_StartTick = 0;

    journal.clear();
    // The exit code set before DestroyLevel is still there after it.
    game->SetExitCode(GAME_EXIT_LEVEL_DONE);
    game->DestroyLevel();
    EXPECT_EQ(journal, (Journal{"background destroy", "enemies clear", "bonuses clear", "explosions release"}));
    EXPECT_EQ(game->GetCurrentState(), gsNone);
    EXPECT_EQ(game->GetBonuses(), nullptr);
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEVEL_DONE);
    // After DestroyLevel, the getter logs "LevelDesc != NULL" and returns nullptr, so the capture
    // must be in place before the call.
    CScopedLogCapture log;
    EXPECT_EQ(game->GetLevelDesc(), nullptr);
    EXPECT_TRUE(log.Contains("LevelDesc != NULL"));
}

// Only level 0 shows a loading screen. In a demo it is the plain kind and skips the wait. Level 1
// journals no screen entries at all.
TEST_F(LevelStart, LoadingScreenOnlyForTheFirstLevelAndNoWaitInDemos)
{
    struct Case {
        int level;
        bool demo;
        Journal screen;
    };
    const Case cases[] = {
        {0, false, {"screens episode 0 range 5 at 3", "screen step", "screen step", "screen step", "screen step",
                    "screen step", "screen wait", "screen gone"}},
        {0, true, {"screens plain", "screen step", "screen step", "screen step", "screen step", "screen step",
                   "screen gone"}},
        {1, false, {}},
    };
    for (const Case& c : cases) {
        // The trace is level times 10 plus demo, so level 0 as a demo reads 1.
        SCOPED_TRACE(c.level * 10 + c.demo);
        level.level = c.level;
        ASSERT_TRUE(game->InitLevel(&level, false, 1, c.demo));
        EXPECT_EQ(Only({"screens", "screen"}), c.screen);
        game->DestroyLevel();
        journal.clear();
    }
}

// A track of kNoMusicTrack leaves the music as it is, and only the anxiety range is journaled. A
// real track first stops that music, then sets and plays the new one.
TEST_F(LevelStart, MusicOfItsOwnOrTheOneThatPlays)
{
    struct Case {
        int normal_track;
        int anxious_track;
        Journal music;
    };
    const Case cases[] = {
        {kNoMusicTrack, kNoMusicTrack, {"music anxiety 10..500"}},
        {2, kNoMusicTrack,
         {"music anxiety 10..500", "music stop normal 800", "music set normal game 2 channels 2", "music play normal"}},
        {kNoMusicTrack, 0,
         {"music anxiety 10..500", "music stop anxious 800", "music set anxious dread 0", "music play anxious"}},
    };
    level.anxiety_min = 10;
    level.anxiety_max = 500;
    level.anxious_channels = {3, 4};
    for (const Case& c : cases) {
        // For example, a normal track of 2 and an anxious track of kNoMusicTrack give 20 plus
        // kNoMusicTrack.
        SCOPED_TRACE(c.normal_track * 10 + c.anxious_track);
        level.music_normal = {"game", c.normal_track};
        level.music_anxious = {"dread", c.anxious_track};
        StartLevel();
        game->DestroyLevel();
        ASSERT_TRUE(game->InitLevel(&level, false, 1, false));
        EXPECT_EQ(Only({"music"}), c.music);
        game->DestroyLevel();
        journal.clear();
    }

    // Ending the game stops both the normal and the anxious music.
    game->EndGame();
    EXPECT_EQ(Only({"music"}), (Journal{"music stop normal 800", "music stop anxious 800"}));
}

// Hints open only on episode 0, level 0, outside a demo, with the setting on and the settings
// loaded. Each of the other cases changes exactly one of these, and it stays in gsDefault.
TEST_F(LevelStart, HintsOpenOnlyAtTheVeryFirstLevelOfAGame)
{
    struct Case {
        int episode;
        int level;
        bool demo;
        bool setting;
        bool settings_load;
        int state;
    };
    const Case cases[] = {
        {0, 0, false, true, true, gsHint},
        {0, 0, false, false, true, gsDefault},
        {0, 1, false, true, true, gsDefault},
        {1, 0, false, true, true, gsDefault},
        {0, 0, true, true, true, gsDefault},
        {0, 0, false, true, false, gsDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.episode << c.level << c.demo << c.setting << c.settings_load);
        level.episode = c.episode;
        level.level = c.level;
        settings->values.show_hints = c.setting;
        settings->loads = c.settings_load;
        ASSERT_TRUE(game->InitLevel(&level, false, 1, c.demo));
        EXPECT_EQ(game->GetCurrentState(), c.state);
        EXPECT_EQ(Noted("hints show"), c.state == gsHint);
        game->DestroyLevel();
        journal.clear();
    }
}

TEST_F(LevelStart, RecordedDemoIsSavedWhenTheLevelEnds)
{
    input->record_demo = true;
    // The second argument starts the level as a demo while the input device is asked to record.
    // DestroyLevel then saves the demo and clears both flags.
    StartLevel(false, true);
    EXPECT_TRUE(game->IsRecordingDemo());
    game->DestroyLevel();
    EXPECT_TRUE(Noted("input save demo"));
    EXPECT_FALSE(game->IsDemo());
    EXPECT_FALSE(game->IsRecordingDemo());
}

TEST_F(LevelStart, RecordedPlayThroughKeepsTheNormalRulesAndSavesItsInput)
{
    // The very first level, where hints would open.
    level.episode = 0;
    level.level = 0;
    settings->values.show_hints = true;
    input->record_demo = true;
    // Set only around StartLevel: the level keeps recording after the switch is turned off, and it
    // is still not a demo.
    game->SetRecordedInput(true);
    StartLevel();
    game->SetRecordedInput(false);
    EXPECT_FALSE(game->IsDemo());
    EXPECT_TRUE(game->IsRecordingDemo());
    EXPECT_EQ(game->GetCurrentState(), gsDefault) << "nothing recorded would close the hints";
    RunFrames(3);
    EXPECT_TRUE(Noted("input record"));
    game->DestroyLevel();
    EXPECT_TRUE(Noted("input save demo"));
    EXPECT_FALSE(game->IsRecordingDemo());

    // Without the switch the next level is played and nothing is recorded.
    journal.clear();
    StartLevel();
    EXPECT_FALSE(game->IsRecordingDemo());
    RunFrames(3);
    EXPECT_FALSE(Noted("input record"));
    game->DestroyLevel();
    EXPECT_FALSE(Noted("input save demo"));
}

// A draw before each start moves the generator on. The level's start must reseed it from
// g_StartTick, so that both lists come out equal.
TEST_F(LevelStart, GameGeneratorStartsFromTheLevelsStartTick)
{
    // Two starts at the same tick draw the same numbers, whatever was drawn before.
    std::vector<int> first;
    std::vector<int> second;
    for (std::vector<int>* draws : {&first, &second}) {
        RandomInt(GameRandom(), 0, 100);
        g_StartTick = 250;
        StartLevel();
        for (int i = 0; i < 8; ++i)
            draws->push_back(RandomInt(GameRandom(), 0, 1000));
        game->DestroyLevel();
    }
    g_StartTick = 0;
    EXPECT_EQ(first, second);
}

// A null level is refused and logged, and the state stays gsNone.
TEST_F(LevelStart, NullLevelIsRefused)
{
    CScopedLogCapture log;
    EXPECT_FALSE(game->InitLevel(nullptr, false, 0, false));
    EXPECT_TRUE(log.Contains("NULL pointer"));
    EXPECT_EQ(game->GetCurrentState(), gsNone);
}

} // namespace
