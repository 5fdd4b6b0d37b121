// The game states with their entry actions and pause rules, the score with
// its extra lives, difficulty, the record of a game in progress, and the
// queries that are asked outside a level.
#include "game_rig.h"

#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"

using namespace game_test;

namespace {

using GameStates = GameRig;

// How a case reaches its starting state from a running level.
enum class Setup { Default, Hint, NextLevel, NextEpisode, GameWon, GameOver, DyingWithLives, DyingWithoutLives, Demo };

struct PauseCase {
    const char* name;
    Setup setup;
    int state_after;
    int exit_code;
    bool cursor_shown;
    bool dialog_opened;
};

TEST_F(GameStates, PauseRequestFollowsTheStateItInterrupts)
{
    // Only play and dying open the pause dialog. Hints, level end, statistics and game won ignore
    // the request but show the cursor. Game over and demonstrations leave with GAME_EXIT_LEAVE and
    // keep the cursor hidden.
    const PauseCase cases[] = {
        {"playing", Setup::Default, gsPause, 0, true, true},
        {"hints open", Setup::Hint, gsHint, 0, true, false},
        {"level ending", Setup::NextLevel, gsNextLevel, 0, true, false},
        {"statistics open", Setup::NextEpisode, gsNextEpisode, 0, true, false},
        {"game won", Setup::GameWon, gsGameWon, 0, true, false},
        {"game over", Setup::GameOver, gsGameOver, GAME_EXIT_LEAVE, false, false},
        {"demo", Setup::Demo, gsDefault, GAME_EXIT_LEAVE, false, false},
        {"dying with lives", Setup::DyingWithLives, gsPause, 0, true, true},
        {"dying, no lives", Setup::DyingWithoutLives, gsPause, 0, true, true},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives are set before StartLevel; only the no-lives dying case starts with 0.
        game->SetLives(c.setup == Setup::DyingWithoutLives ? 0 : 2);
        StartLevel(false, c.setup == Setup::Demo);
        switch (c.setup) {
        case Setup::Hint: game->ChangeGameState(gsHint); break;
        case Setup::NextLevel: game->ChangeGameState(gsNextLevel); break;
        case Setup::NextEpisode: game->ChangeGameState(gsNextEpisode); break;
        case Setup::GameWon: game->ChangeGameState(gsGameWon); break;
        case Setup::GameOver: game->GameOver(); break;
        case Setup::DyingWithLives:
        case Setup::DyingWithoutLives: game->ChangeGameState(gsDying); break;
        default: break;
        }
        // The cursor is hidden first, so cursor_shown reflects only what the pause request did.
        core->GetMouse()->ShowCursor(false);
        journal.clear();

        game->ChangeGameState(gsPause);

        EXPECT_EQ(game->GetCurrentState(), c.state_after);
        EXPECT_EQ(game->GetExitCode(), c.exit_code);
        EXPECT_EQ(CursorShown(), c.cursor_shown);
        EXPECT_EQ(Noted("pause show"), c.dialog_opened);
        if (c.dialog_opened) {
            // When the dialog opens, the hero is the last of the three parts to be paused.
            EXPECT_EQ(Only({"enemies", "bonuses", "hero"}).back(), "hero pause");
        }
        game->DestroyLevel();
        // Each case ends its level and clears the exit code, so the next case starts from a clean
        // game.
        game->SetExitCode(0);
    }
}

TEST_F(GameStates, PausingWhileDyingEndsTheDyingFirst)
{
    // With a life left the ship respawns, and closing the pause goes back to play.
    game->SetLives(1);
    StartLevel();
    game->ChangeGameState(gsDying);
    game->ChangeGameState(gsPause);
    // "hero center" shows that the dying was ended, with the ship respawned, before the pause took
    // over.
    EXPECT_TRUE(Noted("hero center"));
    // Result 2 is picked up by the dialog's Process in the next frame and closes the pause.
    pause_dialog->next_result = 2;
    game->UpdateFrame();
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
    game->DestroyLevel();

    // Without one the game is over, and closing the pause goes back to it.
    game->SetLives(0);
    StartLevel();
    game->ChangeGameState(gsDying);
    game->ChangeGameState(gsPause);
    pause_dialog->next_result = 2;
    game->UpdateFrame();
    EXPECT_EQ(game->GetCurrentState(), gsGameOver);
}

TEST_F(GameStates, EntryActions)
{
    StartLevel();
    struct Case {
        int state;
        std::vector<std::string> notes;
        bool cursor_shown;
    };
    const Case cases[] = {
        {gsHint, {"enemies pause", "bonuses pause", "hero pause", "hints show"}, true},
        {gsDefault, {"hero center", "enemies resume", "bonuses resume", "hero resume"}, false},
        {gsNextLevel, {"episode rank"}, false},
        {gsNextEpisode, {"episode finished"}, true},
        {gsGameWon, {"complete show"}, true},
    };
    // The cases run in sequence on one level, each starting from the previous case's state. Each
    // note list must match exactly, in order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        journal.clear();
        game->ChangeGameState(c.state);
        EXPECT_EQ(game->GetCurrentState(), c.state);
        EXPECT_EQ(journal, c.notes);
        EXPECT_EQ(CursorShown(), c.cursor_shown);
    }
    // The counters of the level are taken when it ends.
    EXPECT_EQ(game->GetCounter(GameStateDesc::TOTAL_UNITS), 12);
    EXPECT_EQ(game->GetCounter(GameStateDesc::KILLED_UNITS), 9);

