// A small X11 client for the desktop run test: finds the game's window on a
// virtual X server, sends it keys and the window manager's close request, and
// checks a screenshot the game wrote.
//
//   desktop_probe wait  <title> <seconds>      exit 0 once the window is mapped
//   desktop_probe key   <title> <keysym>[+<keysym>...]  press and release keys in it
//   desktop_probe close <title>                ask it to close (WM_DELETE_WINDOW)
//   desktop_probe blur  <title>                give it the keyboard focus and take it away
//   desktop_probe destroy <title>              destroy it from outside (XDestroyWindow);
//        prints the window's id and the server's mask of a client's ids
//        ("0x1a00002 0x1fffff"), which tell the ids the game's connection made
//   desktop_probe gone  <title> <seconds>      exit 0 once no window has the title
//   desktop_probe geometry <title>             print where the window lies on the
//        screen: "x y width height", its border included
//   desktop_probe root                         print the screen's "width height"
//   desktop_probe focus                        print where the keyboard's focus is:
//        "none" (no window gets a key), "pointer-root" (the window under the
//        pointer gets them) or the window's id and title ("0x1a00002 Error")
//   desktop_probe focus-on <title>|none        give the window the keyboard's focus
//        (to revert to the pointer when it goes), as a program or a window
//        manager does, or leave it at None, as a window shown on a bare
//        server leaves it when it goes
//   desktop_probe box-dress <title>            print what a window manager makes of
//        the window: "class=<name>.<class> maximise=yes|no" (maximise as the
//        manager's _NET_WM_ALLOWED_ACTIONS offer it)
//   desktop_probe box-sight <title> <seconds>  follow the window, started before it
//        shows, until it has been out of sight and shown again, dressed with a
//        class, and stayed shown for 0.5 s since, or stayed shown and dressed
//        for 3 s, or <seconds> are over: prints "hidden-ms=<longest>
//        hidden=<stretches> shown=yes|no class=<name>.<class> id=<window>",
//        the longest stretch it was out of sight after it was first mapped
//   desktop_probe ignoring-sigchld <program> [<argument>...]
//        run the program with SIGCHLD ignored, as a launcher may leave it
//   desktop_probe grab  <image.png>            save what the whole screen shows
//   desktop_probe check <image> [x y w h rrggbb tolerance share]...
//        exit 0 when the image is not blank and every listed rectangle has at
//        least `share` percent of its pixels within `tolerance` of the colour
//   desktop_probe above <title> <other title>  exit 0 when the first window
//        stands above the second in the window manager's stacking order
//   desktop_probe lit <image> x y w h share    exit 0 when at least `share`
//        percent of the rectangle's pixels are not black
//   desktop_probe fullscreen <title>           exit 0 when the window manager
//        shows the window full screen (_NET_WM_STATE_FULLSCREEN)
// Each command that talks to the X server exits 3 when it cannot open the
// display at all.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/x_window_class.h"

namespace {

// The status of a probe that cannot open the display.
constexpr int kDisplayUnreachable = 3;

// Windows come and go while the tree is walked (the game's start makes and
// drops helper windows); a request on a vanished one is no failure here.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

Window FindByTitle(Display* display, Window parent, const std::string& title)
{
    // The name's bytes whatever its encoding (STRING, or the compound text
    // SDL's message box sets): the titles looked for are plain ASCII.
    XTextProperty name{};
    if (XGetWMName(display, parent, &name) && name.value != nullptr) {
        const bool same = title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
        XFree(name.value);
        if (same)
            return parent;
    }
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = FindByTitle(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

bool IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int Wait(Display* display, const std::string& title, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const Window window = FindByTitle(display, DefaultRootWindow(display), title);
        if (window != 0 && IsMapped(display, window))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "desktop_probe: no window '%s' within %g s\n", title.c_str(), seconds);
    return 1;
}

int Gone(Display* display, const std::string& title, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (FindByTitle(display, DefaultRootWindow(display), title) == 0)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "desktop_probe: the window '%s' is still there after %g s\n", title.c_str(), seconds);
    return 1;
}

Window Require(Display* display, const std::string& title)
{
    const Window window = FindByTitle(display, DefaultRootWindow(display), title);
    if (window == 0)
        std::fprintf(stderr, "desktop_probe: no window '%s'\n", title.c_str());
    return window;
}

// Keys are pressed in the order given and let go in the reverse order, so
// "Alt_L+Return" is Enter pressed under Alt.
int Key(Display* display, const std::string& title, const std::string& chord)
{
    const Window window = Require(display, title);
    std::vector<KeyCode> codes;
    size_t from = 0;
    while (from <= chord.size()) {
        const size_t plus = chord.find('+', from);
        const std::string name = chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        const KeySym keysym = XStringToKeysym(name.c_str());
        if (keysym == NoSymbol) {
            std::fprintf(stderr, "desktop_probe: no key '%s'\n", name.c_str());
            return 1;
        }
        codes.push_back(XKeysymToKeycode(display, keysym));
        if (plus == std::string::npos)
            break;
        from = plus + 1;
    }
    if (window == 0)
        return 1;
    // Without a window manager nobody gives the window the focus; the game
    // reads keys only while it has it.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XKeyEvent event{};
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.same_screen = True;
    const auto send = [&](int type, KeyCode code) {
        event.type = type;
        event.keycode = code;
        event.time = CurrentTime;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&event));
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    for (const KeyCode code : codes)
        send(KeyPress, code);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        send(KeyRelease, *code);
    return 0;
}

