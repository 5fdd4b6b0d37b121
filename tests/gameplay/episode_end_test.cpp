// The end of an episode on a game object whose other parts are fakes, with a
// real profile store in a temporary save folder: goals reached or missed and
// their bonuses in a table, the bonus paid with the difficulty's factor,
// results and stars stored (only when better) and the rank recomputed, the
// way on after the statistics, and the game complete dialog with its final
// page paying for ships and gun power.
#include "gameplay/episode_end.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/save_dir.h"
#include "game_rig.h"
#include "gameplay/end_mission_stats.h"
#include "gameplay/game_complete_dialog.h"
#include "gameplay/statistics_dialog.h"
#include "gui/language_keeper.h"
#include "profiles/user_profiles.h"

namespace {

class EpisodeEnd : public game_test::GameRig {
protected:
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
    CSaveDir save_dir;
    PROFILES::CUserProfiles profiles{&save_dir};
    std::unique_ptr<CStatisticsDialog> dialog;
    std::unique_ptr<CEpisodeEnd> end;

    void SetUp() override
    {
        GameRig::SetUp();
        profiles.Init();
        ASSERT_TRUE(profiles.AddPlayer("Ace"));
        ASSERT_TRUE(profiles.SetActivePlayer(0));
        GetLanguageKeeper()->SelectLanguage(0);
        dialog = std::make_unique<CStatisticsDialog>(&profiles);
        CXMLFile dialogs("Settings\\Dialogs.xml");
        dialog->Load(dialogs.SelectNode("//Dialogs/StatisticsDialog"));
        end = std::make_unique<CEpisodeEnd>(*game, *dialog, &profiles);
    }

    // An episode with these goals played for `seconds`, `shots` fired and
    // `hits` made; the fake enemies report 12 units, 9 of them killed (75 %).
    void Play(int standing, int casualty, int accuracy, int seconds, int shots, int hits, int score = 10000)
    {
        CEpisodeDescr episode;
        episode.standing = standing;
        episode.casualty = casualty;
        episode.accuracy = accuracy;
        game->StartEpisode(episode);
        game->SetScore(score);
        game->AddShots(shots);
        game->AddHits(hits);
        game->ChangeGameState(gsDefault);
        game->ChangeGameState(gsNextLevel);
        clock.AdvanceMs(uint32_t(seconds) * 1000 + 999);
    }
};

} // namespace

