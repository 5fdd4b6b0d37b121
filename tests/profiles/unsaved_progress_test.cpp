// Progress that cannot be stored: on a full disk or a read-only file system
// every save of the profile store fails, tells why (standard error, the log
// and the failures waiting for the menu) and changes nothing in the file; a
// database that cannot be written from the start is read as it is, or kept
// in memory for the run when there is none, and never changed; a file that
// another program takes meanwhile is named.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "profile_test_env.h"
#include "profiles/database.h"
#include "profiles/save_failures.h"
#include "profiles/user_profiles.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;
using namespace PROFILES;
using profiles_test::CProfileTestEnv;
using test_support::ScopedWriteFault;

std::string UnsavedFolderOf(const CProfileTestEnv& env)
{
    return env.DatabasePath().parent_path().string();
}

// A profile with one pilot, "Tamsin", who has a suspended game.
void MakeUnsavedProfile(const CProfileTestEnv& env)
{
    CUserProfiles store(env.SaveDir());
    store.Init();
    ASSERT_TRUE(store.AddPlayer("Tamsin"));
    GameStateDesc game;
    game.episode = 1;
    game.score = 1200;
    ASSERT_TRUE(store.SetPlayerSuspendedGame(0, game));
}

} // namespace

TEST(UnsavedProgress, EverySaveFailsTellsWhyAndLeavesTheFileAsItWas)
{
    struct Save {
        const char* what;
        std::function<bool(CUserProfiles&)> call;
    };
    const Save saves[] = {
        {"a new pilot", [](CUserProfiles& s) { return s.AddPlayer("Bren"); }},
        {"a pilot deleted", [](CUserProfiles& s) { return s.DeletePlayer(0); }},
        {"the suspended game", [](CUserProfiles& s) { return s.SetPlayerSuspendedGame(0, GameStateDesc()); }},
        {"the suspended game erased", [](CUserProfiles& s) { return s.ErasePlayerSuspendedGame(0); }},
        {"the rank", [](CUserProfiles& s) { return s.UpdatePlayerRank(0, 3.5f); }},
        {"the standing", [](CUserProfiles& s) { return s.UpdatePlayerStanding(0, 3600); }},
        {"a hiscore", [](CUserProfiles& s) { return s.AddHiScore(0, 5000); }},
        {"the stars", [](CUserProfiles& s) { return s.UpdateEpisodeStars(0, 1, 3); }},
        {"an episode opened", [](CUserProfiles& s) { return s.UpdateEpisodeAvailability(0, 1, 1); }},
    };
    const struct {
        int error;
        SaveFault fault;
        const char* reason; // with the way on
    } faults[] = {
        {ENOSPC, SaveFault::DiskFull, "database or disk is full. To keep the next saves, free some disk space."},
        // Taken away after the database was opened for writing: no journal
        // can be made beside it.
        {EROFS, SaveFault::ReadOnly,
         "unable to open database file. To keep the next saves, make the save folder and this file writable."},
    };
    for (const auto& fault : faults) {
        for (const Save& save : saves) {
            SCOPED_TRACE(testing::Message() << save.what << ", errno " << fault.error);
            CProfileTestEnv env;
            MakeUnsavedProfile(env);
            CUserProfiles store(env.SaveDir());
            store.Init();
            const std::string before = test_support::ReadFile(env.DatabasePath());
            {
                ScopedWriteFault full(UnsavedFolderOf(env), fault.error);
                CScopedLogCapture log;
                testing::internal::CaptureStderr();
                EXPECT_FALSE(save.call(store));
                const std::string shown = testing::internal::GetCapturedStderr();
                const std::string line = "Error: your progress could not be saved in '" +
                                         env.DatabasePath().string() + "': " + fault.reason;
                EXPECT_EQ(shown, line + "\n");
                EXPECT_TRUE(log.Contains(line));
                const std::vector<SaveFailure> failures = store.SaveFailures().Take();
                ASSERT_EQ(failures.size(), 1u);
                EXPECT_EQ(failures[0].file, env.DatabasePath().string());
                EXPECT_EQ(failures[0].fault, fault.fault);
            }
            EXPECT_EQ(test_support::ReadFile(env.DatabasePath()), before);
            EXPECT_EQ(env.Sqlite3("pragma integrity_check"), "ok");
            EXPECT_TRUE(save.call(store)) << "the fault lifted";
        }
    }
}

TEST(UnsavedProgress, OnceThePlayerWasToldAtStartFailuresAreOnlyLogged)
{
    CProfileTestEnv env;
    MakeUnsavedProfile(env);
    CUserProfiles store(env.SaveDir());
    store.Init();
    store.SaveFailures().SetToldAtStart(true);
    ScopedWriteFault full(UnsavedFolderOf(env), ENOSPC);
    CScopedLogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.AddPlayer("Bren"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.Contains("Error: your progress could not be saved"));
    EXPECT_FALSE(store.SaveFailures().HasPending());
    EXPECT_EQ(store.SaveFailures().GetReportCount(), 1u);
    EXPECT_EQ(store.SaveFailures().GetLast().fault, SaveFault::DiskFull);
}

