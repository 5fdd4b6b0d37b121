// The signals that ask the program to end: SIGTERM (a logout, kill), SIGINT
// (Ctrl+C in its terminal) and SIGHUP (its terminal closed). Each ends the
// game as a closed window does: the event pump hands it out as a quit, so a
// level in play is kept as the suspended game, and the settings and the
// log are written before the program ends with status 0.
#pragma once

#include <signal.h>

namespace platform {

// Unblocks the three in the calling thread. A launcher may start the
// program with every signal blocked, and every thread inherits the mask:
// the program would never hear them, and a logout's SIGKILL would come
// instead. Call first in main, before any thread is made.
void UnblockEndSignals();

// While it lives, each of the three that the program's starter left at the
// default action is caught and noted for the event pump (SDL, which installs
// its own handlers only where it finds the default, then leaves them alone);
// one the starter ignored (nohup's SIGHUP, a background job's SIGINT) stays
// ignored. The actions from before come back at its end.
class CEndSignalsToQuit {
public:
    CEndSignalsToQuit();
    ~CEndSignalsToQuit();
    CEndSignalsToQuit(const CEndSignalsToQuit&) = delete;
    CEndSignalsToQuit& operator=(const CEndSignalsToQuit&) = delete;

    // SIGTERM, SIGINT and SIGHUP.
    static constexpr int kCount = 3;

private:
    struct sigaction _before[kCount] {};
};

// Whether one of them came since the last call; takes the note. Safe from
// any thread.
bool TakeEndSignal();

} // namespace platform
