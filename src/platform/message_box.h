// A blocking error box for conditions the program cannot go on from (a
// description file missing or broken). Written to standard error, and shown
// through SDL when the session has a display.
#pragma once

#include <string>

namespace platform {

// The flag on the command line that makes the program show a box and
// nothing else (ShowErrorBoxFromInput).
inline constexpr const char* kErrorBoxFlag = "--error-box";

// Called by a program whose entry point answers kErrorBoxFlag: only such a
// program is started anew to show a box. Others (test programs, tools) write
// the text to standard error alone.
void EnableErrorBoxProcess();

// Writes the text to standard error, then shows it with the caption and one
// OK button, without an owner window, and returns when the user has closed
// it, or when SIGTERM, SIGINT or SIGHUP came meanwhile (at once when there
// is no display, or when one came before and the event pump has not taken
// it: a start that failed after it is not left waiting for the player).
// One that the program's starter ignored stays ignored. The box is shown by this program started anew with
// kErrorBoxFlag (from the running program, even when its file was replaced
// meanwhile), which ends with this process, as does whatever it started.
// When the box could not be shown, or ended otherwise than by the user or
// those signals (another program closed it), standard error says why, and
// so does the line returned for the log; "" otherwise.
std::string ShowErrorBox(const std::string& caption, const std::string& text);

// The box's own process: reads a message (EncodeBoxMessage) from standard
// input, shows its text in lines that fit a small screen and returns 0 once
// it is closed. Input that is refused, or a box that cannot be shown, is
// told on standard error and returns 2 or 1; a box whose window another
// program destroyed, or whose display connection was cut or went away,
// ends quietly with a status of its own, which ShowErrorBox tells. The
// program's own SIGTERM and SIGINT, and the end of the program that started
// it, close the box with every process it was shown from: the process dies
// of the signal, as any program does, and signals no process group, so
// that a box started by hand stays in its caller's group (where a
// terminal's Ctrl+C reaches it) and nothing of its caller's ends with it.
int ShowErrorBoxFromInput();

// True when a message box can be shown on a screen: a display server is named
// in the environment and SDL's video driver is not a headless one.
bool HasDisplay();

// True when SDL, left to choose its video driver (SDL_VIDEODRIVER unset), can
// reach no display server and falls back to a headless driver (offscreen or
// dummy): a window would then be drawn where nobody can see it.
bool VideoFellBackToHeadless();

} // namespace platform
