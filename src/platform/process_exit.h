// The program's teardown on a process end through exit() called anywhere
// (a library, a signal handler, the program's own fatal error) while the
// long-lived objects still live. Left to the C++ runtime, the objects made
// before the teardown was registered would be ended after everything made on
// first use later (the language keeper, the animation caches, the window's
// size table...), which their teardown still reaches.
//
// exit() ends the calling thread's objects of thread storage duration before
// any object of static storage duration and before the functions given to
// atexit; the teardown runs there, with everything it touches still alive.
#pragma once

namespace platform {

// `teardown` runs once when exit() is called on the thread that calls this,
// before static destruction begins; null takes it back (the program's own end
// ran it). exit() called on another thread while it is set cannot run it in
// time (static destruction runs on that thread while this one may still use
// the objects): the process then ends at once with the status given to
// exit(), without static destruction.
void SetExitTeardown(void (*teardown)());

} // namespace platform
