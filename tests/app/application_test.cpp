// The application's walk over episodes and levels and what each way out of
// a level leaves in the player's profile.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>

#include "app/program_start.h"
#include "app/report_exception.h"
#include "support/log_capture.h"
#include "engine/seh_translator.h"
#include "engine/xml_file.h"
#include "gameplay/c3d_game.h"
#include "support/test_support.h"
#include "support/write_fault.h"
#include "app/app_rig.h"

using namespace app_test;

namespace {

bool HasEntry(const Journal& journal, const std::string& entry)
{
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

// A suspended game of the player whose start lies where no level is.
void UnstartableStoredGame(PROFILES::CUserProfiles& profiles, unsigned player, int episode, int level)
{
    GameStateDesc stored;
    stored.episode = episode;
    stored.level = level;
    stored.score = 4000;
    ASSERT_TRUE(profiles.SetPlayerSuspendedGame(player, stored));
}

// The campaign's episodes with a third one that has no levels.
void UnstartableEpisode(const std::filesystem::path& content)
{
    std::ofstream(content / "Levels" / "Episodes.xml")
        << "<Episodes><Episode name=\"First\" level_count=\"2\"/><Episode name=\"Last\" "
           "level_count=\"1\"/><Episode name=\"Empty\" level_count=\"0\"/></Episodes>";
}

Journal Levels(const Journal& journal)
{
    Journal out;
    for (const std::string& entry : journal)
        if (entry.rfind("level ", 0) == 0 || entry.rfind("demo ", 0) == 0)
            out.push_back(entry);
    return out;
}

} // namespace

class Application : public AppRig {};

TEST_F(Application, NewGameWithoutMenuWalksEveryLevelThenQuitKeepsTheGame)
{
    // First game: every level done; the next game (started at once, there
    // is no menu) is ended by closing the window in its first level.
    game.codes = {GAME_EXIT_LEVEL_DONE, GAME_EXIT_LEVEL_DONE, GAME_EXIT_LEVEL_DONE, GAME_EXIT_QUIT};
    game.score = 12345;
    game.game_time_ms = 61999;
    int standing_before = 0;
    ASSERT_TRUE(profiles.GetPlayerStanding(player, standing_before));

    auto app = MakeApp();
    ASSERT_TRUE(RunApplication(app, settings));
    EXPECT_FALSE(app);

    EXPECT_EQ(Levels(journal), (Journal{"level 0/0 left 1 tick 0", "level 0/1 last left 1 tick 0",
                                        "level 1/0 last left 0 tick 0", "level 0/0 left 1 tick 0"}));
    int available = 0;
    EXPECT_TRUE(profiles.GetEpisodeAvailability(player, 1, available));
    EXPECT_EQ(available, 1);
    // Finishing the last episode opens nothing: no row for an episode that does not exist.
    PROFILES::Tuple row;
    ASSERT_TRUE(profiles.GetEpisodeRow(profiles.GetPlayerID(player), 2, row));
    EXPECT_TRUE(row.empty());

    int best = 0;
    EXPECT_TRUE(profiles.GetPlayerHiScore(player, best));
    EXPECT_EQ(best, 12345);
    int standing = 0;
    EXPECT_TRUE(profiles.GetPlayerStanding(player, standing));
    EXPECT_EQ(standing, standing_before + 61);
    float rank = -1.0f;
    EXPECT_TRUE(profiles.GetPlayerRank(player, rank));
    EXPECT_NEAR(rank, profiles.ComputeRank(12345, 0), 1e-5);
    EXPECT_GT(rank, 0.0f);

    GameStateDesc suspended;
    ASSERT_TRUE(HasSuspendedGame(suspended));
    EXPECT_EQ(suspended.episode, 0);
    EXPECT_EQ(suspended.level, 0);
    EXPECT_EQ(suspended.level_timer, 640);

    GameSettings saved;
    CGameStateKeeper reread(&save_dir);
    ASSERT_TRUE(reread.LoadGameSettings(saved));
    EXPECT_FALSE(saved.first_run);
    EXPECT_TRUE(HasEntry(journal, "destroy"));
}

TEST_F(Application, EachWayOutOfALevelKeepsOrErasesTheSuspendedGame)
{
    struct Case {
        int code;
        bool kept;      // a suspended game is there afterwards
        bool game_over; // what the next menu visit is told
    };
    const Case cases[] = {
        {GAME_EXIT_SUSPEND, true, false},
        {GAME_EXIT_LEAVE, false, true},
        {GAME_EXIT_WON, false, false},
    };
    ShipWithMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GameStateDesc old;
        old.episode = 1;
        ASSERT_TRUE(profiles.SetPlayerSuspendedGame(player, old));
        journal.clear();
        menu.visits.clear();
        menu.choices = {MENU_NEW_GAME, MENU_EXIT};
        game.codes = {GAME_EXIT_LEVEL_DONE, c.code};
        game.score = 500;
        g_StartEpisode = kStartNotGiven;

        MakeApp(true)->Run();

        EXPECT_EQ(Levels(journal), (Journal{"level 0/0 left 1 tick 0", "level 0/1 last left 1 tick 0"}));
        GameStateDesc stored;
        EXPECT_EQ(HasSuspendedGame(stored), c.kept);
        if (c.kept) {
            EXPECT_EQ(stored.episode, 0);
            EXPECT_EQ(stored.level, 1);
        }
        ASSERT_EQ(menu.visits.size(), 2u);
        EXPECT_FALSE(menu.visits[0].show_progress);
        EXPECT_TRUE(menu.visits[1].show_progress);
        EXPECT_EQ(menu.visits[1].game_over, c.game_over);
        // Not the player's best after the first case: 500 is stored then.
        EXPECT_EQ(menu.visits[1].publish_score, c.code == GAME_EXIT_SUSPEND ? 500 : -999);
        EXPECT_TRUE(HasEntry(journal, "end game"));
    }
}