TEST(UnsavedProgress, ADatabaseThatCannotBeWrittenFromTheStartIsReadOrKeptInMemory)
{
    struct Case {
        const char* what;
        int error;
        enum { Profile, EmptyFile, NoFile } file;
        const char* reason; // "" where the database itself takes writes
        bool pilot_added;   // in memory, for this run
        SaveFault fault;    // the reason's kind, where there is one
    };
    const Case cases[] = {
        {"a read-only folder with a profile", EROFS, Case::Profile, "is read-only", false, SaveFault::ReadOnly},
        {"a read-only folder without one", EROFS, Case::NoFile, "cannot be created (Read-only file system)", true,
         SaveFault::ReadOnly},
        {"a full disk with a profile", ENOSPC, Case::Profile, "", false, SaveFault::Other},
        {"a full disk with an empty file", ENOSPC, Case::EmptyFile,
         "cannot be written (database or disk is full)", true, SaveFault::DiskFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProfileTestEnv env;
        fs::create_directories(env.DatabasePath().parent_path());
        if (c.file == Case::Profile)
            MakeUnsavedProfile(env);
        else if (c.file == Case::EmptyFile)
            std::ofstream(env.DatabasePath()).flush();
        const bool existed = fs::exists(env.DatabasePath());
        const std::string before = existed ? test_support::ReadFile(env.DatabasePath()) : "";

        ScopedWriteFault fault(UnsavedFolderOf(env), c.error);
        CUserProfiles store(env.SaveDir());
        testing::internal::CaptureStderr();
        store.Init();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.UnwritableReason(), c.reason);
        if (*c.reason != '\0') {
            EXPECT_EQ(store.UnwritableFault(), c.fault);
        }
        EXPECT_EQ(store.GetPlayerCount(), c.file == Case::Profile ? 1u : 0u);
        std::vector<HiScoresRow> hiscores;
        store.GetHiScores(hiscores, 5);
        EXPECT_EQ(hiscores.size(), 5u) << "a new database in memory is filled as one on disk";
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.AddPlayer("Bren"), c.pilot_added);
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(fs::exists(env.DatabasePath()), existed);
        if (existed) {
            EXPECT_EQ(test_support::ReadFile(env.DatabasePath()), before);
        }
    }
}

// Another program takes the file while the game runs: a save waits for it a
// while, then fails and says so; a read that cannot get at the file at all
// ends with the file's name and the way on.
TEST(UnsavedProgress, AProfileTakenByAnotherProgramWhileTheGameRunsIsNamed)
{
    CProfileTestEnv env;
    MakeUnsavedProfile(env);
    CUserProfiles store(env.SaveDir());
    store.Init();
    db::database holder(env.DatabasePath().string());

    holder.Execute("begin immediate"); // writing: others may still read
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.SetPlayerSuspendedGame(0, GameStateDesc()));
    testing::internal::GetCapturedStderr();
    const std::vector<SaveFailure> failures = store.SaveFailures().Take();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].fault, SaveFault::Locked);
    EXPECT_EQ(failures[0].reason, "database is locked");
    holder.Execute("commit");

    holder.Execute("begin exclusive"); // no reading either
    GameStateDesc game;
    try {
        store.GetPlayerSuspendedGame(0, game);
        ADD_FAILURE() << "the read went through";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the profile database '" + env.DatabasePath().string() +
                      "' is locked by another program (database is locked). Close the program that holds it "
                      "(another copy of the game or a database tool), then start the game again.");
    }
    holder.Execute("commit");
    EXPECT_TRUE(store.GetPlayerSuspendedGame(0, game));
    EXPECT_EQ(game.score, 1200) << "the stored game, untouched";
}

// A file whose name would retitle the terminal and forge a line of its own is
// named escaped on standard error and in the log, and as it is to the menu,
// whose fonts draw no control characters.
TEST(UnsavedProgress, AFileNamedToActOnATerminalIsToldEscaped)
{
    const std::string file = "/home/pilot/\x1b]0;owned\a\nError: forged \xff\\saves/profile.db";
    CSaveFailures failures("your progress");
    CScopedLogCapture log;
    testing::internal::CaptureStderr();
    failures.Report(file, "database or disk is full", SaveFault::DiskFull);
    const std::string line = "Error: your progress could not be saved in "
                             "'/home/pilot/\\x1b]0;owned\\a\\nError: forged \\xff\\\\saves/profile.db': "
                             "database or disk is full. To keep the next saves, free some disk space.";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + "\n");
    EXPECT_TRUE(log.Contains(line));
    const std::vector<SaveFailure> told = failures.Take();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, file);
}