TEST_F(EpisodeEnd, EachGoalReachedEarnsAStarAndABonusGrowingWithTheMargin)
{
    struct Case {
        const char* what;
        int standing, casualty, accuracy; // goals
        int seconds, shots, hits;
        EndMissionStats expected; // reached flags and bonuses
    };
    auto reached = [](int standing, int casualty, int accuracy, int standing_bonus, int casualty_bonus,
                      int accuracy_bonus) {
        EndMissionStats s;
        s.standing_reached = standing;
        s.casualty_reached = casualty;
        s.accuracy_reached = accuracy;
        s.standing_bonus = standing_bonus;
        s.casualty_bonus = casualty_bonus;
        s.accuracy_bonus = accuracy_bonus;
        return s;
    };
    const Case cases[] = {
        {"time kept with 50 s to spare", 300, 100, 100, 250, 10, 1, reached(1, 0, 0, 5000, 0, 0)},
        {"time kept to the second", 300, 100, 100, 300, 10, 1, reached(1, 0, 0, 0, 0, 0)},
        {"time over", 300, 100, 100, 301, 10, 1, reached(0, 0, 0, 0, 0, 0)},
        {"80 % against 70 %", 0, 100, 70, 10, 100, 80, reached(0, 0, 1, 0, 0, 5000)},
        {"accuracy exactly at the goal", 0, 100, 80, 10, 100, 80, reached(0, 0, 1, 0, 0, 0)},
        {"nothing shot reaches only a goal of 0", 0, 100, 1, 10, 0, 0, reached(0, 0, 0, 0, 0, 0)},
        {"nothing shot, goal 0", 0, 100, 0, 10, 0, 0, reached(0, 0, 1, 0, 0, 0)},
        {"75 % killed against 70 %", 0, 70, 100, 10, 1, 0, reached(0, 1, 0, 0, 1250, 0)},
        {"negative goals count as 0", -5, -5, -5, 10, 4, 1, reached(0, 1, 1, 0, 75 * 75 * 50, 25 * 25 * 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.standing, c.casualty, c.accuracy, c.seconds, c.shots, c.hits, 1000);
        EndMissionStats stats;
        ASSERT_TRUE(end->CollectEndMissionStatistics(stats));
        EXPECT_EQ(stats.seconds, c.seconds);
        EXPECT_EQ(stats.total_units, 12);
        EXPECT_EQ(stats.killed_units, 9);
        EXPECT_EQ(stats.bullets_shot, c.shots);
        EXPECT_EQ(stats.bullets_hit, c.hits);
        EXPECT_EQ(stats.standing_reached, c.expected.standing_reached);
        EXPECT_EQ(stats.casualty_reached, c.expected.casualty_reached);
        EXPECT_EQ(stats.accuracy_reached, c.expected.accuracy_reached);
        EXPECT_EQ(stats.standing_bonus, c.expected.standing_bonus);
        EXPECT_EQ(stats.casualty_bonus, c.expected.casualty_bonus);
        EXPECT_EQ(stats.accuracy_bonus, c.expected.accuracy_bonus);
        EXPECT_EQ(stats.score, 1000);
        EXPECT_EQ(stats.total,
                  1000 + c.expected.standing_bonus + c.expected.casualty_bonus + c.expected.accuracy_bonus);
    }
}

// Percentages are whole numbers of exact quotients: counts whose percentage
// is whole give exactly it (a floating-point quotient, truncated, gave one
// less for 29 of 50, 57 and 58 of 100), so a player who hits exactly the goal
// gets its star, and the stored result is the one shown.
TEST_F(EpisodeEnd, PercentagesAreExactAndAGoalHitExactlyEarnsItsStar)
{
    struct Case {
        int part, whole, percent;
    };
    const Case percentages[] = {
        {29, 50, 58}, {57, 100, 57}, {58, 100, 58}, {7, 25, 28}, {14, 25, 56}, {1, 3, 33}, {2, 3, 66},
        {9, 12, 75}, {1, 1, 100}, {150, 100, 150}, {0, 0, 0}, {5, 0, 0}, {2147483647, 1, 2147483647},
        {2147483647, 2147483647, 100}, {-29, 50, -58}};
    for (const Case& c : percentages)
        EXPECT_EQ(WholePercent(c.part, c.whole), c.percent) << c.part << " of " << c.whole;

    // Hits of shots exactly at the accuracy goal: the star, a bonus of 0,
    // and the percentage stored as shown.
    // Rising, since the store keeps only a better result.
    const Case at_goal[] = {{14, 25, 56}, {57, 100, 57}, {29, 50, 58}};
    for (const Case& c : at_goal) {
        SCOPED_TRACE(c.percent);
        Play(0, 100, c.percent, 10, c.whole, c.part, 1000);
        end->OnEpisodeFinished();
        const EndMissionStats& shown = dialog->GetStatistics();
        EXPECT_EQ(shown.accuracy_reached, 1);
        EXPECT_EQ(shown.accuracy_bonus, 0);
        int stored = 0;
        ASSERT_TRUE(profiles.GetEpisodeAccuracy(0, 0, stored));
        EXPECT_EQ(stored, c.percent);
    }
}

// The shots and hits of a whole episode add up; near the int's end they stay
// at it instead of turning negative (and the accuracy with them).
TEST_F(EpisodeEnd, MissionCountersStopAtTheIntsEnd)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    Play(0, 0, 0, 10, kMax - 3, kMax - 3);
    game->AddShots(10);
    game->AddHits(kMax);
    EXPECT_EQ(game->GetCounter(GameStateDesc::BULLETS_SHOT), kMax);
    EXPECT_EQ(game->GetCounter(GameStateDesc::BULLETS_HIT), kMax);
    EndMissionStats stats;
    ASSERT_TRUE(end->CollectEndMissionStatistics(stats));
    EXPECT_EQ(WholePercent(stats.bullets_hit, stats.bullets_shot), 100);
}

TEST_F(EpisodeEnd, BonusIsPaidWithTheScoreFactorStoredOnlyWhenBetterAndRaisesTheRank)
{
    game->SetDifficulty(1); // score factor 1.5
    // Standing 1000, casualty 1250 (75 % against 70 %), accuracy 5000 (80 % against 70 %).
    Play(300, 70, 70, 290, 100, 80, 10000);
    end->OnEpisodeFinished();
    EXPECT_EQ(game->GetScore(), 10000 + 10875);
    const EndMissionStats& shown = dialog->GetStatistics();
    EXPECT_EQ(shown.standing_bonus, 1500);
    EXPECT_EQ(shown.casualty_bonus, 1875);
    EXPECT_EQ(shown.accuracy_bonus, 7500);
    EXPECT_EQ(shown.total, 25875); // (10000 + 7250) x 1.5
    EXPECT_EQ(shown.score, 10000);

    int value = 0;
    ASSERT_TRUE(profiles.GetEpisodeStanding(0, 0, value));
    EXPECT_EQ(value, 290);
    ASSERT_TRUE(profiles.GetEpisodeAccuracy(0, 0, value));
    EXPECT_EQ(value, 80);
    ASSERT_TRUE(profiles.GetEpisodeCasualty(0, 0, value));
    EXPECT_EQ(value, 75);
    ASSERT_TRUE(profiles.GetEpisodeStars(0, 0, value));
    EXPECT_EQ(value, 3);
    EXPECT_FLOAT_EQ(game->GetPlayerRank(), profiles.ComputeRank(game->GetScore(), 3));

    // A worse run of the same episode leaves the better results stored.
    Play(300, 70, 70, 400, 100, 10, game->GetScore());
    end->OnEpisodeFinished();
    ASSERT_TRUE(profiles.GetEpisodeStanding(0, 0, value));
    EXPECT_EQ(value, 290);
    ASSERT_TRUE(profiles.GetEpisodeAccuracy(0, 0, value));
    EXPECT_EQ(value, 80);
    ASSERT_TRUE(profiles.GetEpisodeStars(0, 0, value));
    EXPECT_EQ(value, 3);
}

