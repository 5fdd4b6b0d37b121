// A window's class as a window manager or a taskbar reads it, for the tests
// and the desktop probe that look at windows on an X server.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace test_support {

// The window's class as "name.class", "-" when it has none.
inline std::string WindowClass(Display* display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return "-";
    const std::string both = std::string(hint.res_name ? hint.res_name : "") + "." +
                             (hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return both;
}

} // namespace test_support