// One "Save and leave" on a full disk writes the profile several times (the
// suspended game, the standing, the rank...): the failure is told once on
// standard error and once in the log, beside each write's own row, and
// waits once for the menu's notice; the settings' file, a second thing lost,
// has its own line once. Told by the notice, the next failure is told anew.
TEST_F(Application, SaveAndLeaveOnAFullDiskTellsItsFailureOnce)
{
    ShipWithMenu();
    const auto lines_with = [](const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
            ++count;
        return count;
    };
    const std::string told = "Error: your progress could not be saved in '" + profiles.GetPath() + "': ";
    for (const char* visit : {"first", "after the notice took it"}) {
        SCOPED_TRACE(visit);
        menu.choices = {MENU_NEW_GAME, MENU_EXIT};
        game.codes = {GAME_EXIT_SUSPEND};
        game.score = 500;
        g_StartEpisode = kStartNotGiven;
        CScopedLogCapture log;
        std::string shown;
        {
            test_support::ScopedWriteFault full(save_dir.GetPath(), ENOSPC);
            testing::internal::CaptureStderr();
            MakeApp(true)->Run();
            shown = testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(lines_with(shown, told), 1u) << shown;
        // The settings, stored on the way, are another file: a line of their own, once.
        EXPECT_EQ(lines_with(shown, "\n"), 1u + lines_with(shown, "Error: your settings could not be saved")) << shown;
        EXPECT_LE(lines_with(shown, "Error: your settings could not be saved"), 1u) << shown;
        std::size_t logged = 0, writes = 0;
        for (const CScopedLogCapture::Entry& entry : log.Entries()) {
            logged += entry.text.find(told) != std::string::npos ? 1 : 0;
            writes += entry.text.find("Error: executing query") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(logged, 1u);
        EXPECT_GT(writes, 1u) << "each write that failed keeps its own row";
        EXPECT_GT(profiles.SaveFailures().GetReportCount(), 1u);
        EXPECT_EQ(profiles.SaveFailures().Take().size(), 1u) << "the notice tells it once";
    }
}

// The pilot's standing is the seconds of all his games: a game adds its
// seconds, and a stored total near the int's end stays at the end instead
// of turning negative.
TEST_F(Application, StandingAddsTheSecondsOfEachGameAndStopsAtTheIntsEnd)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        int stored, expected;
    } cases[] = {{1000, 1061}, {kMax - 61, kMax}, {kMax - 10, kMax}, {kMax, kMax}};
    ShipWithMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(profiles.UpdatePlayerStanding(player, c.stored));
        menu.choices = {MENU_NEW_GAME, MENU_EXIT};
        game.codes = {GAME_EXIT_LEAVE};
        game.game_time_ms = 61999;
        g_StartEpisode = kStartNotGiven;

        MakeApp(true)->Run();

        int standing = 0;
        ASSERT_TRUE(profiles.GetPlayerStanding(player, standing));
        EXPECT_EQ(standing, c.expected);
    }
}

