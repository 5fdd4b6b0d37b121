// A blocking error box for conditions the program cannot go on from (a
// description file missing or broken). Shown through SDL when the session has
// a display; written to standard error when it has none or SDL cannot show it.
#pragma once

#include <string>

namespace platform {

// Shows the text with the caption and one OK button, without an owner window,
// and returns when the user has closed it (or at once on standard error).
void ShowErrorBox(const std::string& caption, const std::string& text);

// True when a message box can be shown on a screen: a display server is named
// in the environment and SDL's video driver is not a headless one.
bool HasDisplay();

// True when SDL, left to choose its video driver (SDL_VIDEODRIVER unset), can
// reach no display server and falls back to a headless driver (offscreen or
// dummy): a window would then be drawn where nobody can see it.
bool VideoFellBackToHeadless();

} // namespace platform
