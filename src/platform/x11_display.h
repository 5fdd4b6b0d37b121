// What the program needs of the X server under SDL. SDL keeps its own idea of
// a window's size, which goes wrong where no window manager carries out a
// full-screen request (SDL then believes the window covers the screen while
// the X window keeps its size), so the real geometry is read from the server
// and, without a window manager, the window is placed by the program itself.
// A lost connection to the server ends the process at once through the
// handler installed here: Xlib's own handler would run the exit handlers,
// which talk to the dead connection again.
//
// Every function is a no-op answering false for a window that is not on X11
// (Wayland, the offscreen and dummy drivers).
#pragma once

struct SDL_Window;

namespace platform {

struct X11Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window's X window as the server has it (position relative to its parent).
bool X11WindowGeometry(SDL_Window* window, X11Geometry* geometry);

// True when a window manager announces itself on the window's screen.
bool X11HasWindowManager(SDL_Window* window);

// Moves and sizes the window's X window and waits until the server did it.
bool X11PlaceWindow(SDL_Window* window, const X11Geometry& geometry);

// From now on a lost display connection calls `report` (which may write files
// but must not touch the display) and ends the process with status 1 without
// running exit handlers. Null restores Xlib's handler. True when installed.
bool SetDisplayLossHandler(void (*report)());

} // namespace platform
