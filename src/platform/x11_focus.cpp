// The keyboard's focus on an X server; see x11_focus.h. Its requests go
// through XCB, where a failed one answers its caller instead of the
// connection's error handler (the game's would log it, the box's ignores it).
#ifdef VANTREL_HAVE_X11
#include "platform/x11_focus.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

bool X11ManagerRuns(Display* display)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

Window X11InputFocus(Display* display)
{
    xcb_connection_t* connection = XGetXCBConnection(display);
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (reply == nullptr)
        return None;
    const Window focus = reply->focus;
    std::free(reply);
    return focus;
}

namespace {

bool SetFocus(xcb_connection_t* connection, Window window)
{
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(window),
                                                XCB_CURRENT_TIME));
    const bool set = error == nullptr;
    std::free(error);
    return set;
}

} // namespace

void X11RestoreFocus(Display* display, Window found, std::span<const Window> left)
{
    if (X11ManagerRuns(display))
        return;
    xcb_connection_t* connection = XGetXCBConnection(display);
    const Window now = X11InputFocus(display);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool ours = now != None && now != PointerRoot &&
                      (now & ~Window(setup->resource_id_mask)) == Window(setup->resource_id_base);
    const bool nobody = now == None || ours || std::find(left.begin(), left.end(), now) != left.end();
    const Window back = found == None ? Window(PointerRoot) : found;
    if (now == back || !nobody)
        return;
    if (!SetFocus(connection, back) && back != PointerRoot)
        SetFocus(connection, PointerRoot);
}

} // namespace platform
#endif
