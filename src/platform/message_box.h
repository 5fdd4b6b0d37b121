// A blocking error box for conditions the program cannot go on from (a
// description file missing or broken). Written to standard error, and shown
// through SDL when the session has a display.
#pragma once

#include <string>

namespace platform {

// Writes the text to standard error, then shows it with the caption and one
// OK button, without an owner window, and returns when the user has closed
// it, or when SIGTERM or SIGINT came meanwhile (at once when there is no
// display).
void ShowErrorBox(const std::string& caption, const std::string& text);

// True when a message box can be shown on a screen: a display server is named
// in the environment and SDL's video driver is not a headless one.
bool HasDisplay();

// True when SDL, left to choose its video driver (SDL_VIDEODRIVER unset), can
// reach no display server and falls back to a headless driver (offscreen or
// dummy): a window would then be drawn where nobody can see it.
bool VideoFellBackToHeadless();

} // namespace platform