TEST_F(Application, ResumeStartsWhereTheGameWasLeftOrANewGameWhenNothingReads)
{
    ShipWithMenu();
    // Nothing stored: the resume turns into a new game from the start.
    menu.choices = {MENU_RESUME_GAME, MENU_RESUME_GAME, MENU_EXIT};
    game.codes = {GAME_EXIT_SUSPEND, GAME_EXIT_LEAVE};
    game.state.lives = 9;
    auto app = MakeApp(true);
    app->Run();

    // The second resume reads what the first game stored (episode 0, level 0, tick 640).
    EXPECT_EQ(Levels(journal), (Journal{"level 0/0 left 1 tick 0", "level 0/0 left 1 tick 640"}));
    EXPECT_TRUE(HasEntry(journal, "new state"));
    EXPECT_EQ(game.state.lives, 3) << "the resumed game carries the stored state";
}

TEST_F(Application, ResumedLevelWithoutMusicTakesTheEarliestLevelsMusic)
{
    CEpisodeDescr episode;
    episode.levels.resize(4);
    episode.levels[0].music_normal = {"first", 0};
    episode.levels[0].anxious_channels = {1, 2};
    episode.levels[2].music_normal = {"third", 1};
    episode.levels[1].music_normal = {"own", 5};

    CVantrel3::InheritLevelMusic(episode, 3);
    EXPECT_EQ(episode.levels[3].music_normal.alias, "first");
    EXPECT_EQ(episode.levels[3].anxious_channels, (std::vector<int>{1, 2}));
    CVantrel3::InheritLevelMusic(episode, 1);
    EXPECT_EQ(episode.levels[1].music_normal.alias, "own");
    EXPECT_THROW(CVantrel3::InheritLevelMusic(episode, 4), std::runtime_error);
}