TEST_F(EpisodeEnd, AfterTheStatisticsTheNextEpisodeNeedsEnoughRankForTheLast)
{
    const int ranks = int(profiles.GetRankCount());
    ASSERT_GE(ranks, 3);
    struct Case {
        unsigned episodes_left;
        float rank;
        int exit_code;
        int state;
    };
    const Case cases[] = {
        {2, 0.0f, GAME_EXIT_LEVEL_DONE, gsDefault},
        {1, float(ranks - 2), GAME_EXIT_LEVEL_DONE, gsDefault},
        {1, float(ranks - 2) - 0.5f, 0, gsGameWon},
        {0, float(ranks), 0, gsGameWon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.episodes_left) + " left, rank " + std::to_string(c.rank));
        rank->rank = c.rank;
        ASSERT_TRUE(game->InitLevel(&level, true, c.episodes_left, false));
        end->FinishEpisode();
        EXPECT_EQ(game->GetExitCode(), c.exit_code);
        EXPECT_EQ(game->GetCurrentState(), c.state);
        game->DestroyLevel();
    }
}

TEST_F(EpisodeEnd, FinalPagePaysForShipsAndGunPowerWhenItOpens)
{
    game->SetDifficulty(1); // score factor 1.5
    game->SetLives(3);
    game->SetScore(20000);
    CGameCompleteDialog complete(game.get());
    CXMLFile dialogs("Settings\\Dialogs.xml");
    complete.Load(dialogs.SelectNode("//Dialogs/GameCompleteDialog"));
    complete.OnShow();
    complete.OnClick(complete.GetControl("ID_CONTINUE"));
    EXPECT_EQ(complete.GetResult(), 1);
    EXPECT_EQ(game->GetScore(), 20000);

    complete.OnShow();
    complete.OnClick(complete.GetControl("ID_EXIT"));
    ASSERT_TRUE(complete.IsFinalPageOpen());
    // 3 ships and power level 3 (the fake hero's) at 5000 each, times 1.5.
    EXPECT_EQ(complete.GetFinalPage().GetScoreBefore(), 20000);
    EXPECT_EQ(game->GetScore(), 20000 + 45000);
    EXPECT_EQ(complete.GetFinalPage().GetScoreAfter(), 65000);
    ASSERT_TRUE(core->BeginFrame());
    complete.Update();
    core->EndFrame();
    EXPECT_EQ(complete.GetResult(), 0);
    complete.GetFinalPage().OnClick(complete.GetFinalPage().GetControl("ID_OK"));
    ASSERT_TRUE(core->BeginFrame());
    complete.Update();
    core->EndFrame();
    EXPECT_EQ(complete.GetResult(), 2);
}

// The mission's statistics and the game's final page, drawn frame by frame
// until every counter stands, in every language: each label is printed with
// the arguments its text takes (the counted ones, drawn by their dialog, once
// were also printed without any, and the log warned of StatAward and
// StatTotal at every mission's end).
TEST_F(EpisodeEnd, TheEndPagesPrintEveryLabelWithTheArgumentsItTakes)
{
    const auto draw = [&](auto& page) {
        for (int frame = 0; frame < 110; ++frame) {
            ASSERT_TRUE(core->BeginFrame());
            page.Update();
            core->EndFrame();
        }
    };
    for (unsigned language : {0u, 1u}) {
        SCOPED_TRACE(language);
        GetLanguageKeeper()->SelectLanguage(language);
        CScopedLogCapture log;
        Play(300, 50, 50, 250, 100, 80, 12000);
        end->OnEpisodeFinished();
        draw(*dialog);

        CGameCompleteDialog complete(game.get());
        CXMLFile dialogs("Settings\\Dialogs.xml");
        complete.Load(dialogs.SelectNode("//Dialogs/GameCompleteDialog"));
        complete.OnShow();
        complete.OnClick(complete.GetControl("ID_EXIT"));
        ASSERT_TRUE(complete.IsFinalPageOpen());
        draw(complete);

        for (const CScopedLogCapture::Entry& entry : log.Entries())
            EXPECT_EQ(entry.text.find("Label '"), std::string::npos) << entry.text;
        game->DestroyLevel();
    }
}
