// The end signals noted for the event pump until the process ends: each one
// is only noted, but one that comes while an earlier one has waited untaken
// past the patience ends the process as its default action would; one the
// process's starter ignored stays ignored. Each case runs in a process of
// its own, as nothing puts the settings back.
#include "platform/end_signals.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/interruptible_program.h"

namespace {

// Sends `number` to the calling thread: its handler has run when this
// returns.
void Send(int number)
{
    raise(number);
}

} // namespace

TEST(EndSignals, OneUntakenPastThePatienceLetsTheNextEndTheProcessAsItsDefaultWould)
{
    using namespace std::chrono_literals;
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        int ignored;                    // left ignored by the starter, else 0
        std::chrono::milliseconds patience;
        std::vector<int> sent;          // in order, the pause between each two
        std::chrono::milliseconds pause;
        bool taken_between;             // the pump takes the note after the first
        int killed_by;                  // 0: the process lives on
        int untaken;                    // then: the one left noted
    } cases[] = {
        {"a second within the patience", 0, 60s, {SIGTERM, SIGINT}, 0ms, false, 0, SIGTERM},
        {"a flood within the patience", 0, 60s, std::vector<int>(200, SIGHUP), 0ms, false, 0, SIGHUP},
        {"a second past the patience", 0, 20ms, {SIGTERM, SIGHUP}, 60ms, false, SIGHUP, 0},
        {"a second past the patience, Ctrl+C", 0, 20ms, {SIGHUP, SIGINT}, 60ms, false, SIGINT, 0},
        {"a second past the patience after the first was taken", 0, 20ms, {SIGTERM, SIGTERM}, 60ms, true, 0,
         SIGTERM},
        {"a flood past the patience after the first was taken: the program is ending", 0, 20ms,
         {SIGTERM, SIGTERM, SIGHUP, SIGTERM}, 60ms, true, 0, SIGTERM},
        {"an ignored one past the patience", SIGHUP, 20ms, {SIGHUP, SIGHUP}, 60ms, false, 0, 0},
        {"one past the patience after an ignored one", SIGINT, 20ms, {SIGTERM, SIGINT, SIGTERM}, 60ms, false,
         SIGTERM, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = [&c] {
            // As a terminal's shell leaves them, but for the starter's ignore.
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                signal(number, number == c.ignored ? SIG_IGN : SIG_DFL);
            platform::NoteEndSignalsUntilExit(c.patience);
            for (size_t i = 0; i < c.sent.size(); ++i) {
                if (i > 0)
                    std::this_thread::sleep_for(c.pause);
                Send(c.sent[i]);
                if (i == 0 && c.taken_between && !platform::TakeEndSignal())
                    std::exit(100);
            }
            std::exit(platform::UntakenEndSignal());
        };
        if (c.killed_by != 0) {
            EXPECT_EXIT(run(), testing::KilledBySignal(c.killed_by), "");
        } else {
            EXPECT_EXIT(run(), testing::ExitedWithCode(c.untaken), "");
        }
    }
    GTEST_FLAG_SET(death_test_style, style);
}

// A start that fails after an end signal came (the pump never took it) is
// not left waiting on its box: the box's program is not even started.
TEST(EndSignals, OneUntakenEndsTheWaitForAProgramBeforeItStarts)
{
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        EXPECT_EXIT(
            {
                for (const int end : {SIGTERM, SIGINT, SIGHUP})
                    signal(end, SIG_DFL);
                platform::NoteEndSignalsUntilExit();
                Send(number);
                const platform::ChildEnd end = platform::RunInterruptibleProgram({"/bin/sh", "-c", "exit 7"}, "");
                std::exit(!end.started && end.error.empty() && end.status == -1 ? end.signal : 100);
            },
            testing::ExitedWithCode(number), "");
    }
    GTEST_FLAG_SET(death_test_style, style);
}
