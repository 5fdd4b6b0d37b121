// A window of a test's own client that no window manager takes
// (override-redirect), shown at once: a stand-in for another program's
// window on an X server.
#pragma once

#include <X11/Xlib.h>

namespace test_support {

inline Window UnmanagedWindow(Display* display, int x, int y, unsigned width, unsigned height)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

} // namespace test_support
