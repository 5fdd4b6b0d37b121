// Interruptible programs over fork, exec, process groups and sigaction;
// see interruptible_program.h.
#include "platform/interruptible_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/end_signals.h"
#include "platform/escaped_text.h"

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

// Catches SIGTERM, SIGINT and SIGHUP for its lifetime, unblocked on this
// thread, and ignores SIGPIPE, so that a child that ended before it read its
// input fails the write instead of ending the program. SIGCHLD is at its
// default: ignored (as whoever started the program may have left it), the
// child would be reaped unseen and the wait for it fail. The handlers and
// mask from before come back with its end. An end signal that whoever
// started the program ignored (nohup's SIGHUP, a background job's SIGINT)
// stays ignored: the program goes on without it, and so does its box.
class CEndSignalsCaught {
public:
    CEndSignalsCaught()
    {
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: the waits return to look at what happened.
        action.sa_flags = 0;
        for (int i = 0; i < kEndSignalCount; ++i)
            sigaction(kEndSignals[i], EndSignalIgnored(kEndSignals[i]) ? nullptr : &action, &_ends[i]);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &_pipe);
        struct sigaction by_default {};
        by_default.sa_handler = SIG_DFL;
        sigemptyset(&by_default.sa_mask);
        sigaction(SIGCHLD, &by_default, &_child);
        sigset_t ends;
        sigemptyset(&ends);
        for (const int number : kEndSignals)
            sigaddset(&ends, number);
        pthread_sigmask(SIG_UNBLOCK, &ends, &_mask);
    }
    ~CEndSignalsCaught()
    {
        pthread_sigmask(SIG_SETMASK, &_mask, nullptr);
        sigaction(SIGCHLD, &_child, nullptr);
        sigaction(SIGPIPE, &_pipe, nullptr);
        for (int i = kEndSignalCount - 1; i >= 0; --i)
            sigaction(kEndSignals[i], &_ends[i], nullptr);
    }
    CEndSignalsCaught(const CEndSignalsCaught&) = delete;
    CEndSignalsCaught& operator=(const CEndSignalsCaught&) = delete;

private:
    struct sigaction _ends[kEndSignalCount] {};
    struct sigaction _pipe {};
    struct sigaction _child {};
    sigset_t _mask{};
};

// A pipe whose ends close with it (or one at a time, earlier); neither end
// reaches a program started through exec.
class CPipe {
public:
    CPipe() { ok = pipe2(_fds, O_CLOEXEC) == 0; }
    ~CPipe()
    {
        CloseRead();
        CloseWrite();
    }
    CPipe(const CPipe&) = delete;
    CPipe& operator=(const CPipe&) = delete;

    int Read() const { return _fds[0]; }
    int Write() const { return _fds[1]; }
    void CloseRead() { Close(_fds[0]); }
    void CloseWrite() { Close(_fds[1]); }
    bool ok = false;

private:
    static void Close(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    int _fds[2] = {-1, -1};
};

// Closes every descriptor from `first` to `last`, both included.
void CloseDescriptors(unsigned first, unsigned last)
{
    if (first > last)
        return;
    if (close_range(first, last, 0) == 0)
        return;
    // Kernels before 5.9: one at a time, up to the process's limit (which
    // the kernel keeps far below INT_MAX), or a generous guess without one.
    struct rlimit limit {};
    const unsigned top = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur <= rlim_t(INT_MAX)
                             ? unsigned(limit.rlim_cur)
                             : 65536u;
    for (unsigned fd = first; fd <= last && fd < top; ++fd)
        close(int(fd));
}

// Runs in the child between fork and exec: only calls that are safe after a
// fork of a process with threads. The child tries `file` first when there is
// one, then argv[0]; an exec that fails sends its errno on `report`, whose
// end at exec tells the parent that it succeeded.
[[noreturn]] void ExecAsChild(const char* file, char* const argv[], pid_t parent, int input, int report)
{
    // The child and all it starts end by the default action of a signal,
    // never by a handler or an ignored signal copied from the program or
    // from whoever started it. A group of its own lets one kill reach them
    // all; in it, writing to the terminal from the background must not stop
    // them.
    for (int number = 1; number < NSIG; ++number) {
        if (number != SIGKILL && number != SIGSTOP)
            signal(number, SIG_DFL);
    }
    signal(SIGTTOU, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setpgid(0, 0);
    // The child ends with the program, however the program ends; a parent
    // that ended before this line was reached is seen by the new parent's id.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    // The input becomes descriptor 0 (and loses close-on-exec there); of
    // the rest, 1 and 2 stay, the report closes at exec, the others now.
    if (input == STDIN_FILENO ? fcntl(input, F_SETFD, 0) != 0 : dup2(input, STDIN_FILENO) < 0)
        _exit(127);
    CloseDescriptors(3, unsigned(report) - 1);
    CloseDescriptors(unsigned(report) + 1, UINT_MAX);
    if (file != nullptr)
        execv(file, argv);
    execv(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t sent = write(report, &error, sizeof error);
    _exit(127);
}

// Whether exec succeeded: the report pipe ends without a word. A signal that
// ends the child meanwhile ends the pipe too.
int ExecError(int report)
{
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return got == ssize_t(sizeof error) ? error : 0;
}

// Writes the input whole, unless the child ends first (EPIPE) or an end
// signal came.
void SendInput(int fd, std::string_view input)
{
    while (!input.empty() && g_end_signal == 0) {
        const ssize_t written = write(fd, input.data(), input.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        input.remove_prefix(size_t(written));
    }
}

} // namespace

ChildEnd RunInterruptibleProgram(const std::vector<std::string>& command, std::string_view input,
                                 const std::string& file)
{
    ChildEnd end;
    if (command.empty()) {
        end.error = "no program was named";
        return end;
    }
    // Everything the child needs is made before the fork.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    CPipe to_child, report;
    if (!to_child.ok || !report.ok) {
        end.error = std::string("no pipe: ") + std::strerror(errno);
        return end;
    }

    g_end_signal = 0;
    g_child_group = 0;
    const CEndSignalsCaught caught;
    // One that came before, which the event pump has not taken, ends the
    // call before the child starts.
    if (const int untaken = UntakenEndSignal(); untaken != 0) {
        end.signal = untaken;
        return end;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        end.error = std::string("no process: ") + std::strerror(errno);
        return end;
    }
    if (child == 0)
        ExecAsChild(file.empty() ? nullptr : file.c_str(), argv.data(), parent, to_child.Read(), report.Write());
    // The group exists before the handler may name it, whichever of the two
    // processes gets there first.
    setpgid(child, child);
    g_child_group = child;
    // A signal that came before the group was known.
    if (g_end_signal != 0)
        kill(-child, SIGKILL);
    to_child.CloseRead();
    report.CloseWrite();
    const int exec_error = ExecError(report.Read());
    if (exec_error == 0)
        SendInput(to_child.Write(), input);
    to_child.CloseWrite();

    // The child's end is looked at before it is collected: until then its
    // id, which names its group, can be no other process's, and what it
    // started that is still in the group (a box's helper drawing the box)
    // ends with it.
    siginfo_t ended {};
    while (waitid(P_PID, id_t(child), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    g_child_group = 0;
    end.signal = g_end_signal;
    if (exec_error != 0) {
        end.error = QuotedName(command.front()) + " cannot be run: " + std::strerror(exec_error);
        return end;
    }
    end.started = true;
    if (WIFEXITED(status))
        end.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status) && end.signal == 0)
        end.killed_by = WTERMSIG(status);
    return end;
}

} // namespace platform
