// Work that waits on the user (the error box of a failed start) run as a
// program of its own, so that SIGTERM, SIGINT and SIGHUP end it: a box
// shown in the program's own process waits on its own, in a loop that a
// signal handler of the video library (or of the box's own helper process)
// keeps going.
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
    int signal = 0;       // SIGTERM, SIGINT or SIGHUP when one ended it early, else 0
    int status = -1;      // its exit status when it ended by itself, else -1
    int killed_by = 0;    // the signal that ended it otherwise, else 0
    std::string error;    // why it did not start
};

// Runs `command` (the program's path, then its arguments) with `input` on
// its standard input (a pipe that closes after it) and waits until it ends.
// With `file` given, that file is started (say "/proc/self/exe", which is the
// running program even when its file was replaced meanwhile) and the path of
// `command` only when it cannot be; the path is argv[0] and the name that
// messages give either way.
// The child keeps standard output and error and no other descriptor of this
// process, starts with every signal at its default action and none blocked
// (whatever this process inherited: SIGCHLD ignored, say), leads a process
// group of its own, and is killed when the thread that called this ends
// (PR_SET_PDEATHSIG), a SIGKILL of the program included. However the child
// ends, whatever it started that is still in its group is killed with it.
// A SIGTERM, SIGINT or SIGHUP that reaches this process meanwhile ends the
// child and every process it started (the whole group) at once, and the
// call returns with that signal; it is not passed on. One that came before
// the call and that the event pump has not taken (end_signals.h) ends the
// call before the child is started. One that this process ignores (as
// whoever started it left it: nohup's SIGHUP, a background job's SIGINT)
// stays ignored. SIGCHLD is at its default
// for the call's length, so that its end is seen even where the program was
// started with it ignored. The handlers and signal mask in force before are
// back when the call returns. `input` should fit a pipe's buffer (64 KiB): a
// child that reads none of it would hold the call.
ChildEnd RunInterruptibleProgram(const std::vector<std::string>& command, std::string_view input,
                                 const std::string& file = "");

} // namespace platform