int Close(Display* display, const std::string& title)
{
    const Window window = Require(display, title);
    if (window == 0)
        return 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return 0;
}

// As switching to another program does: the window gains the focus (nobody
// gives it without a window manager) and loses it again.
int Blur(Display* display, const std::string& title)
{
    const Window window = Require(display, title);
    if (window == 0)
        return 1;
    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
    return 0;
}

// What another client may do to any window: the program's next request on it
// fails with BadWindow or BadDrawable.
int Destroy(Display* display, const std::string& title)
{
    const Window window = Require(display, title);
    if (window == 0)
        return 1;
    XDestroyWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx 0x%x\n", window, xcb_get_setup(XGetXCBConnection(display))->resource_id_mask);
    return 0;
}

int Focus(Display* display)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None) {
        std::printf("none\n");
        return 0;
    }
    if (focus == PointerRoot) {
        std::printf("pointer-root\n");
        return 0;
    }
    XTextProperty name{};
    std::string title;
    if (XGetWMName(display, focus, &name) && name.value != nullptr) {
        title.assign(reinterpret_cast<const char*>(name.value), name.nitems);
        XFree(name.value);
    }
    std::printf("0x%lx %s\n", focus, title.c_str());
    return 0;
}

int FocusOn(Display* display, const std::string& title)
{
    const Window window = title == "none" ? None : Require(display, title);
    if (window == 0 && title != "none")
        return 1;
    XSetInputFocus(display, window, window == None ? RevertToNone : RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    return 0;
}

// Where the window lies, in the root's coordinates (without a window
// manager a top-level window's parent is the root).
int Geometry(Display* display, const std::string& title)
{
    const Window window = Require(display, title);
    XWindowAttributes attributes;
    if (window == 0 || !XGetWindowAttributes(display, window, &attributes))
        return 1;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return 1;
    const int border = attributes.border_width;
    std::printf("%d %d %d %d\n", x - border, y - border, attributes.width + 2 * border,
                attributes.height + 2 * border);
    return 0;
}

// The error box's window as a taskbar and a window manager see it.
int BoxDress(Display* display, const std::string& title)
{
    const Window window = Require(display, title);
    if (window == 0)
        return 1;
    const std::string kind = test_support::WindowClass(display, window);
    const Atom allowed = XInternAtom(display, "_NET_WM_ALLOWED_ACTIONS", False);
    const Atom horizontal = XInternAtom(display, "_NET_WM_ACTION_MAXIMIZE_HORZ", False);
    const Atom vertical = XInternAtom(display, "_NET_WM_ACTION_MAXIMIZE_VERT", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    bool maximise = false;
    if (XGetWindowProperty(display, window, allowed, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &value) ==
            Success &&
        value != nullptr) {
        const Atom* actions = reinterpret_cast<const Atom*>(value);
        for (unsigned long i = 0; i < count; ++i)
            maximise = maximise || actions[i] == horizontal || actions[i] == vertical;
        XFree(value);
    }
    std::printf("class=%s maximise=%s\n", kind.c_str(), maximise ? "yes" : "no");
    return 0;
}

// How long the box is out of sight while a window manager takes it anew
// (the box's watch withdraws it and maps it again), as a player sees it: from
// the window's first mapping, each stretch from its unmapping (an event, so
// none is missed however short) or from a sample (every 2 ms) that found it
// not viewable, to the next sample that finds it viewable.
int BoxSight(Display* display, const std::string& title, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto ms = [](Clock::duration span) {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
    };
    Window window = 0;
    bool seen = false, hidden = false, shown = false;
    int stretches = 0;
    long longest = 0;
    std::string kind = "-";
    Clock::time_point hidden_since{}, shown_since{};
    const auto hide = [&](Clock::time_point now) {
        if (!seen || hidden)
            return;
        hidden = true;
        hidden_since = now;
        ++stretches;
    };
    while (Clock::now() < end) {
        if (window == 0) {
            window = FindByTitle(display, DefaultRootWindow(display), title);
            if (window != 0) {
                XSelectInput(display, window, StructureNotifyMask);
                XSync(display, False);
            }
        }
        auto now = Clock::now();
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.window == window)
                seen = true;
            else if (event.type == UnmapNotify && event.xunmap.window == window)
                hide(now);
        }
        XWindowAttributes attributes;
        if (window != 0 && !XGetWindowAttributes(display, window, &attributes)) {
            std::fprintf(stderr, "desktop_probe: the window '%s' went away\n", title.c_str());
            break;
        }
        now = Clock::now();
        const bool viewable = window != 0 && attributes.map_state == IsViewable;
        if (viewable) {
            seen = true;
            if (hidden)
                longest = std::max(longest, ms(now - hidden_since));
            if (!shown)
                shown_since = now;
            hidden = false;
        } else {
            hide(now);
        }
        shown = viewable;
        if (window != 0 && kind == "-")
            kind = test_support::WindowClass(display, window);
        const long steady = shown && kind != "-" ? ms(now - shown_since) : 0;
        if ((stretches > 0 && steady >= 500) || steady >= 3000)
            break;
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, 2);
    }
    if (hidden)
        longest = std::max(longest, ms(Clock::now() - hidden_since));
    if (window != 0)
        kind = test_support::WindowClass(display, window);
    std::printf("hidden-ms=%ld hidden=%d shown=%s class=%s id=0x%lx\n", longest, stretches, shown ? "yes" : "no",
                kind.c_str(), window);
    return seen ? 0 : 1;
}

