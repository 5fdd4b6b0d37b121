// The keyboard's focus on an X server, for the program's own windows (the
// game's under SDL, the error box's). Where a window manager runs it gives
// the focus itself, and a client that set it would fight it (ICCCM 4.1.7);
// where none runs, nobody gives a window the focus, and what a window set on
// its way stays after it: SDL sets the focus to a window it shows with no
// manager to revert to None, so once that window is gone no window of the
// session gets a key until something sets the focus again.
// Plain Xlib: included only where the X11 code is built.
#pragma once

#include <X11/Xlib.h>

#include <span>

namespace platform {

// Whether a window manager runs on the display's default screen: a client
// redirects the root's substructure, which only a manager does.
bool X11ManagerRuns(Display* display);

// Where the keyboard's focus is now: a window, None or PointerRoot.
Window X11InputFocus(Display* display);

// Puts the focus back to `found` (as X11InputFocus read it before the
// program's windows took it) when no manager runs and nobody else holds it
// now: the focus is None, on a window of this connection, or one of `left`
// (what the program's windows of other connections leave: the error box's
// own window, and the PointerRoot it reverts to). Elsewhere it was given on
// purpose since. A found window that is gone meanwhile gives way to
// PointerRoot, where the focus follows the pointer, as a server without a
// manager starts; so does a focus found at None, which no program means to
// leave (it is what a window shown with no manager leaves behind it, SDL's
// among them, even when its program was killed), and where no window of the
// session gets a key. The focus put back reverts to PointerRoot, never None,
// when its window goes. Any request that fails is told to nobody: the
// connection's error handler never hears of it.
void X11RestoreFocus(Display* display, Window found, std::span<const Window> left = {});

} // namespace platform