    // The end of a demonstration's level leaves the pilot's rank alone.
    StartLevel(false, true);
    game->ChangeGameState(gsNextLevel);
    EXPECT_EQ(game->GetCurrentState(), gsNextLevel);
    // A demonstration's gsNextLevel notes nothing from the episode end, where the normal case
    // noted "episode rank".
    EXPECT_EQ(Only({"episode"}), Journal{});
}

TEST_F(GameStates, ChangingToTheCurrentStateDoesNothing)
{
    StartLevel();
    core->GetMouse()->ShowCursor(true);
    CScopedLogCapture log;
    game->ChangeGameState(gsDefault);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Entries().empty());
    // Entering gsDefault would normally hide the cursor, so its staying shown proves that the
    // repeated change was skipped entirely.
    EXPECT_TRUE(CursorShown());
}

TEST_F(GameStates, ReactivatingTheWindowPausesPlayAndEndsADemo)
{
    StartLevel();
    game->Activate(false);
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
    // Losing focus changes nothing; regaining it pauses play, or in a demonstration leaves with
    // GAME_EXIT_LEAVE.
    game->Activate(true);
    EXPECT_EQ(game->GetCurrentState(), gsPause);
    game->DestroyLevel();

    StartLevel(false, true);
    game->Activate(true);
    EXPECT_EQ(game->GetCurrentState(), gsDefault);
    EXPECT_EQ(game->GetExitCode(), GAME_EXIT_LEAVE);
}

TEST_F(GameStates, ExtraLifeForEveryHundredThousandAGainCrosses)
{
    struct Case {
        unsigned difficulty;
        int start;
        int points;
        int score;
        int lives_given;
    };
    // Each 100000 crossed gives one life. Worked case: 66000 + 23000 × 1.5 = 100500 crosses 100000
    // once. Likewise 99990 + 100020 = 200010 crosses both 100000 and 200000.
    const Case cases[] = {
        {0, 99990, 20, 100010, 1},
        {0, 99990, 100020, 200010, 2}, // two boundaries in one gain
        {0, 100010, 50, 100060, 0},
        {1, 0, 1000, 1500, 0},         // score factor 1.5
        {1, 66000, 23000, 100500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.points);
        StartLevel();
        RunFrames(10);
        game->SetDifficulty(c.difficulty);
        game->SetScore(c.start);
        journal.clear();
        game->AddScore(c.points);
        EXPECT_EQ(game->GetScore(), c.score);
        // Each extra life shows up as one picked bonus activation, and the score blinks only when
        // at least one is given.
        EXPECT_EQ(Only({"bonuses"}), Journal(size_t(c.lives_given), "bonuses activate 30 picked"));
        EXPECT_EQ(game->IsScoreBlinking(), c.lives_given > 0);
        game->DestroyLevel();
    }
}

TEST_F(GameStates, ScoreBlinksForOneHundredFiftyTicks)
{
    StartLevel();
    game->SetScore(99999);
    game->AddScore(1);
    std::string seen;
    // The expected strings fit 149 ticks left at the first frame. For example, frame 24 has 125
    // left, and 125 mod 50 = 25 is not above 25, so it is hidden.
    for (int frame = 0; frame < 160; ++frame) {
        game->UpdateFrame();
        seen += game->IsScoreVisible() ? '#' : '.';
    }
    // Shown while the ticks left, modulo 50, exceed 25; shown for good from tick 150.
    EXPECT_EQ(seen.substr(0, 26), std::string(24, '#') + "..");
    EXPECT_EQ(seen.substr(48, 4), "..##");
    EXPECT_EQ(seen.substr(145), "...." + std::string(11, '#'));
    // The 77 hidden frames are those with 1–25, 50–75 and 100–125 ticks left.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '.'), 77);
}

TEST_F(GameStates, DifficultyBeyondTheListTakesTheLastLevel)
{
    // Values past the fake's count of 3 are stored as 2, the last index.
    for (const auto& [asked, stored] : std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {2, 2}, {3, 2}, {99, 2}}) {
        game->SetDifficulty(asked);
        EXPECT_EQ(game->GetDifficulty(), stored) << asked;
    }
}

