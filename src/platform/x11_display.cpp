// The X server under SDL; see x11_display.h.
#include "platform/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <unistd.h>

#ifdef VANTREL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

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

void (*g_report_loss)() = nullptr;

int OnDisplayLost(Display*)
{
    // Nothing here may speak to the server again: report, flush what the C
    // library holds, and leave without the exit handlers.
    if (g_report_loss)
        g_report_loss();
    std::fflush(nullptr);
    _exit(1);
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

bool SetDisplayLossHandler(void (*report)())
{
    g_report_loss = report;
    XSetIOErrorHandler(report ? OnDisplayLost : nullptr);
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

bool SetDisplayLossHandler(void (*)())
{
    return false;
}

#endif

} // namespace platform
