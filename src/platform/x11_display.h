// What the program needs of the X server under SDL. SDL keeps its own idea of
// a window's size, which goes wrong where no window manager carries out a
// full-screen request (SDL then believes the window covers the screen while
// the X window keeps its size), so the real geometry is read from the server
// after the program's own changes and followed through the server's notes of
// every later change, and, without a window manager, the window is placed by
// the program itself.
// The server's errors go to the program's own handlers, never to Xlib's,
// which end the process through exit() in the middle of whatever it was doing:
// - a lost connection ends the process at once (the exit handlers would talk
//   to the dead connection again);
// - the main window destroyed by another client (the next request on it fails
//   with BadWindow or BadDrawable, or its DestroyNotify arrives) ends the
//   program as a closed window does while the application runs, where the way
//   out still saves what a close saves; before that it ends the process as a
//   lost connection does;
// - any other protocol error is reported as one line and the program goes on.
//
// SDL must never learn of the main window's loss by itself. It takes an
// unmapping of a full-screen window as the end of full screen, and both that
// and hiding or destroying the window ask the server about it first; on a
// window that is gone those requests fail and SDL goes on with the values the
// failed replies never filled, sending the server window ids made of stale
// memory (which could name another program's window) or waiting for ever. So
// the window's unmapping reaches SDL only once the server confirmed that the
// window still exists, nothing lets SDL take events once it is gone, and SDL
// takes down a lost window through a stand-in (see X11StandInForLostWindow).
//
// Every function is a no-op answering false for a window that is not on X11
// (Wayland, the offscreen and dummy drivers).
#pragma once

struct SDL_Window;
union SDL_Event;

