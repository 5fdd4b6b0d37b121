// The teardown on exit(): it runs before static destruction when exit() is
// called on the thread that set it, while an object made on first use after
// it is still alive; not at all once taken back, nor when exit() comes from
// another thread (which ends the process at once with its status).
#include "platform/process_exit.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Made on first use after the teardown was set, as the program's caches are.
struct LateObject {
    std::unique_ptr<int> value = std::make_unique<int>(42);
    bool alive = true;
    ~LateObject() { alive = false; }
};

LateObject& Late()
{
    static LateObject late;
    return late;
}

// Reads the late object as the program's teardown reads its caches (a
// destroyed one is a use after free under the sanitizers).
void Teardown()
{
    const LateObject& late = Late();
    std::fprintf(stderr, "teardown: %s %d\n", late.alive ? "alive" : "ended", late.alive ? *late.value : 0);
}

enum class ExitFrom { ThisThread, AnotherThread };

void EndProcess(bool taken_back, ExitFrom from, int status)
{
    platform::SetExitTeardown(Teardown);
    (void)Late();
    if (taken_back)
        platform::SetExitTeardown(nullptr);
    if (from == ExitFrom::ThisThread)
        std::exit(status);
    std::thread([status] { std::exit(status); }).join();
}

} // namespace

TEST(ProcessExit, TeardownRunsBeforeStaticDestructionOnlyWhereItCan)
{
    using testing::HasSubstr;
    using testing::Not;
    const struct {
        bool taken_back;
        ExitFrom from;
        int status;
        bool runs;
    } cases[] = {
        {false, ExitFrom::ThisThread, 3, true},
        {true, ExitFrom::ThisThread, 4, false},
        {false, ExitFrom::AnotherThread, 5, false},
        {true, ExitFrom::AnotherThread, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        if (c.runs) {
            EXPECT_EXIT(EndProcess(c.taken_back, c.from, c.status), testing::ExitedWithCode(c.status),
                        HasSubstr("teardown: alive 42"));
        } else {
            EXPECT_EXIT(EndProcess(c.taken_back, c.from, c.status), testing::ExitedWithCode(c.status),
                        Not(HasSubstr("teardown:")));
        }
    }
}