int Root(Display* display)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, DefaultRootWindow(display), &attributes))
        return 1;
    std::printf("%d %d\n", attributes.width, attributes.height);
    return 0;
}

// The screen as the player sees it, whatever the program believes it drew.
int Grab(Display* display, const char* path)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes))
        return 1;
    XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "desktop_probe: cannot read the screen\n");
        return 1;
    }
    std::vector<unsigned char> rgb(size_t(attributes.width) * size_t(attributes.height) * 3);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* out = &rgb[(size_t(y) * size_t(attributes.width) + size_t(x)) * 3];
            out[0] = (unsigned char)((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            out[1] = (unsigned char)((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            out[2] = (unsigned char)((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return stbi_write_png(path, attributes.width, attributes.height, 3, rgb.data(), attributes.width * 3) ? 0 : 1;
}

int Check(int argc, char** argv)
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(argv[2], &width, &height, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "desktop_probe: '%s' is not a readable image\n", argv[2]);
        return 1;
    }
    std::vector<stbi_uc> image(pixels, pixels + size_t(width) * size_t(height) * 3);
    stbi_image_free(pixels);

    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < image.size() && colours.size() < 64; i += 3)
        colours.insert(uint32_t(image[i]) << 16 | uint32_t(image[i + 1]) << 8 | image[i + 2]);
    if (colours.size() < 16) {
        std::fprintf(stderr, "desktop_probe: the image is blank (%zu colours)\n", colours.size());
        return 1;
    }
    int failures = 0;
    for (int arg = 3; arg + 6 < argc; arg += 7) {
        const int x = std::atoi(argv[arg]), y = std::atoi(argv[arg + 1]);
        const int w = std::atoi(argv[arg + 2]), h = std::atoi(argv[arg + 3]);
        const unsigned long colour = std::strtoul(argv[arg + 4], nullptr, 16);
        const int tolerance = std::atoi(argv[arg + 5]);
        const double share = std::atof(argv[arg + 6]);
        long inside = 0, matching = 0;
        for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
            for (int column = std::max(0, x); column < std::min(width, x + w); ++column) {
                const stbi_uc* p = &image[(size_t(row) * size_t(width) + size_t(column)) * 3];
                const int want[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
                bool near = true;
                for (int c = 0; c < 3; ++c)
                    near = near && std::abs(int(p[c]) - want[c]) <= tolerance;
                ++inside;
                matching += near ? 1 : 0;
            }
        }
        const double found = inside ? 100.0 * double(matching) / double(inside) : 0.0;
        if (found < share) {
            std::fprintf(stderr, "desktop_probe: %06lx covers %.1f%% of (%d,%d %dx%d), wanted %.1f%%\n", colour, found,
                         x, y, w, h, share);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// The window manager's stacking order of its clients, bottom first.
std::vector<Window> Stacking(Display* display)
{
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", True);
    std::vector<Window> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (list != None && XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type,
                                           &format, &count, &left, &data) == Success &&
        type == XA_WINDOW && format == 32 && data) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    return windows;
}

int StandsAbove(Display* display, const std::string& upper, const std::string& lower)
{
    const Window up = Require(display, upper), down = Require(display, lower);
    if (up == 0 || down == 0)
        return 1;
    const std::vector<Window> order = Stacking(display);
    const auto up_at = std::find(order.begin(), order.end(), up);
    const auto down_at = std::find(order.begin(), order.end(), down);
    if (up_at != order.end() && down_at != order.end() && up_at > down_at)
        return 0;
    std::fprintf(stderr, "desktop_probe: '%s' (0x%lx) is not above '%s' (0x%lx); stacking, bottom first:", upper.c_str(),
                 up, lower.c_str(), down);
    for (const Window window : order)
        std::fprintf(stderr, " 0x%lx", window);
    std::fprintf(stderr, "\n");
    return 1;
}

int Lit(int argc, char** argv)
{
    if (argc != 8)
        return 2;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(argv[2], &width, &height, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "desktop_probe: '%s' is not a readable image\n", argv[2]);
        return 1;
    }
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
    const double share = std::atof(argv[7]);
    long inside = 0, lit = 0;
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
        for (int column = std::max(0, x); column < std::min(width, x + w); ++column) {
            const stbi_uc* p = &pixels[(size_t(row) * size_t(width) + size_t(column)) * 3];
            ++inside;
            lit += (p[0] > 8 || p[1] > 8 || p[2] > 8) ? 1 : 0;
        }
    }
    stbi_image_free(pixels);
    const double found = inside ? 100.0 * double(lit) / double(inside) : 0.0;
    if (found >= share)
        return 0;
    std::fprintf(stderr, "desktop_probe: %.1f%% of (%d,%d %dx%d) is lit, wanted %.1f%%\n", found, x, y, w, h, share);
    return 1;
}

int ShownFullscreen(Display* display, const std::string& title)
{
    const Window window = Require(display, title);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool shown = false;
    if (window != 0 && XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                                          &left, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        shown = std::find(atoms, atoms + count, full) != atoms + count;
    }
    if (data)
        XFree(data);
    return shown ? 0 : 1;
}

// Runs the program in this process's place with SIGCHLD ignored, which the
// program inherits through exec.
int IgnoringChildSignal(char** command)
{
    signal(SIGCHLD, SIG_IGN);
    execv(command[0], command);
    std::fprintf(stderr, "desktop_probe: cannot run '%s': %s\n", command[0], std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "ignoring-sigchld") == 0)
        return IgnoringChildSignal(argv + 2);
    if (argc >= 3 && std::strcmp(argv[1], "check") == 0)
        return Check(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "lit") == 0)
        return Lit(argc, argv);
    const bool alone = argc == 2 && (std::strcmp(argv[1], "root") == 0 || std::strcmp(argv[1], "focus") == 0);
    if (argc < 3 && !alone) {
        std::fprintf(stderr, "usage: desktop_probe wait|gone|key|close|blur|destroy|geometry|root|focus|focus-on|box-dress|"
                             "box-sight|ignoring-sigchld|grab|check|above|lit|fullscreen ...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        // The check's own trouble, told apart from what it checks.
        std::fprintf(stderr, "desktop_probe: cannot open the display '%s'\n", XDisplayName(nullptr));
        return kDisplayUnreachable;
    }
    XSetErrorHandler(IgnoreErrors);
    int result = 2;
    const std::string command = argv[1];
    if (command == "wait" && argc == 4)
        result = Wait(display, argv[2], std::atof(argv[3]));
    else if (command == "key" && argc == 4)
        result = Key(display, argv[2], argv[3]);
    else if (command == "close")
        result = Close(display, argv[2]);
    else if (command == "blur")
        result = Blur(display, argv[2]);
    else if (command == "destroy")
        result = Destroy(display, argv[2]);
    else if (command == "gone" && argc == 4)
        result = Gone(display, argv[2], std::atof(argv[3]));
    else if (command == "geometry")
        result = Geometry(display, argv[2]);
    else if (command == "root")
        result = Root(display);
    else if (command == "focus")
        result = Focus(display);
    else if (command == "focus-on")
        result = FocusOn(display, argv[2]);
    else if (command == "box-dress")
        result = BoxDress(display, argv[2]);
    else if (command == "box-sight" && argc == 4)
        result = BoxSight(display, argv[2], std::atof(argv[3]));
    else if (command == "grab")
        result = Grab(display, argv[2]);
    else if (command == "fullscreen")
        result = ShownFullscreen(display, argv[2]);
    else if (command == "above" && argc == 4)
        result = StandsAbove(display, argv[2], argv[3]);
    XCloseDisplay(display);
    return result;
}