namespace platform {

struct X11Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window's X window as the server has it (position relative to its parent).
bool X11WindowGeometry(SDL_Window* window, X11Geometry* geometry);

// True when a window manager announces itself on the window's screen.
bool X11HasWindowManager(SDL_Window* window);

// Where the keyboard's focus was on the window's display before the window
// took it; `display` is null off X11.
struct X11FocusFound {
    void* display = nullptr;
    unsigned long focus = 0;
};

// Read before the window is first shown: SDL gives a window it shows the
// focus itself where no window manager announces itself, to revert to None.
X11FocusFound X11NoteFocus(SDL_Window* window);

// After the window noted is destroyed, while the video system still runs:
// the focus goes back where it was found when no manager runs and nobody
// holds it (see X11RestoreFocus in x11_focus.h), so that the windows of the
// session get keys again after the program.
void X11GiveFocusBack(const X11FocusFound& found);

// Moves and sizes the window's X window and waits until the server did it.
bool X11PlaceWindow(SDL_Window* window, const X11Geometry& geometry);

// Asks the window manager to keep the window above others or to stop doing
// so (_NET_WM_STATE_ABOVE). SDL leaves a full-screen window's layer alone, so
// the request goes to the manager directly. False without a manager.
bool X11SetKeepAbove(SDL_Window* window, bool above);

// Asks the window manager to take the window out of full screen and to make
// it full screen again, at once. A manager that made a window of a fixed size
// full screen by itself may have kept it to that size (it honours the size
// hints); asked again once the size is free, it covers the display. False
// without a manager.
bool X11AskFullscreenAgain(SDL_Window* window);

// True when a window manager runs that carries out full screen itself: it
// names _NET_WM_STATE_FULLSCREEN among the states it supports
// (_NET_SUPPORTED on the root), and so keeps a focused full-screen window
// above the others by that state.
bool X11ManagerStacksFullscreen(SDL_Window* window);

// Whether the window manager shows the window full screen
// (_NET_WM_STATE_FULLSCREEN), read from the server; false when unknown.
bool X11ReadFullscreenState(SDL_Window* window, bool* fullscreen);

// True when the event is the window system's note that the window manager
// changed the window's states (full screen, above others, ...). Such notes
// reach SDL's queue only while the window system's own events are enabled
// there (SDL_SYSWMEVENT).
bool X11IsWindowStateChange(const SDL_Event& event, SDL_Window* window);

// True when the event is the window system's note of the window's geometry
// (ConfigureNotify), with the size it has now. Every change of the window's
// size is noted so, whoever made it, also where SDL makes no size event of
// it (SDL drops a size equal to the one it believes the window has). The
// notes reach SDL's queue only while the window system's own events are
// enabled there (SDL_SYSWMEVENT).
bool X11NoticedSize(const SDL_Event& event, SDL_Window* window, int* width, int* height);

// What the handlers report; either may be null.
struct DisplayErrorReports {
    // The connection is lost: may write files but must not touch the display.
    void (*display_lost)() = nullptr;
    // One line for the log: a protocol error, or the main window's loss.
    void (*error_line)(const char* line) = nullptr;
};

// Installs the handlers of the lost connection and of protocol errors (null
// restores Xlib's). Install them before the video system starts: SDL puts
// back, when it ends, the handler it found, and a request on a lost window
// may fail only then. True when installed.
bool SetDisplayErrorHandlers(const DisplayErrorReports* reports);

// The window whose loss ends the program; null forgets it (its loss, once
// found, stays known: requests on it may still fail later). Puts the
// program's handler back in force over one SDL installed meanwhile.
void WatchMainWindow(SDL_Window* window);

// True when the window is the main window and gone. Unless already known,
// one round trip tells: a window destroyed before it has its DestroyNotify
// queued by its end, which marks it gone. Asked before a library asks the
// server about the window, as the drawing library does each time it draws to
// it (Mesa's software renderer goes on with the sizes that a failed reply
// never filled).
bool X11WindowGone(SDL_Window* window);

// Asked before SDL takes the window system's events (SDL_PumpEvents, its
// polls and waits): false once the main window is gone, and then nothing may
// let SDL take events again. An unmapping of the main window that waits in
// the connection's queue is checked first: after one round trip, a window
// destroyed before it has its DestroyNotify queued as well. The close request
// that the loss makes is queued here (or when a hold ends), never from inside
// SDL: SDL, woken while it waits, would send the lost window a message.
bool X11MayTakeEvents();

// Held for the length of one call that lets SDL take events: from the main
// window's unmapping or destruction on, every event read from the server
// meanwhile is kept from SDL (a destroyed window's unmapping comes first, its
// focus leaving, destruction and properties' deletion after it). When the
// hold ends, a destruction among them marks the window gone and they are
// dropped; otherwise they go back to the front of the queue, where the next
// X11MayTakeEvents checks them before SDL sees them. Nothing that waits for
// an event (hiding the window) may run while one lives.
class CX11EventHold {
public:
    CX11EventHold();
    ~CX11EventHold();
    CX11EventHold(const CX11EventHold&) = delete;
    CX11EventHold& operator=(const CX11EventHold&) = delete;
};

// Before SDL takes down a main window that is gone: SDL would leave full
// screen and hide it first, asking the server about the window on the way.
// A window that is never shown takes the lost window's id (its own, free
// since the window was destroyed), so those requests find an unmapped window
// and the window, SDL's state and the connection all end in order. True when
// the stand-in was made.
bool X11StandInForLostWindow(SDL_Window* window);

// While one lives (the application's run), the main window's loss is taken
// as a close request; outside, it ends the process as a lost connection does.
class CWindowLossCloses {
public:
    CWindowLossCloses();
    ~CWindowLossCloses();
    CWindowLossCloses(const CWindowLossCloses&) = delete;
    CWindowLossCloses& operator=(const CWindowLossCloses&) = delete;
};

// What a protocol error means to the program. Exposed for its tests: the
// handler judges by the error's display, resource and error code.
enum class X11ErrorVerdict {
    Logged,      // reported, the program goes on
    WindowLost,  // the main window is gone: the first such error
    AlreadyLost, // a later request on the window that is gone: nothing to say
};
struct X11ErrorFacts {
    const void* display = nullptr;
    unsigned long resource = 0;
    int error_code = 0;
};
struct X11WatchedWindow {
    const void* display = nullptr;
    unsigned long window = 0; // 0: none
    bool lost = false;
};
X11ErrorVerdict JudgeX11Error(const X11ErrorFacts& error, const X11WatchedWindow& watched);

} // namespace platform