TEST_F(Application, DemoRunsWithoutTouchingTheProfileAndABrokenDemoGoesBackToTheMenu)
{
    ShipWithMenu();
    menu.choices = {MENU_RUN_DEMO, MENU_EXIT};
    // The demo: the first level runs out, a click ends the second.
    game.codes = {GAME_EXIT_LEVEL_DONE, GAME_EXIT_LEAVE};
    game.score = 99999;
    auto app = MakeApp(true);
    app->Run();
    EXPECT_EQ(Levels(journal), (Journal{"demo 0/0 left 0 tick 0", "demo 0/1 left 0 tick 0"}));
    EXPECT_EQ(game.state.pg_power.type, 1);
    EXPECT_EQ(game.state.pg_power.power, 4);
    EXPECT_EQ(game.state.score, 4278);
    int best = 0;
    EXPECT_TRUE(profiles.GetPlayerHiScore(player, best));
    EXPECT_NE(best, 99999);
    GameStateDesc none;
    EXPECT_FALSE(HasSuspendedGame(none));

    // A demo whose loop throws: reported, the level torn down, back to the
    // menu, and the run ends in order with the settings saved.
    journal.clear();
    menu.visits.clear();
    menu.choices = {MENU_RUN_DEMO, MENU_EXIT};
    game.throw_in_loop = true;
    CScopedLogCapture log;
    auto broken = MakeApp(true);
    ASSERT_TRUE(RunApplication(broken, settings));
    EXPECT_TRUE(log.Contains("Error: Exception raised. broken level (CVantrel3::RunDemo)"));
    EXPECT_EQ(journal, (Journal{"init", "menu", "demo 0/0 left 0 tick 0", "destroy level", "end game", "menu",
                                "destroy"}));
    GameSettings saved;
    CGameStateKeeper reread(&save_dir);
    ASSERT_TRUE(reread.LoadGameSettings(saved));
    EXPECT_FALSE(saved.first_run);
}

TEST_F(Application, StartLevelBeyondTheEpisodeEndsTheGameWithTheErrorLine)
{
    game.codes = {GAME_EXIT_QUIT};
    g_StartEpisode = 1;
    g_StartLevel = 1;
    CScopedLogCapture log;
    MakeApp()->Run();
    EXPECT_TRUE(log.Contains("Error: Cannot start episode 1 from level 1! Not enough levels."));
    // The next game (no menu) is a new game from the start, not the failed
    // start again.
    EXPECT_EQ(Levels(journal), (Journal{"level 0/0 left 1 tick 0"}));
}

// A game that could not begin is no game and does not come back: tried
// twice, it changes nothing of the player's profile (no hiscore row, no
// rank, no standing, no score to publish), and the next new game starts at
// the mission the menu chose.
TEST_F(Application, AGameThatCannotBeginLeavesNoTraceAndTheNextGameToTheMenusMission)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::deque<int> choices;
        std::deque<int> missions; // the menu's choice at each visit
        std::string error;
        Journal levels;
    };
    const Case cases[] = {
        {"a suspended game stored past the end of its episode",
         [this] { UnstartableStoredGame(profiles, player, 1, 3); },
         {MENU_RESUME_GAME, MENU_RESUME_GAME, MENU_NEW_GAME, MENU_EXIT},
         {0, 0, 0, 0},
         "Error: Cannot start episode 1 from level 3! Not enough levels.",
         {"level 0/0 left 1 tick 0"}},
        {"a suspended game stored past the last episode",
         [this] { UnstartableStoredGame(profiles, player, 7, 0); },
         {MENU_RESUME_GAME, MENU_RESUME_GAME, MENU_NEW_GAME, MENU_EXIT},
         {0, 0, 0, 0},
         "Error: Cannot start episode 7! There are 2 episodes.",
         {"level 0/0 left 1 tick 0"}},
        {"a mission whose episode has no levels",
         [this] { UnstartableEpisode(content.Path()); },
         {MENU_NEW_GAME, MENU_NEW_GAME, MENU_NEW_GAME, MENU_EXIT},
         {2, 2, 1, 0},
         "Error: Cannot start episode 2 from level 0! Not enough levels.",
         {"level 1/0 last left 1 tick 0"}},
    };
    ShipWithMenu();
    const std::string episodes = test_support::ReadFile(content.Path() / "Levels" / "Episodes.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(content.Path() / "Levels" / "Episodes.xml") << episodes;
        c.prepare();
        journal.clear();
        menu.choices = c.choices;
        menu.missions = c.missions;
        menu.visits.clear();
        game.codes = {GAME_EXIT_LEAVE};
        // What the games that cannot begin would count: a score and time.
        // The game that plays is scoreless and takes no time.
        game.score = 4000;
        game.game_time_ms = 90000;
        game.in_init_level = [this] {
            game.score = 0;
            game.game_time_ms = 0;
        };
        int standing_before = 0;
        std::vector<PROFILES::HiScoresRow> rows_before;
        ASSERT_TRUE(profiles.GetPlayerStanding(player, standing_before));
        profiles.GetHiScores(rows_before, 100);
        g_StartEpisode = kStartNotGiven;
        CScopedLogCapture log;

        MakeApp(true)->Run();

        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(Levels(journal), c.levels);
        float rank = 0;
        int standing = 0;
        std::vector<PROFILES::HiScoresRow> rows;
        ASSERT_TRUE(profiles.GetPlayerRank(player, rank));
        ASSERT_TRUE(profiles.GetPlayerStanding(player, standing));
        profiles.GetHiScores(rows, 100);
        // A score of 4000 would have made the rank 0.018; a scoreless game
        // makes it about 0.00001.
        EXPECT_LT(rank, 0.001f);
        EXPECT_EQ(standing, standing_before);
        EXPECT_EQ(rows.size(), rows_before.size());
        for (const MenuOpenParams& visit : menu.visits)
            EXPECT_EQ(visit.publish_score, -999);
        game.in_init_level = nullptr;
    }
}

