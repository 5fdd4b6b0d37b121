// The X server under SDL; see x11_display.h.
#include "platform/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

#include "platform/event_pump.h"

#ifdef VANTREL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
// For XESetWireToEvent, Xlib's hook on events as they come off the wire.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/x11_focus.h"
#endif

namespace platform {
namespace {

// How many CWindowLossCloses live.
std::atomic<int> g_loss_closes{0};

} // namespace

#ifdef VANTREL_HAVE_X11
namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool X11Of(SDL_Window* window, X11Window* out)
{
    if (!window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    out->display = info.info.x11.display;
    out->window = info.info.x11.window;
    return out->display != nullptr && out->window != 0;
}

// Requests about a window that may have gone (a window manager's check window)
// fail quietly while this is in force.
int g_failed_requests = 0;
int CountError(Display*, XErrorEvent*)
{
    ++g_failed_requests;
    return 0;
}

// The window a property of type WINDOW names, or 0.
Window WindowProperty(Display* display, Window of, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = Window(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return named;
}

DisplayErrorReports g_reports;
bool g_installed = false;
X11WatchedWindow g_watched;
// Names of the extensions' major opcodes on the watched window's display,
// read when the watch begins: the handler may send no request to ask.
std::map<int, std::string> g_extension_names;

void ReportLine(const std::string& line)
{
    if (g_reports.error_line)
        g_reports.error_line(line.c_str());
}

// Nothing here may speak to the server again: report, flush what the C
// library holds, and leave without the exit handlers.
[[noreturn]] void EndAsDisplayLoss(bool report)
{
    if (report && g_reports.display_lost)
        g_reports.display_lost();
    std::fflush(nullptr);
    _exit(1);
}

int OnDisplayLost(Display*)
{
    EndAsDisplayLoss(true);
}

// "BadDrawable (invalid Pixmap or Window parameter), code 9, on request 72.0 (X_PutImage)"
std::string DescribeError(Display* display, const XErrorEvent& error)
{
    char text[160] = "";
    XGetErrorText(display, error.error_code, text, sizeof text);
    std::string request;
    if (error.request_code < 128) {
        char name[80] = "";
        XGetErrorDatabaseText(display, "XRequest", std::to_string(error.request_code).c_str(), "", name, sizeof name);
        request = name;
    } else if (const auto found = g_extension_names.find(error.request_code); found != g_extension_names.end()) {
        request = found->second;
    }
    std::string line = std::string(text) + ", code " + std::to_string(error.error_code) + ", on request " +
                       std::to_string(error.request_code) + "." + std::to_string(error.minor_code);
    if (!request.empty())
        line += " (" + request + ")";
    return line;
}

// Whether the quit that the main window's loss asks for still has to be
// queued. It is queued outside SDL's calls: a quit queued while SDL waits for
// events makes SDL wake itself through a message to the window that is gone.
bool g_quit_owed = false;

// The main window is gone; `how` says how the program learnt it. May run in
// the error handler: no request to the server.
void MarkWindowLost(const std::string& how)
{
    if (g_watched.lost)
        return;
    g_watched.lost = true;
    ReportLine("Error: the window was destroyed by another program (" + how + ")!");
    if (g_loss_closes.load() == 0)
        EndAsDisplayLoss(false);
    // Heard by the running loop at its next pass, as a close is; the
    // requests made until then fail quietly.
    g_quit_owed = true;
}

void QueueOwedQuit()
{
    if (!std::exchange(g_quit_owed, false))
        return;
    CEventPump::RequestQuit();
}

int OnProtocolError(Display* display, XErrorEvent* error)
{
    const X11ErrorFacts facts{display, error->resourceid, error->error_code};
    switch (JudgeX11Error(facts, g_watched)) {
    case X11ErrorVerdict::AlreadyLost:
        return 0;
    case X11ErrorVerdict::Logged: {
        char resource[32];
        std::snprintf(resource, sizeof resource, "0x%lx", error->resourceid);
        ReportLine("Error: X protocol error " + DescribeError(display, *error) + ", resource " + resource + "!");
        return 0;
    }
    case X11ErrorVerdict::WindowLost:
        break;
    }
    MarkWindowLost(DescribeError(display, *error));
    return 0;
}

bool IsMainWindow(SDL_Window* window, X11Window* x11)
{
    return X11Of(window, x11) && x11->display == g_watched.display && x11->window == g_watched.window;
}

// The events as Xlib reads them off the wire. While a hold is on, the main
// window's unmapping or destruction and every event after it are kept here,
// in order, out of the queue SDL reads: a destroyed window's unmapping comes
// first, then the focus leaving it, its destruction and its properties'
// deletion, and SDL would ask the server about the window for several.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
struct WireHook {
    Display* display = nullptr;
    // Xlib's converters before ours, for the core events (GenericEvent
    // carries the extensions' own, which are left alone).
    std::array<WireToEvent, GenericEvent> convert{};
};
WireHook g_wire;
bool g_holding = false;
std::vector<XEvent> g_held;

Window EndingWindow(const XEvent& event)
{
    if (event.type == UnmapNotify)
        return event.xunmap.window;
    if (event.type == DestroyNotify)
        return event.xdestroywindow.window;
    return 0;
}

Bool HoldFromWindowEnd(Display* display, XEvent* event, xEvent* wire)
{
    const int type = wire->u.u.type & 0x7F;
    if (!g_wire.convert[size_t(type)](display, event, wire))
        return False;
    if (!g_holding || display != g_watched.display)
        return True;
    if (g_held.empty() && EndingWindow(*event) != g_watched.window)
        return True;
    g_held.push_back(*event);
    return False; // not queued
}

void HookWire(Display* display)
{
    if (g_wire.display == display)
        return;
    g_wire.display = display;
    for (int type = KeyPress; type < GenericEvent; ++type)
        g_wire.convert[size_t(type)] = XESetWireToEvent(display, type, HoldFromWindowEnd);
}

void UnhookWire()
{
    if (!g_wire.display)
        return;
    for (int type = KeyPress; type < GenericEvent; ++type)
        XESetWireToEvent(g_wire.display, type, g_wire.convert[size_t(type)]);
    g_wire = {};
}

// What the queue holds of the main window's end; the predicate takes nothing
// out of it.
struct WindowEndSeen {
    Window window = 0;
    bool unmapped = false, destroyed = false;
};

Bool NoteWindowEnd(Display*, XEvent* event, XPointer seen_pointer)
{
    auto* seen = reinterpret_cast<WindowEndSeen*>(seen_pointer);
    if (EndingWindow(*event) == seen->window) {
        seen->unmapped = seen->unmapped || event->type == UnmapNotify;
        seen->destroyed = seen->destroyed || event->type == DestroyNotify;
    }
    return False;
}

// Looks through the queue after reading what waits on the connection.
void LookForWindowEnd(Display* display, WindowEndSeen* seen)
{
    XEvent unused;
    XCheckIfEvent(display, &unused, NoteWindowEnd, reinterpret_cast<XPointer>(seen));
}

void ReadExtensionNames(Display* display)
{
    g_extension_names.clear();
    int count = 0;
    char** names = XListExtensions(display, &count);
    for (int i = 0; i < count; ++i) {
        int major = 0, event = 0, error = 0;
        if (XQueryExtension(display, names[i], &major, &event, &error))
            g_extension_names[major] = names[i];
    }
    if (names)
        XFreeExtensionList(names);
}

} // namespace

bool X11WindowGeometry(SDL_Window* window, X11Geometry* geometry)
{
    X11Window x11;
    if (!X11Of(window, &x11))
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x11.display, x11.window, &attributes))
        return false;
    *geometry = {attributes.x, attributes.y, attributes.width, attributes.height};
    return true;
}

