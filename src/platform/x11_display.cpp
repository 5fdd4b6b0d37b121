// The X server under SDL; see x11_display.h.
#include "platform/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

#include "platform/event_pump.h"

#ifdef VANTREL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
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
    g_watched.lost = true;
    ReportLine("Error: the window was destroyed by another program (" + DescribeError(display, *error) + ")!");
    if (g_loss_closes.load() == 0)
        EndAsDisplayLoss(false);
    // Heard by the running loop at its next pass, as a close is; the
    // requests made until then fail quietly.
    CEventPump::RequestQuit();
    return 0;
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
        // A window known lost stays known: requests on it may fail later.
        if (!g_watched.lost)
            g_watched = {};
        return;
    }
    g_watched = {x11.display, x11.window, false};
    ReadExtensionNames(x11.display);
    // SDL's video start put its own handler over the program's: it calls the
    // one it found after its own work, and puts it back when video ends. The
    // program's goes back on top, so that no error reaches another first.
    if (g_installed)
        XSetErrorHandler(OnProtocolError);
}

bool X11WindowLost(SDL_Window* window)
{
    X11Window x11;
    if (!g_watched.lost || !X11Of(window, &x11) || x11.display != g_watched.display || x11.window != g_watched.window)
        return false;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) {
        // The unmapping the server sent may never have reached SDL; one put
        // in the connection's queue (no request is made) tells it now.
        XEvent unmap{};
        unmap.xunmap.type = UnmapNotify;
        unmap.xunmap.display = x11.display;
        unmap.xunmap.event = x11.window;
        unmap.xunmap.window = x11.window;
        XPutBackEvent(x11.display, &unmap);
        SDL_PumpEvents();
    }
    return true;
}

#else

bool X11WindowGeometry(SDL_Window*, X11Geometry*)
{
    return false;
}

bool X11HasWindowManager(SDL_Window*)
{
    return false;
}

bool X11PlaceWindow(SDL_Window*, const X11Geometry&)
{
    return false;
}

bool SetDisplayErrorHandlers(const DisplayErrorReports*)
{
    return false;
}

void WatchMainWindow(SDL_Window*) {}

bool X11WindowLost(SDL_Window*)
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
