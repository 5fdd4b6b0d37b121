// A save folder at a long path, its folders named in any letters, as the
// program meets it: the real program's first start there reaches its menu
// and ends in order; the start goes on to the menu without a word, a pilot
// added there plays and suspends a game, and the start after finds the
// pilot, the score and the game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/program_start.h"
#include "app/save_folder_check.h"
#include "app_rig.h"
#include "engine/save_dir.h"
#include "profiles/database.h"
#include "profiles/query.h"
#include "profiles/user_profiles.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The start's steps up to the menu, as the entry point runs them: its exit
// status had it ended there, with what it said on standard error.
struct LongFolderStart {
    int status = -1;
    std::string shown;
    bool warned = false; // a notice waits for the menu
};

LongFolderStart LongFolderStartUp(CSaveDir& save_dir, PROFILES::CUserProfiles& profiles,
                                  CGameStateKeeper& settings)
{
    std::string failure;
    testing::internal::CaptureStderr();
    try {
        profiles.Init();
        WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
    } catch (const std::exception& error) {
        failure = std::string("Error: ") + error.what();
    }
    LongFolderStart start;
    start.status = EndProgram(true, failure);
    start.shown = testing::internal::GetCapturedStderr();
    start.warned = profiles.SaveFailures().TakeStartWarning().has_value() ||
                   settings.SaveFailures().TakeStartWarning().has_value();
    return start;
}

// The real program started on the save folder below `home`, headless, and
// ended once its menu runs, as a desktop's logout ends it (SIGTERM). Its
// exit status; standard error goes to `errors`.
int LongFolderProgramRun(const fs::path& home, const fs::path& log, const fs::path& errors)
{
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "src/app/vantrel";
    const std::string command =
        "cd '" + test_support::ShippedData("").string() + "' && { env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "XDG_DATA_HOME='" + home.string() + "' '" + program.string() + "' >/dev/null 2>'" + errors.string() +
        "' & pid=$!; for i in $(seq 1200); do kill -0 $pid 2>/dev/null || break; grep -q 'Entering MENU loop' '" +
        log.string() + "' 2>/dev/null && break; sleep 0.1; done; kill -TERM $pid 2>/dev/null; wait $pid; }";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LongSaveFolder, StartsPlaysAndKeepsThePilotAsAnyOther)
{
    const struct {
        std::size_t length; // of the profile database's path
        const char* letter; // of the folders' names
        bool whole_program;
    } cases[] = {{600, "d", false}, {3000, "\xe6\xa1\xa3\xd0\xb6" /* CJK and Cyrillic */, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes of " << c.letter);
        test_support::ScopedDataHome temporary;
        const fs::path home =
            test_support::MakeLongFolder(temporary.Path(), c.length, c.letter, "/Kestrune/Vantrel 3/profile.db");
        test_support::ScopedEnv data_home("XDG_DATA_HOME", home.string());
        test_support::TempDir content;
        fs::copy(test_support::Fixture("app"), content.Path(), fs::copy_options::recursive);
        fs::copy_file(test_support::Fixture("profiles/Profiles.xml"), content.Path() / "Settings" / "Profiles.xml");
        std::string config = test_support::ReadFile(content.Path() / "Config.xml");
        config.replace(config.find("run_menu=\"0\""), 12, "run_menu=\"1\"");
        std::ofstream(content.Path() / "Config.xml", std::ios::binary) << config;
        test_support::ScopedWorkingDir in_content(content.Path());
        g_StartEpisode = kStartNotGiven;
        g_StartLevel = 0;
        g_StartTickArg = kStartNotGiven;
        g_StartTick = 0;
        const fs::path database = home / "Kestrune" / "Vantrel 3" / "profile.db";
        ASSERT_EQ(database.string().size(), c.length);

        // A first start of the program itself there.
        if (c.whole_program) {
            const fs::path log = home / "Kestrune" / "Vantrel 3" / "log.html";
            const fs::path errors = temporary.Path() / "stderr.txt";
            EXPECT_EQ(LongFolderProgramRun(home, log, errors), 0);
            EXPECT_EQ(test_support::ReadFile(errors), "");
            const std::string written = test_support::ReadFile(log);
            EXPECT_NE(written.find("Entering MENU loop"), std::string::npos) << written;
            EXPECT_NE(written.find("Game Finished."), std::string::npos);
        }

        // The start as the entry point runs it, over a small campaign.
        {
            CSaveDir save_dir;
            ASSERT_EQ(save_dir.GetPath() + "profile.db", database.string());
            CGameStateKeeper settings(&save_dir);
            PROFILES::CUserProfiles profiles(&save_dir);
            const LongFolderStart first = LongFolderStartUp(save_dir, profiles, settings);
            ASSERT_EQ(first.status, 0) << first.shown;
            EXPECT_EQ(first.shown, "");
            EXPECT_FALSE(first.warned);

            // The new pilot, as the menu adds it, plays a level and
            // suspends the game.
            ASSERT_TRUE(profiles.AddPlayer("Nova"));
            ASSERT_TRUE(profiles.SetActivePlayer(0));
            app_test::Journal journal;
            app_test::ScriptedGame game(journal);
            app_test::ScriptedMenu menu(journal);
            game.codes = {GAME_EXIT_SUSPEND};
            game.score = 4321;
            menu.choices = {MENU_NEW_GAME, MENU_EXIT};
            CVantrel3 app(app_test::TestServices(game, &menu, settings, profiles));
            ASSERT_TRUE(app.Init());
            app.Run();
            EXPECT_TRUE(profiles.SaveFailures().TakeStartWarning() == std::nullopt);
            EXPECT_FALSE(profiles.SaveFailures().HasPending()) << "every save went through";
        }
        EXPECT_FALSE(fs::exists(database.string() + "-journal"));

        // The start after finds the pilot and the suspended game.
        CSaveDir save_dir;
        CGameStateKeeper settings(&save_dir);
        PROFILES::CUserProfiles profiles(&save_dir);
        const LongFolderStart again = LongFolderStartUp(save_dir, profiles, settings);
        ASSERT_EQ(again.status, 0) << again.shown;
        EXPECT_EQ(again.shown, "");
        ASSERT_EQ(profiles.GetPlayerCount(), 1u);
        EXPECT_EQ(profiles.GetPlayerName(0), "Nova");
        int best = -1;
        EXPECT_TRUE(profiles.GetPlayerHiScore(0, best));
        EXPECT_EQ(best, 4321);
        GameStateDesc suspended;
        ASSERT_TRUE(profiles.GetPlayerSuspendedGame(0, suspended));
        EXPECT_EQ(suspended.level_timer, 640u);
    }
}

} // namespace
