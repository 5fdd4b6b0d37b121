// Work that waits on the user (the error box of a failed start) run as a
// program of its own, so that SIGTERM and SIGINT end it: a box shown in the
// program's own process waits on its own, in a loop that a signal handler
// of the video library (or of the box's own helper process) keeps going.
// Started through exec, the child shares nothing with the program: none of
// its descriptors (the single-instance lock, the log, the database, the
// display connection), none of its libraries' state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ChildEnd {
    bool started = false; // the program ran (exec succeeded)
    int signal = 0;       // SIGTERM or SIGINT when one ended it early, else 0
    int status = -1;      // its exit status when it ended by itself, else -1
    int killed_by = 0;    // the signal that ended it otherwise, else 0
    std::string error;    // why it did not start
};

// Runs `command` (the program's path, then its arguments) with `input` on
// its standard input (a pipe that closes after it) and waits until it ends.
// The child keeps standard output and error and no other descriptor of this
// process, leads a process group of its own, and is killed when the thread
// that called this ends (PR_SET_PDEATHSIG), a SIGKILL of the program
// included. A SIGTERM or SIGINT that reaches this process meanwhile ends the
// child and every process it started (the whole group) at once, and the call
// returns with that signal; it is not passed on. The handlers and signal
// mask in force before are back when the call returns. `input` should fit a
// pipe's buffer (64 KiB): a child that reads none of it would hold the call.
ChildEnd RunInterruptibleProgram(const std::vector<std::string>& command, std::string_view input);

} // namespace platform
