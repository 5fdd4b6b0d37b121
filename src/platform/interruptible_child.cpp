// Interruptible child processes over fork, process groups and sigaction;
// see interruptible_child.h.
#include "platform/interruptible_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Shared with the signal handler: the child's process group while it runs,
// and the first end signal that came.
volatile sig_atomic_t g_child_group = 0;
volatile sig_atomic_t g_end_signal = 0;

void OnEndSignal(int signal)
{
    const int saved_errno = errno;
    if (g_end_signal == 0)
        g_end_signal = signal;
    const pid_t group = g_child_group;
    // Nothing in the group has anything to save: a box is only shown.
    if (group > 0)
        kill(-group, SIGKILL);
    errno = saved_errno;
}

// Catches SIGTERM and SIGINT for its lifetime, unblocked on this thread; the
// handlers and mask from before come back with its end.
class CEndSignalsCaught {
public:
    CEndSignalsCaught()
    {
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: the wait returns to look at what happened.
        action.sa_flags = 0;
        sigaction(SIGTERM, &action, &_term);
        sigaction(SIGINT, &action, &_interrupt);
        sigset_t ends;
        sigemptyset(&ends);
        sigaddset(&ends, SIGTERM);
        sigaddset(&ends, SIGINT);
        pthread_sigmask(SIG_UNBLOCK, &ends, &_mask);
    }
    ~CEndSignalsCaught()
    {
        pthread_sigmask(SIG_SETMASK, &_mask, nullptr);
        sigaction(SIGINT, &_interrupt, nullptr);
        sigaction(SIGTERM, &_term, nullptr);
    }
    CEndSignalsCaught(const CEndSignalsCaught&) = delete;
    CEndSignalsCaught& operator=(const CEndSignalsCaught&) = delete;

private:
    struct sigaction _term {};
    struct sigaction _interrupt {};
    sigset_t _mask{};
};

[[noreturn]] void RunAsChild(const std::function<void()>& work)
{
    // The child and all it starts end by the default action of a signal,
    // never by a handler copied from the program. A group of its own lets
    // one kill reach them all; in it, writing to the terminal from the
    // background must not stop them.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGTTOU, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setpgid(0, 0);
    work();
    // Nothing of the program's own is torn down in the copy.
    _exit(0);
}

} // namespace

ChildEnd RunInterruptibleChild(const std::function<void()>& work)
{
    g_end_signal = 0;
    g_child_group = 0;
    const CEndSignalsCaught caught;
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0)
        RunAsChild(work);
    // The group exists before the handler may name it, whichever of the two
    // processes gets there first.
    setpgid(child, child);
    g_child_group = child;
    // A signal that came before the group was known.
    if (g_end_signal != 0)
        kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    g_child_group = 0;
    return {true, g_end_signal};
}

} // namespace platform
