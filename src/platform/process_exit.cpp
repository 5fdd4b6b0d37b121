// The teardown on exit(); see process_exit.h.
#include "platform/process_exit.h"

#include <atomic>
#include <cstdio>
#include <stdlib.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<void (*)()> g_teardown{nullptr};

// Lives on the thread that set the teardown; its end comes first in exit().
struct TeardownOnThisThread {
    ~TeardownOnThisThread()
    {
        if (void (*const teardown)() = g_teardown.exchange(nullptr))
            teardown();
    }
};

// Registered after the objects the teardown ends were made, so it runs
// before their destruction: reached with the teardown still set only when
// exit() came from another thread.
void EndWithoutTeardown(int status, void*)
{
    if (g_teardown.load() == nullptr)
        return;
    std::fflush(nullptr);
    _exit(status);
}

} // namespace

void SetExitTeardown(void (*teardown)())
{
    g_teardown.store(teardown);
    if (teardown == nullptr)
        return;
    thread_local TeardownOnThisThread on_this_thread;
    (void)on_this_thread;
    static const bool registered = on_exit(EndWithoutTeardown, nullptr) == 0;
    (void)registered;
}

} // namespace platform