// However a game is won, nothing is left to resume: the game-complete
// dialog's Exit, or its Continue after the last episode, which walks past
// the end.
TEST_F(Application, AGameThatEndsWonLeavesNoSuspendedGame)
{
    struct Case {
        const char* what;
        int choice;
        int stored_episode; // of the suspended game stored before
        int stored_level;
        std::deque<int> codes;
        Journal levels;
    };
    const Case cases[] = {
        {"resumed, Continue after the last episode", MENU_RESUME_GAME, 1, 0, {GAME_EXIT_LEVEL_DONE},
         {"level 1/0 last left 0 tick 0"}},
        {"resumed, Exit on the game-complete dialog", MENU_RESUME_GAME, 1, 0, {GAME_EXIT_WON},
         {"level 1/0 last left 0 tick 0"}},
        {"new game played through, Continue after the last episode", MENU_NEW_GAME, 0, 1,
         {GAME_EXIT_LEVEL_DONE, GAME_EXIT_LEVEL_DONE, GAME_EXIT_LEVEL_DONE},
         {"level 0/0 left 1 tick 0", "level 0/1 last left 1 tick 0", "level 1/0 last left 0 tick 0"}},
    };
    ShipWithMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStateDesc stored;
        stored.episode = c.stored_episode;
        stored.level = c.stored_level;
        ASSERT_TRUE(profiles.SetPlayerSuspendedGame(player, stored));
        journal.clear();
        menu.visits.clear();
        menu.choices = {c.choice, MENU_EXIT};
        game.codes = c.codes;
        g_StartEpisode = kStartNotGiven;

        MakeApp(true)->Run();

        EXPECT_EQ(Levels(journal), c.levels);
        GameStateDesc left;
        EXPECT_FALSE(HasSuspendedGame(left)) << "offered again at episode " << left.episode;
        ASSERT_EQ(menu.visits.size(), 2u);
        EXPECT_FALSE(menu.visits[1].game_over);
    }
}