X11FocusFound X11NoteFocus(SDL_Window* window)
{
    X11Window x11;
    if (!X11Of(window, &x11))
        return {};
    return {x11.display, X11InputFocus(x11.display)};
}

void X11GiveFocusBack(const X11FocusFound& found)
{
    if (found.display != nullptr)
        X11RestoreFocus(static_cast<Display*>(found.display), Window(found.focus));
}

bool X11HasWindowManager(SDL_Window* window)
{
    X11Window x11;
    if (!X11Of(window, &x11))
        return false;
    // A manager names its check window on the root and on the window itself;
    // a name left behind by a manager that has gone points nowhere.
    const Atom check = XInternAtom(x11.display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    const Window root = DefaultRootWindow(x11.display);
    XSync(x11.display, False);
    const auto previous = XSetErrorHandler(CountError);
    g_failed_requests = 0;
    const Window named = WindowProperty(x11.display, root, check);
    const bool alive = named != 0 && WindowProperty(x11.display, named, check) == named;
    XSync(x11.display, False);
    XSetErrorHandler(previous);
    return alive && g_failed_requests == 0;
}

namespace {

// Asks the manager to add (true) or remove one of the window's states, by its
// protocol: a message to the root, action 1 adds, 0 removes, the source 1 an
// ordinary program.
void AskState(const X11Window& x11, bool add, const char* state)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x11.window;
    event.xclient.message_type = XInternAtom(x11.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = long(XInternAtom(x11.display, state, False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;
    XSendEvent(x11.display, DefaultRootWindow(x11.display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &event);
}

} // namespace

bool X11SetKeepAbove(SDL_Window* window, bool above)
{
    X11Window x11;
    if (!X11Of(window, &x11) || !X11HasWindowManager(window))
        return false;
    AskState(x11, above, "_NET_WM_STATE_ABOVE");
    XFlush(x11.display);
    return true;
}

bool X11AskFullscreenAgain(SDL_Window* window)
{
    X11Window x11;
    if (!X11Of(window, &x11) || !X11HasWindowManager(window))
        return false;
    AskState(x11, false, "_NET_WM_STATE_FULLSCREEN");
    AskState(x11, true, "_NET_WM_STATE_FULLSCREEN");
    XFlush(x11.display);
    return true;
}

namespace {

// Whether a property of atoms holds the atom; false when it could not be read.
bool AtomListHolds(Display* display, Window of, Atom property, long most, Atom wanted, bool* holds)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, of, property, 0, most, False, XA_ATOM, &type, &format, &count,
                                         &left, &data) == Success;
    *holds = false;
    if (read && type == XA_ATOM && format == 32 && data) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        *holds = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    if (data)
        XFree(data);
    return read;
}

} // namespace

bool X11ManagerStacksFullscreen(SDL_Window* window)
{
    X11Window x11;
    if (!X11Of(window, &x11) || !X11HasWindowManager(window))
        return false;
    const Atom supported = XInternAtom(x11.display, "_NET_SUPPORTED", True);
    const Atom full = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", True);
    bool named = false;
    // Managers name a few hundred atoms at most.
    return supported != None && full != None &&
           AtomListHolds(x11.display, DefaultRootWindow(x11.display), supported, 1024, full, &named) && named;
}

bool X11ReadFullscreenState(SDL_Window* window, bool* fullscreen)
{
    X11Window x11;
    if (!X11Of(window, &x11))
        return false;
    const Atom state = XInternAtom(x11.display, "_NET_WM_STATE", True);
    const Atom full = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", True);
    *fullscreen = false;
    if (state == None || full == None)
        return true; // nobody ever named the states: no manager made it full screen
    // The states any manager sets fit in far fewer than 64 atoms.
    return AtomListHolds(x11.display, x11.window, state, 64, full, fullscreen);
}

namespace {

// The X event behind an SDL window-system event, when it is of `type` and
// about this window's own X window; null otherwise.
const XEvent* X11EventOf(const SDL_Event& event, SDL_Window* window, int type, X11Window* x11)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return nullptr;
    const XEvent& xevent = event.syswm.msg->msg.x11.event;
    // A ConfigureNotify names the window it changed apart from the one it was sent to.
    const Window about = type == ConfigureNotify ? xevent.xconfigure.window : xevent.xany.window;
    if (xevent.type != type || !X11Of(window, x11) || about != x11->window)
        return nullptr;
    return &xevent;
}

} // namespace

bool X11IsWindowStateChange(const SDL_Event& event, SDL_Window* window)
{
    X11Window x11;
    const XEvent* xevent = X11EventOf(event, window, PropertyNotify, &x11);
    return xevent && xevent->xproperty.atom == XInternAtom(x11.display, "_NET_WM_STATE", True);
}

bool X11NoticedSize(const SDL_Event& event, SDL_Window* window, int* width, int* height)
{
    X11Window x11;
    const XEvent* xevent = X11EventOf(event, window, ConfigureNotify, &x11);
    if (!xevent)
        return false;
    *width = xevent->xconfigure.width;
    *height = xevent->xconfigure.height;
    return true;
}

bool X11PlaceWindow(SDL_Window* window, const X11Geometry& geometry)
{
    X11Window x11;
    if (!X11Of(window, &x11) || geometry.width <= 0 || geometry.height <= 0)
        return false;
    XMoveResizeWindow(x11.display, x11.window, geometry.x, geometry.y, unsigned(geometry.width),
                      unsigned(geometry.height));
    XSync(x11.display, False);
    return true;
}

bool SetDisplayErrorHandlers(const DisplayErrorReports* reports)
{
    g_reports = reports ? *reports : DisplayErrorReports{};
    g_installed = reports != nullptr;
    XSetIOErrorHandler(reports ? OnDisplayLost : nullptr);
    XSetErrorHandler(reports ? OnProtocolError : nullptr);
    return true;
}

void WatchMainWindow(SDL_Window* window)
{
    X11Window x11;
    if (!X11Of(window, &x11)) {
        UnhookWire();
        g_held.clear();
        // A window known lost stays known: requests on it may fail later.
        if (!g_watched.lost)
            g_watched = {};
        return;
    }
    g_watched = {x11.display, x11.window, false};
    HookWire(x11.display);
    ReadExtensionNames(x11.display);
    // SDL's video start put its own handler over the program's: it calls the
    // one it found after its own work, and puts it back when video ends. The
    // program's goes back on top, so that no error reaches another first.
    if (g_installed)
        XSetErrorHandler(OnProtocolError);
}

bool X11WindowGone(SDL_Window* window)
{
    X11Window x11;
    if (!IsMainWindow(window, &x11))
        return false;
    if (g_watched.lost)
        return true;
    // A window destroyed before this round trip has its DestroyNotify
    // queued by its end.
    XSync(x11.display, False);
    WindowEndSeen seen{g_watched.window};
    LookForWindowEnd(x11.display, &seen);
    if (seen.destroyed)
        MarkWindowLost("DestroyNotify");
    return seen.destroyed;
}

bool X11MayTakeEvents()
{
    if (g_watched.lost) {
        QueueOwedQuit();
        return false;
    }
    if (g_watched.window == 0)
        return true;
    auto* display = static_cast<Display*>(const_cast<void*>(g_watched.display));
    WindowEndSeen seen{g_watched.window};
    LookForWindowEnd(display, &seen);
    if (seen.unmapped && !seen.destroyed) {
        // The server sends a destroyed window's unmapping and destruction
        // together: a round trip later both are here, or the window lives.
        XSync(display, False);
        LookForWindowEnd(display, &seen);
    }
    if (!seen.destroyed)
        return true;
    MarkWindowLost("DestroyNotify");
    QueueOwedQuit();
    return false;
}

CX11EventHold::CX11EventHold()
{
    g_holding = g_watched.window != 0 && !g_watched.lost;
}

CX11EventHold::~CX11EventHold()
{
    if (!g_holding)
        return;
    g_holding = false;
    std::vector<XEvent> held;
    held.swap(g_held);
    const bool destroyed = std::any_of(held.begin(), held.end(), [](const XEvent& event) {
        return event.type == DestroyNotify && event.xdestroywindow.window == g_watched.window;
    });
    if (destroyed)
        MarkWindowLost("DestroyNotify");
    if (g_watched.lost) {
        QueueOwedQuit();
        return; // what was held is of a window that is gone
    }
    // Back to the front of the queue, first one first.
    for (auto event = held.rbegin(); event != held.rend(); ++event)
        XPutBackEvent(g_wire.display, &*event);
}

bool X11StandInForLostWindow(SDL_Window* window)
{
    X11Window x11;
    if (!IsMainWindow(window, &x11) || !g_watched.lost)
        return false;
    xcb_connection_t* connection = XGetXCBConnection(x11.display);
    const xcb_void_cookie_t made = xcb_create_window_checked(
        connection, XCB_COPY_FROM_PARENT, xcb_window_t(x11.window), xcb_window_t(DefaultRootWindow(x11.display)), 0,
        0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (xcb_generic_error_t* error = xcb_request_check(connection, made)) {
        ReportLine("Error: the lost window's stand-in was refused, code " + std::to_string(error->error_code) + "!");
        std::free(error);
        return false;
    }
    return true;
}

#else

bool X11WindowGeometry(SDL_Window*, X11Geometry*)
{
    return false;
}

X11FocusFound X11NoteFocus(SDL_Window*)
{
    return {};
}

void X11GiveFocusBack(const X11FocusFound&) {}

bool X11HasWindowManager(SDL_Window*)
{
    return false;
}

bool X11PlaceWindow(SDL_Window*, const X11Geometry&)
{
    return false;
}

bool X11SetKeepAbove(SDL_Window*, bool)
{
    return false;
}

bool X11AskFullscreenAgain(SDL_Window*)
{
    return false;
}

bool X11ManagerStacksFullscreen(SDL_Window*)
{
    return false;
}

bool X11ReadFullscreenState(SDL_Window*, bool*)
{
    return false;
}

bool X11NoticedSize(const SDL_Event&, SDL_Window*, int*, int*)
{
    return false;
}

bool X11IsWindowStateChange(const SDL_Event&, SDL_Window*)
{
    return false;
}

bool SetDisplayErrorHandlers(const DisplayErrorReports*)
{
    return false;
}

void WatchMainWindow(SDL_Window*) {}

bool X11WindowGone(SDL_Window*)
{
    return false;
}

bool X11MayTakeEvents()
{
    return true;
}

CX11EventHold::CX11EventHold() = default;
CX11EventHold::~CX11EventHold() = default;

bool X11StandInForLostWindow(SDL_Window*)
{
    return false;
}

#endif

CWindowLossCloses::CWindowLossCloses()
{
    ++g_loss_closes;
}

CWindowLossCloses::~CWindowLossCloses()
{
    --g_loss_closes;
}

X11ErrorVerdict JudgeX11Error(const X11ErrorFacts& error, const X11WatchedWindow& watched)
{
    if (watched.window == 0 || error.display != watched.display || error.resource != watched.window)
        return X11ErrorVerdict::Logged;
    if (watched.lost)
        return X11ErrorVerdict::AlreadyLost;
    // Error codes of the core protocol: BadWindow 3, BadDrawable 9.
    constexpr int kBadWindow = 3, kBadDrawable = 9;
    return error.error_code == kBadWindow || error.error_code == kBadDrawable ? X11ErrorVerdict::WindowLost
                                                                              : X11ErrorVerdict::Logged;
}

} // namespace platform
