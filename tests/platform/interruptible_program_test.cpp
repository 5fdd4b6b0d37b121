// Programs run interruptibly: the error box of a failed start
// is shown by a copy of the program started through exec, which must get
// its message and nothing else of the program (no descriptor, no lock),
// close with whatever helper it was shown from on SIGTERM, SIGINT and
// SIGHUP, and end with the program however the program ends.
#include "platform/interruptible_program.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Whether the process has ended: gone, or a zombie its new parent has not
// collected yet. A killed process may take a moment to die; a few seconds
// bound the wait.
bool InterruptibleProgramEnded(pid_t pid)
{
    for (int tries = 0; tries < 500; ++tries) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        if (!std::getline(stat, text))
            return true;
        const size_t name_end = text.rfind(')');
        if (name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'Z')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The whole-line numbers a child wrote to `path` once it was up (written
// aside and renamed, so a file that is there is whole); empty when none
// came within a few seconds.
std::vector<pid_t> InterruptibleProgramPids(const fs::path& path)
{
    for (int tries = 0; tries < 1000; ++tries) {
        std::ifstream file(path);
        std::vector<pid_t> pids;
        for (long pid = 0; file >> pid;)
            pids.push_back(pid_t(pid));
        if (!pids.empty())
            return pids;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// A shell script that stands for the box: it keeps what came on its input,
// starts a helper that ignores the end signals (as the video library shows
// its box from a copy of the process, with the process's handlers), tells
// both ids and waits for the user, who never comes. Its output goes nowhere,
// so that no reader of the program's output waits for its end.
const char* const kInterruptibleProgramBox = R"(exec >/dev/null 2>&1
cat >"$1/input"
(trap '' TERM INT; exec sleep 60) &
echo "$$ $!" >"$1/up.tmp" && mv "$1/up.tmp" "$1/up"
exec sleep 60)";

volatile sig_atomic_t g_interruptible_program_saw = 0;

void InterruptibleProgramHandler(int)
{
    g_interruptible_program_saw = 1;
}

} // namespace

// SIGTERM, SIGINT and SIGHUP end the box at once, but one that whoever
// started the program ignored (nohup's SIGHUP, a background job's SIGINT)
// stays ignored: only the one after it ends the box.
TEST(InterruptibleProgram, AnEndSignalEndsTheChildAndAllItStartedWhichGotItsInputWhole)
{
    const struct {
        const char* what;
        std::vector<int> sent;
        int ignored; // by whoever started the program, else 0
        int ends_it;
    } cases[] = {
        {"SIGTERM", {SIGTERM}, 0, SIGTERM},
        {"SIGINT", {SIGINT}, 0, SIGINT},
        {"SIGHUP", {SIGHUP}, 0, SIGHUP},
        {"SIGHUP ignored, then SIGTERM", {SIGHUP, SIGTERM}, SIGHUP, SIGTERM},
        {"SIGINT ignored, then SIGHUP", {SIGINT, SIGHUP}, SIGINT, SIGHUP},
        {"SIGTERM ignored, then SIGINT", {SIGTERM, SIGINT}, SIGTERM, SIGINT},
    };
    const int ends[] = {SIGTERM, SIGINT, SIGHUP};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::TempDir folder;
        // The program's own handlers, as it installs them at its start.
        struct sigaction own {}, ignore {};
        own.sa_handler = InterruptibleProgramHandler;
        sigemptyset(&own.sa_mask);
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        std::map<int, struct sigaction> saved;
        for (const int number : ends)
            sigaction(number, number == c.ignored ? &ignore : &own, &saved[number]);
        g_interruptible_program_saw = 0;

        std::vector<pid_t> up;
        std::string standard_input;
        std::thread user([&] {
            up = InterruptibleProgramPids(folder.Path() / "up");
            if (up.size() == 2) {
                std::error_code error;
                standard_input = fs::read_symlink("/proc/" + std::to_string(up[0]) + "/fd/0", error).string();
            }
            // Apart, so that the one ignored would be the first taken.
            for (size_t i = 0; i < c.sent.size(); ++i) {
                if (i > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                kill(getpid(), c.sent[i]);
            }
        });
        const std::string message(5000, 'm');
        const platform::ChildEnd end = platform::RunInterruptibleProgram(
            {"/bin/sh", "-c", kInterruptibleProgramBox, "box", folder.Path().string()}, message);
        user.join();

        EXPECT_TRUE(end.started) << end.error;
        EXPECT_EQ(end.signal, c.ends_it);
        ASSERT_EQ(up.size(), 2u) << "the box never came up";
        EXPECT_EQ(test_support::ReadFile(folder.Path() / "input"), message) << "the input, whole";
        EXPECT_EQ(standard_input.rfind("pipe:", 0), 0u) << standard_input;
        EXPECT_TRUE(InterruptibleProgramEnded(up[0])) << "the box is gone";
        EXPECT_TRUE(InterruptibleProgramEnded(up[1])) << "its helper is gone";
        EXPECT_EQ(g_interruptible_program_saw, 0) << "the signal closed the box and went no further";
        for (const int number : ends) {
            struct sigaction now {};
            sigaction(number, &saved[number], &now);
            EXPECT_EQ(now.sa_handler, number == c.ignored ? SIG_IGN : &InterruptibleProgramHandler)
                << "the program's setting of " << number << " is back";
        }
    }
}

TEST(InterruptibleProgram, TheChildHoldsNoDescriptorOfTheProgramButItsInputAndOutput)
{
    // What the program holds open (a lock, the log) without close-on-exec;
    // the capture of standard output holds a file and a copy of the
    // terminal's descriptor too.
    const int held = open("/dev/null", O_RDONLY);
    ASSERT_GE(held, 3);
    testing::internal::CaptureStdout();
    const platform::ChildEnd end = platform::RunInterruptibleProgram({"/bin/ls", "-l", "/proc/self/fd/"}, "message");
    const std::string listing = testing::internal::GetCapturedStdout();
    close(held);
    EXPECT_EQ(end.status, 0) << end.error;

    // "lr-x------ 1 user user 64 Dec 14 23:39 0 -> pipe:[212238]", less the
    // folder ls reads the list from.
    std::map<int, std::string> descriptors;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t arrow = line.find(" -> ");
        if (arrow == std::string::npos)
            continue;
        const std::string target = line.substr(arrow + 4);
        if (target.starts_with("/proc/") && target.ends_with("/fd"))
            continue;
        const size_t number = line.rfind(' ', arrow - 1) + 1;
        descriptors[std::atoi(line.c_str() + number)] = target;
    }
    ASSERT_EQ(descriptors.size(), 3u) << listing;
    EXPECT_EQ(descriptors.count(0) + descriptors.count(1) + descriptors.count(2), 3u) << listing;
    EXPECT_TRUE(descriptors[0].starts_with("pipe:")) << "its input: " << descriptors[0];
}

TEST(InterruptibleProgram, HowTheChildEndedIsReported)
{
    struct Case {
        const char* name;
        std::vector<std::string> command;
        bool started;
        int status, killed_by;
    };
    const Case cases[] = {
        {"closed by the user", {"/bin/sh", "-c", "cat >/dev/null"}, true, 0, 0},
        {"failed", {"/bin/sh", "-c", "exit 3"}, true, 3, 0},
        {"killed from outside", {"/bin/sh", "-c", "kill -KILL $$"}, true, -1, SIGKILL},
        {"not there", {"/nonexistent/vantrel", "--error-box"}, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ChildEnd end = platform::RunInterruptibleProgram(c.command, "message");
        EXPECT_EQ(end.started, c.started);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.status, c.status);
        EXPECT_EQ(end.killed_by, c.killed_by);
        if (!c.started) {
            EXPECT_NE(end.error.find("'/nonexistent/vantrel' cannot be run"), std::string::npos) << end.error;
        }
    }
}

TEST(InterruptibleProgram, TheChildEndsWhenTheProgramIsKilled)
{
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program in the middle is the death test's own process: it starts
    // the child, then kills itself with SIGKILL (no handler, no teardown)
    // once the child is up. The folder is named after the test's process.
    const auto folder = [](pid_t test) {
        return fs::temp_directory_path() / ("vantrel_child_of_killed_" + std::to_string(test));
    };
    const fs::path here = folder(getpid());
    fs::remove_all(here);
    fs::create_directories(here);
    EXPECT_EXIT(
        {
            const fs::path there = folder(getppid());
            std::thread killer([&] {
                InterruptibleProgramPids(there / "up");
                kill(getpid(), SIGKILL);
            });
            platform::RunInterruptibleProgram({"/bin/sh", "-c", kInterruptibleProgramBox, "box", there.string()}, "");
            killer.join();
            std::exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    const std::vector<pid_t> up = InterruptibleProgramPids(here / "up");
    ASSERT_EQ(up.size(), 2u) << "the box never came up";
    EXPECT_TRUE(InterruptibleProgramEnded(up[0])) << "the box outlived its program";
    // The helper is no child of the program; the box's own end takes it
    // along in the program itself (message_box.cpp), not in this script.
    kill(up[1], SIGKILL);
    kill(up[0], SIGKILL); // when it did outlive it
    fs::remove_all(here);
    GTEST_FLAG_SET(death_test_style, style);
}

// Whoever started the program may have left SIGCHLD ignored (the kernel then
// reaps children unseen) and other signals ignored or blocked: the wait still
// sees how the child ended, and the child starts with none of it.
TEST(InterruptibleProgram, InheritedSignalSettingsReachNeitherTheWaitNorTheChild)
{
    struct sigaction ignore {}, saved_child {}, saved_user {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGCHLD, &ignore, &saved_child);
    sigaction(SIGUSR1, &ignore, &saved_user);
    sigset_t hang_up, saved_mask;
    sigemptyset(&hang_up);
    sigaddset(&hang_up, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &hang_up, &saved_mask);

    const platform::ChildEnd failed = platform::RunInterruptibleProgram({"/bin/sh", "-c", "exit 3"}, "message");
    testing::internal::CaptureStdout();
    const platform::ChildEnd listed =
        platform::RunInterruptibleProgram({"/bin/grep", "-E", "^Sig(Blk|Ign):", "/proc/self/status"}, "");
    const std::string settings = testing::internal::GetCapturedStdout();
    struct sigaction now_child {};
    sigaction(SIGCHLD, &saved_child, &now_child);
    sigaction(SIGUSR1, &saved_user, nullptr);
    pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);

    EXPECT_EQ(failed.status, 3) << failed.error;
    EXPECT_EQ(listed.status, 0) << listed.error;
    // Nothing blocked; ignored only SIGTTOU (bit 21), which a child in a
    // group of its own needs to write to a terminal.
    EXPECT_EQ(settings, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000200000\n");
    EXPECT_EQ(now_child.sa_handler, SIG_IGN) << "the program's own setting is back";
}

// However the child ends, by itself or killed from outside, what it started
// in its group ends with it: a box's helper never outlives the box.
TEST(InterruptibleProgram, WhatTheChildStartedEndsWithTheChild)
{
    const struct {
        const char* name;
        const char* end;
        int status, killed_by;
    } cases[] = {
        {"ended by itself", "exit 0", 0, 0},
        {"killed from outside", "kill -KILL $$", -1, SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::TempDir folder;
        const std::string script = std::string(R"(exec >/dev/null 2>&1
(trap '' TERM INT; exec sleep 60) &
echo "$$ $!" >"$1/up.tmp" && mv "$1/up.tmp" "$1/up"
)") + c.end;
        const platform::ChildEnd end =
            platform::RunInterruptibleProgram({"/bin/sh", "-c", script, "box", folder.Path().string()}, "");
        EXPECT_EQ(end.status, c.status) << end.error;
        EXPECT_EQ(end.killed_by, c.killed_by);
        const std::vector<pid_t> up = InterruptibleProgramPids(folder.Path() / "up");
        ASSERT_EQ(up.size(), 2u) << "the box never came up";
        EXPECT_TRUE(InterruptibleProgramEnded(up[1])) << "its helper is gone";
        kill(up[1], SIGKILL); // when it did outlive it
    }
}

// The file started may differ from the name the program goes by (the
// running program's own file, which may have been replaced since): the
// name is argv[0] and what a failure names; it is started itself only when
// the file cannot be.
TEST(InterruptibleProgram, TheFileGivenIsStartedUnderTheNameAndTheNameWhenItCannotBe)
{
    const struct {
        const char* name;
        std::string path, file;
        bool started;
        std::string said;
        std::string error; // when it is not started
    } cases[] = {
        {"the file", "/nonexistent/vantrel", "/bin/sh", true, "/nonexistent/vantrel\n", ""},
        {"the name, the file gone", "/bin/sh", "/nonexistent/file", true, "/bin/sh\n", ""},
        {"neither", "/nonexistent/vantrel", "/nonexistent/file", false, "",
         "'/nonexistent/vantrel' cannot be run: No such file or directory"},
        {"neither, the name forging a line and turning the text around",
         "/nonexistent/v\nError: forged\x1b[2J\xe2\x80\xae \\x1b", "/nonexistent/file", false, "",
         "'/nonexistent/v\\nError: forged\\x1b[2J\\u202e \\\\x1b' cannot be run: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        const platform::ChildEnd end = platform::RunInterruptibleProgram({c.path, "-c", "echo \"$0\""}, "", c.file);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
        EXPECT_EQ(end.started, c.started);
        EXPECT_EQ(end.error, c.error);
    }
}
