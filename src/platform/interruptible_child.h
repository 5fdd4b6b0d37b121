// Work that waits on the user (the error box of a failed start) run in a
// child process, so that SIGTERM and SIGINT end it: a box shown in the
// program's own process waits on its own, in a loop that a signal handler
// of the video library (or of the box's own helper process) keeps going.
#pragma once

#include <functional>

namespace platform {

struct ChildEnd {
    bool started = false; // a child process ran the work
    int signal = 0;       // SIGTERM or SIGINT when one ended it early, else 0
};

// Runs `work` in a child process that leads a process group of its own and
// waits until it is done. A SIGTERM or SIGINT that reaches this process
// meanwhile ends the child and every process it started (the whole group)
// at once, and the call returns with that signal; it is not passed on. The
// handlers and signal mask in force before are back when the call returns.
// Without a child (fork failed), nothing runs and `started` is false.
ChildEnd RunInterruptibleChild(const std::function<void()>& work);

} // namespace platform
