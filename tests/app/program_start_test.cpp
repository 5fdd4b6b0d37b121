// The program's start: the command line, the single-instance lock, the
// start-up keys and the playfield bounds.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/content_check.h"
#include "app/instance_guard.h"
#include "app/program_start.h"
#include "app/startup_globals.h"
#include "support/log_capture.h"
#include "engine/startup_options.h"
#include "support/test_support.h"

TEST(CommandLine, TakesWholeNumbersInRangeAndStopsAtTheFirstBadOne)
{
    struct Case {
        std::vector<std::string> args;
        StartPosition expected;
        bool logged;
    };
    constexpr int N = kStartNotGiven;
    const Case cases[] = {
        {{"2", "1", "500"}, {2, 1, 500}, false},
        {{"2"}, {2, 0, N}, false},
        {{}, {N, 0, N}, false},
        {{"0", "0", "0", "extra"}, {0, 0, 0}, false},
        {{"3", "1", "5"}, {N, 0, N}, true},  // no episode 3 of three
        {{"-1", "1", "5"}, {N, 0, N}, true},
        {{"1", "-2", "5"}, {1, 0, N}, true}, // the level and all after it keep their values
        {{"1", "2", "-5"}, {1, 2, N}, true},
        {{"1", "2", "99999999999"}, {1, 2, N}, true},
        {{"1", "x", "5"}, {1, 0, N}, true},
        {{"1x", "2", "5"}, {N, 0, N}, true},
        {{"1", "", "5"}, {1, 0, N}, true},
        {{"+1", "2"}, {N, 0, N}, true},
        {{" 1"}, {N, 0, N}, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "'" + arg + "' ";
        SCOPED_TRACE(shown);
        CScopedLogCapture log;
        StartPosition position{N, 0, N};
        ParseStartPosition(c.args, 3, position);
        EXPECT_EQ(position.episode, c.expected.episode);
        EXPECT_EQ(position.level, c.expected.level);
        EXPECT_EQ(position.tick, c.expected.tick);
        EXPECT_EQ(log.CountAt(LOG_ERROR), c.logged ? 1u : 0u);
    }
}

TEST(InstanceGuard, RefusesASecondStartWhileTheFirstRunsAndNotAfterItDied)
{
    test_support::TempDir folder;
    const std::string path = folder.Path().string() + "/";
    {
        CInstanceGuard first;
        ASSERT_TRUE(first.Acquire(path));
        struct stat info {};
        ASSERT_EQ(::stat((path + CInstanceGuard::kLockFile).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        CScopedLogCapture log;
        CInstanceGuard second;
        EXPECT_FALSE(second.Acquire(path));
        EXPECT_EQ(log.CountAt(LOG_ERROR), 0u) << "the log belongs to the first copy";
    }
    // A first instance killed while holding the lock leaves nothing that blocks.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::CFileLock lock;
        const char done = lock.TryLock(path + CInstanceGuard::kLockFile) == platform::CFileLock::Result::Locked;
        (void)!::write(ready[1], &done, 1);
        ::pause();
        ::_exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_TRUE(locked);
    CInstanceGuard while_alive;
    EXPECT_FALSE(while_alive.Acquire(path));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    CInstanceGuard after;
    EXPECT_TRUE(after.Acquire(path));
}

TEST(ProgramStart, PlayfieldMiddleIsTakenInIntegers)
{
    struct Case {
        int left, right, middle;
    };
    const Case cases[] = {
        {100, 501, 300}, {0, 0, 0}, {650, 0, 325}, {0, -3, -1}, {INT_MIN, INT_MAX, -1}, {INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayfieldCenter(c.left, c.right), c.middle) << c.left << " " << c.right;
}

TEST(ProgramStart, StartupKeysComeFromTheSaveFoldersCopyFirstAndBoundsFromTheGameScreen)
{
    test_support::TempDir content;
    std::filesystem::copy(test_support::Fixture("app"), content.Path(), std::filesystem::copy_options::recursive);
    test_support::ScopedWorkingDir in_content(content.Path());
    test_support::TempDir save;
    const std::string user_copy = (save.Path() / "Config.xml").string();

    ReadStartupKeys(user_copy); // none there yet: the shipped file
    EXPECT_FALSE(g_AutoRefreshRate);
    EXPECT_TRUE(g_ShowPoly);
    EXPECT_EQ(g_PublisherProgram, "publish.sh");

    std::ofstream(user_copy) << "<Config><Options show_poly=\"0\"/></Config>";
    ReadStartupKeys(user_copy);
    EXPECT_TRUE(g_AutoRefreshRate) << "a key missing from the file takes its default";
    EXPECT_FALSE(g_ShowPoly);
    EXPECT_EQ(g_PublisherProgram, "");

    ReadPlayfieldBounds();
    EXPECT_EQ(g_PlayfieldLeft, 100);
    EXPECT_EQ(g_PlayfieldRight, 501);
    EXPECT_EQ(g_PlayfieldCenter, 300);
    std::filesystem::remove(content.Path() / "Settings" / "GameScreenPanel.xml");
    EXPECT_THROW(ReadPlayfieldBounds(), std::runtime_error);
    g_AutoRefreshRate = true;
    g_ShowPoly = false;
}

TEST(ProgramStart, ShippedContentPassesTheDescriptionCheckAndABrokenLevelDoesNot)
{
    {
        test_support::ScopedWorkingDir shipped(test_support::ShippedData(""));
        CScopedLogCapture log;
        EXPECT_EQ(CheckDescriptionFiles(), "");
        EXPECT_EQ(log.CountAt(LOG_ERROR), 0u);
    }
    // A level file is found through the episode list; one that ends early fails.
    test_support::TempDir content;
    std::filesystem::copy(test_support::ShippedData(""), content.Path(),
                          std::filesystem::copy_options::recursive);
    std::ofstream(content.Path() / "Levels" / "Episode_0" / "Level_2.xml") << "<Level>\n<Troops>\n";
    test_support::ScopedWorkingDir changed(content.Path());
    EXPECT_EQ(CheckDescriptionFiles(),
              "Error: failed to parse xml file: 'Levels/Episode_0/Level_2.xml' (line 2, column 9: Start-end tags "
              "mismatch)");
}
