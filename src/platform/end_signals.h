// The signals that ask the program to end: SIGTERM (a logout, kill), SIGINT
// (Ctrl+C in its terminal) and SIGHUP (its terminal closed). Each ends the
// game as a closed window does: the event pump hands it out as a quit, so a
// level in play is kept as the suspended game, and the settings and the
// log are written before the program ends with status 0.
#pragma once

#include <signal.h>

#include <chrono>

namespace platform {

inline constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
inline constexpr int kEndSignalCount = 3;

// Unblocks the three in the calling thread. A launcher may start the
// program with every signal blocked, and every thread inherits the mask:
// the program would never hear them, and a logout's SIGKILL would come
// instead. Call first in main, before any thread is made.
void UnblockEndSignals();

// How long an end signal may wait untaken before a further one ends the
// program at once.
inline constexpr std::chrono::milliseconds kEndSignalPatience{5000};

// From now until the process ends, each of the three that the program's
// starter left at the default action is caught and noted for the event pump
// (SDL, which installs its own handlers only where it finds the default,
// then leaves them alone); one the starter ignored (nohup's SIGHUP, a
// background job's SIGINT) stays ignored. Nothing puts the default back: one
// that comes while the program is already ending (after main returned:
// static objects, exit handlers, the sanitizers' last checks) is only noted,
// so a program that ends in order ends with status 0 however many come.
// But one that comes while an earlier one has waited untaken for `patience`
// ends the program at once, as its default action would: a program stuck
// outside its event pump (a hung disk under a read of its start or of a
// level's load) is ended by a second signal. Those the pump takes never
// count, and once the pump took one the program is ending in order: every
// later one is only noted, however long that end takes (a sanitizer build's
// end on a loaded machine takes seconds). Called once, by main, before any
// thread is made.
void NoteEndSignalsUntilExit(std::chrono::milliseconds patience = kEndSignalPatience);

// A function run just before one of them ends the program at once (see
// above), on whichever thread the signal reached: what the program must
// still leave behind, written with only calls that are safe in a signal
// handler. nullptr for none.
using LastWordsAtOnce = void (*)();
void SetLastWordsAtOnce(LastWordsAtOnce last_words);

// Whether one of them came since the last call; takes the note, and from a
// taken one on, the program counts as ending. Safe from any thread.
bool TakeEndSignal();

// The first of them that came since the last take, which is left noted;
// 0 when none did. Safe from any thread.
int UntakenEndSignal();

// Whether `number` is ignored in this process: whoever started the program
// left it so, and the program keeps that ignore.
bool EndSignalIgnored(int number);

// Ends the process as the default action of `number` (one that ends a
// program) does: the default is set back and the signal raised on the
// calling thread. Safe in a handler of that signal, where the signal is
// held until the handler returns.
void EndAsByDefault(int number);

} // namespace platform