TEST_F(GameStates, RecordOfAGameInProgress)
{
    StartLevel();
    game->SetLives(4);
    game->SetScore(1234);
    game->AddShots(7);
    game->AddHits(3);
    GameStateDesc out;
    ASSERT_TRUE(game->getGameState(out));
    EXPECT_EQ(out.lives, 4);
    EXPECT_EQ(out.score, 1234);
    // level_timer is the enemies' resume position, 77. sg_count is the ammo of the selected
    // secondary: 1 × 10 + 5 = 15.
    EXPECT_EQ(out.level_timer, 77);
    EXPECT_EQ(out.active_sg, 1);
    EXPECT_EQ(out.sg_count, 15);
    EXPECT_EQ(out.pg_power.type, 2);
    EXPECT_EQ(out.pg_power.power, 3);
    EXPECT_EQ(out.counters[GameStateDesc::BULLETS_SHOT], 7);
    EXPECT_EQ(out.counters[GameStateDesc::BULLETS_HIT], 3);

    GameStateDesc in;
    in.lives = 2;
    in.score = 5000;
    // Asking for difficulty 9 is stored as 2, as in the clamping test.
    in.difficulty = 9;
    in.pg_power = PrimaryCannonType(1, 4);
    in.active_sg = 3;
    in.sg_count = 40;
    journal.clear();
    ASSERT_TRUE(game->setGameState(in));
    EXPECT_EQ(game->GetLives(), 2);
    EXPECT_EQ(game->GetScore(), 5000);
    EXPECT_EQ(game->GetDifficulty(), 2u);
    // The hero gets its primary cannon first, then the selected secondary, which is reset before
    // its ammo is set.
    EXPECT_EQ(journal, (Journal{"hero primary 1 4", "hero select 3", "hero reset secondary", "hero ammo 3 40"}));
}

TEST_F(GameStates, NewGameTakesRankAndSettings)
{
    settings->values.difficulty = 1;
    GameStateDesc fresh;
    game->GetNewGameState(fresh);
    EXPECT_EQ(fresh.sg_count, 30); // rank 2.5: (2 + 1) x 10
    EXPECT_EQ(fresh.lives, 3);
    EXPECT_EQ(fresh.difficulty, 1);

    // With no rank and no settings, the game falls back to 10 secondary ammo and difficulty 0, and
    // logs the failed rank lookup.
    rank->known = false;
    settings->loads = false;
    CScopedLogCapture log;
    game->GetNewGameState(fresh);
    EXPECT_EQ(fresh.sg_count, 10);
    EXPECT_EQ(fresh.difficulty, 0);
    EXPECT_TRUE(log.Contains("Verify failed: 'g_profiles.GetPlayerRank( active_player, player_rank )'"));
}

TEST_F(GameStates, OutsideALevelTheLevelQueriesAreSafe)
{
    CScopedLogCapture log;
    // Outside a level, the level query logs a failed assertion and returns null; the other queries
    // answer zero, false or null.
    EXPECT_EQ(game->GetLevelDesc(), nullptr);
    EXPECT_TRUE(log.Contains("Assert failed: 'LevelDesc != NULL'"));
    const PrimaryCannonType none = game->GetMaxPowerUp();
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(none.power, 0);
    EXPECT_FALSE(game->IsGroundLevel());
    EXPECT_EQ(game->GetBonuses(), nullptr);

    level.max_powerup = PrimaryCannonType(3, 2);
    level.ground_level = true;
    // Once a level has started, the answers come from the level description set above.
    StartLevel();
    EXPECT_EQ(game->GetMaxPowerUp().type, 3);
    EXPECT_TRUE(game->IsGroundLevel());
}

} // namespace

namespace {

TEST(GameStores, ScoreAndDifficultyFollowTheShippedDifficultyList)
{
    test_support::ScopedDataHome home;
    // Runs on the shipped data from the working directory, not on the rig's fakes, so the limits
    // come from the real difficulty list.
    test_support::ScopedWorkingDir content{test_support::ShippedData("")};
    g_difficulties.Load();
    c3DGame game;
    game.SetDifficulty(7);
    // Asking for 7 is expected to be stored as the last index of the loaded list.
    EXPECT_EQ(game.GetDifficulty(), unsigned(g_difficulties.GetCount() - 1));
    game.SetDifficulty(0);
    game.AddScore(1000);
    // The expected score is 1000 times the first difficulty's factor, truncated to an int.
    EXPECT_EQ(game.GetScore(), int(1000 * g_difficulties.GetDifficulty(0).score_factor));

    GameStateDesc fresh;
    GameSettings settings;
    ASSERT_TRUE(g_GameStateKeeper.LoadGameSettings(settings));
    game.GetNewGameState(fresh);
    // A fresh game takes its difficulty from the stored game settings.
    EXPECT_EQ(fresh.difficulty, settings.difficulty);
}

} // namespace
