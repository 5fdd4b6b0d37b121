// Work run in a child process that SIGTERM and SIGINT end: the error box of a
// failed start closes on them, with whatever helper process it was shown
// from, and the program's own handlers are back afterwards.
#include "platform/interruptible_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A pipe whose ends close with it.
class InterruptibleChildPipe {
public:
    InterruptibleChildPipe() { ok = pipe(_fds) == 0; }
    ~InterruptibleChildPipe()
    {
        if (ok) {
            close(_fds[0]);
            close(_fds[1]);
        }
    }
    InterruptibleChildPipe(const InterruptibleChildPipe&) = delete;
    InterruptibleChildPipe& operator=(const InterruptibleChildPipe&) = delete;

    int Read() const { return _fds[0]; }
    int Write() const { return _fds[1]; }
    bool ok = false;

private:
    int _fds[2] = {-1, -1};
};

// Whether the process has ended: gone, or a zombie its new parent has not
// collected yet. A killed process may take a moment to die; a few seconds
// bound the wait.
bool InterruptibleChildEnded(pid_t pid)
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

volatile sig_atomic_t g_interruptible_child_program_saw = 0;

void InterruptibleChildProgramHandler(int)
{
    g_interruptible_child_program_saw = 1;
}

} // namespace

TEST(InterruptibleChild, TerminateOrInterruptEndsTheWorkAndAllItStartedOtherwiseItsEndReturns)
{
    // The work stands for a message box: it starts a helper process that
    // ignores the end signals (as the video library shows its box from a
    // copy of the program, with the program's handlers), says it is up,
    // then waits for the user to close it.
    struct Case {
        const char* name;
        int signal; // 0: the user closes the box
    };
    const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"closed by the user", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program's own handlers, as SDL installs them with its events.
        struct sigaction own {};
        own.sa_handler = InterruptibleChildProgramHandler;
        sigemptyset(&own.sa_mask);
        struct sigaction saved_term {}, saved_interrupt {};
        sigaction(SIGTERM, &own, &saved_term);
        sigaction(SIGINT, &own, &saved_interrupt);
        g_interruptible_child_program_saw = 0;

        InterruptibleChildPipe shown, closed;
        ASSERT_TRUE(shown.ok && closed.ok);
        pid_t box[2] = {0, 0}; // the box and its helper
        std::thread user([&] {
            if (read(shown.Read(), box, sizeof box) != sizeof box)
                return;
            if (c.signal != 0)
                kill(getpid(), c.signal);
            else if (write(closed.Write(), "x", 1) != 1)
                return;
        });
        const platform::ChildEnd end = platform::RunInterruptibleChild([&] {
            const pid_t helper = fork();
            if (helper == 0) {
                signal(SIGTERM, SIG_IGN);
                signal(SIGINT, SIG_IGN);
                for (;;)
                    pause();
            }
            const pid_t up[2] = {getpid(), helper};
            if (write(shown.Write(), up, sizeof up) != sizeof up)
                return;
            char answer = 0;
            if (read(closed.Read(), &answer, 1) == 1) {
                // The box's helper ends with the box.
                kill(helper, SIGKILL);
                waitpid(helper, nullptr, 0);
            }
        });
        user.join();

        EXPECT_TRUE(end.started);
        EXPECT_EQ(end.signal, c.signal);
        ASSERT_GT(box[0], 0);
        ASSERT_GT(box[1], 0);
        EXPECT_TRUE(InterruptibleChildEnded(box[0])) << "the box is gone";
        EXPECT_TRUE(InterruptibleChildEnded(box[1])) << "its helper is gone";
        EXPECT_EQ(g_interruptible_child_program_saw, 0) << "the signal closed the box and went no further";
        struct sigaction now_term {}, now_interrupt {};
        sigaction(SIGTERM, &saved_term, &now_term);
        sigaction(SIGINT, &saved_interrupt, &now_interrupt);
        EXPECT_EQ(now_term.sa_handler, &InterruptibleChildProgramHandler) << "the program's handler is back";
        EXPECT_EQ(now_interrupt.sa_handler, &InterruptibleChildProgramHandler);
    }
}