// An exception that ends play ends the program as a failure that names the
// level and what failed. Thrown in the level's loop (a troop that cannot be
// made, a description file that does not load in the middle of play), the
// level is ended and stored as the suspended game first, as when the window
// is closed; thrown while the level starts, nothing is stored.
TEST_F(Application, AnExceptionThatEndsPlayEndsTheProgramAsAFailureNamingTheLevel)
{
    const struct Case {
        const char* what;
        bool in_loop;
        std::function<void()> raise;
        std::string failure;
    } cases[] = {
        {"a unit that cannot be made", true, [] { throw std::runtime_error("Unit creation error!"); },
         "Error: the level 'Levels/Episode_0/Level_0.xml' cannot be played: Unit creation error!"},
        {"a description file that does not load", true, [] { CXMLFile curve("Curves\\cv_gone.xml"); },
         "Error: the level 'Levels/Episode_0/Level_0.xml' cannot be played: can't find file: "
         "'Curves/cv_gone.xml'"},
        {"a troop that cannot be made at the level's start", false,
         [] { throw std::runtime_error("Unit creation error!"); },
         "Error: the level 'Levels/Episode_0/Level_0.xml' cannot be played: Unit creation error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        profiles.ErasePlayerSuspendedGame(player);
        game.in_loop = c.in_loop ? c.raise : nullptr;
        game.in_init_level = c.in_loop ? nullptr : c.raise;
        game.codes = {GAME_EXIT_LEVEL_DONE};
        CScopedLogCapture log;
        auto app = MakeApp();
        std::string failure;
        EXPECT_FALSE(RunApplication(app, settings, &failure));
        EXPECT_EQ(failure, c.failure);
        EXPECT_TRUE(log.Contains(c.failure));
        GameStateDesc stored;
        EXPECT_EQ(HasSuspendedGame(stored), c.in_loop);
        EXPECT_EQ(HasEntry(journal, "destroy level"), c.in_loop);
        EXPECT_FALSE(HasEntry(journal, "end game"));
        EXPECT_EQ(journal.back(), "destroy") << "the game is let go before the program ends";

        testing::internal::CaptureStderr();
        EXPECT_EQ(EndProgram(true, failure), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.failure + "\n");
    }
    game.in_loop = nullptr;
    game.in_init_level = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(EndProgram(true, ""), 0);
    EXPECT_EQ(EndProgram(false, ""), 1) << "a start that failed";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ReportException, WritesOneLinePerKindOfException)
{
    struct Case {
        std::function<void()> raise;
        std::string line;
        std::string text; // what ReportException gives back: what failed
    };
    int dummy = 0;
    const Case cases[] = {
        {[] { throw std::runtime_error("Fatal error!"); }, "Error: Exception raised. Fatal error! (here)",
         "Fatal error!"},
        // The line says "Error:" once, also for a text that brings its own.
        {[] { throw std::runtime_error("Error: can't find file: 'x.xml'"); },
         "Error: Exception raised. can't find file: 'x.xml' (here)", "Error: can't find file: 'x.xml'"},
        {[] { throw 7; }, "Unknown Exception raised. (here)", "Unknown exception"},
        // A filesystem error's own text holds its paths raw; they are told
        // with the one escape rule, each backslash doubled.
        {[] {
             throw std::filesystem::filesystem_error("cannot copy", "/tmp/a\\x1b\nError: forged",
                                                     "/tmp/\x1b[2J\xe2\x80\xae",
                                                     std::make_error_code(std::errc::permission_denied));
         },
         "Error: Exception raised. filesystem error: cannot copy: Permission denied '/tmp/a\\\\x1b\\nError: forged' "
         "'/tmp/\\x1b[2J\\u202e' (here)",
         "filesystem error: cannot copy: Permission denied '/tmp/a\\\\x1b\\nError: forged' '/tmp/\\x1b[2J\\u202e'"},
        {[&] { throw access_violation(&dummy, true, nullptr); }, "Bad write on 0 (here)",
         access_violation(&dummy, true, nullptr).what()},
        {[&] { throw win32_exception(STATUS_INTEGER_DIVIDE_BY_ZERO, nullptr); }, "(code C0000094) at 0 (here)",
         win32_exception(STATUS_INTEGER_DIVIDE_BY_ZERO, nullptr).what()},
    };
    for (const Case& c : cases) {
        CScopedLogCapture log;
        try {
            c.raise();
        } catch (...) {
            EXPECT_EQ(ReportException("here"), c.text);
        }
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].text.find(c.line), std::string::npos) << log.Entries()[0].text;
        EXPECT_EQ(log.Entries()[0].level, LOG_ERROR);
    }
}
