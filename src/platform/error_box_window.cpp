// The error box's window watched over Xlib; see error_box_window.h.
#include "platform/error_box_window.h"

#include <signal.h>
#include <unistd.h>

#ifdef VANTREL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/x11_focus.h"
#endif

namespace platform {

#ifdef VANTREL_HAVE_X11
namespace {

// Read by Xlib's error handlers, which run in the box's process and in
// SDL's helper alike (a fork of it sharing the one copy of Xlib), and by the
// box's handlers of the helper's word.
volatile sig_atomic_t g_box_process = 0;
volatile sig_atomic_t g_closed_status = 0;
volatile sig_atomic_t g_cut_status = 0;

// How SDL's helper tells the box's process what it met.
constexpr int kClosedSignal = SIGUSR1;
constexpr int kCutSignal = SIGUSR2;

sigset_t HelpersWord()
{
    sigset_t word;
    sigemptyset(&word);
    sigaddset(&word, kClosedSignal);
    sigaddset(&word, kCutSignal);
    return word;
}

int OnXError(Display*, XErrorEvent* error)
{
    // The watch's own requests may name a window that has just gone.
    if (getpid() == pid_t(g_box_process))
        return 0;
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        kill(pid_t(g_box_process), kClosedSignal);
        _exit(g_closed_status);
    }
    return 0;
}

// The connection is gone (another program killed the client, or the server
// went away): Xlib ends the process after this, which must not print. In the
// box's process (the watch's connection) the box ends here as it would by
// the helper's word, so that both connections tell the same.
int OnXConnectionLoss(Display*)
{
    if (getpid() != pid_t(g_box_process))
        kill(pid_t(g_box_process), kCutSignal);
    _exit(g_cut_status);
}

// What a window manager reads of the Motif hints: the functions it offers
// and the decorations it draws (flags, functions, decorations, input mode,
// status).
constexpr long kMotifFunctions = 1L << 0, kMotifDecorations = 1L << 1;
constexpr long kFunctionMove = 1L << 2, kFunctionMinimise = 1L << 3, kFunctionClose = 1L << 5;
constexpr long kDecorBorder = 1L << 1, kDecorTitle = 1L << 3, kDecorMenu = 1L << 4, kDecorMinimise = 1L << 5;

// How long a window manager may take to let the window go when it is made to
// take it anew, counted from the withdraw, before the window is shown again
// regardless. The box is out of sight meanwhile, so this is a blink; a
// manager answers a withdraw with one event's work (13 to 34 ms seen for the
// whole re-take under openbox), so a busy or preempted one still answers
// within it. Shown again early, it is still taken anew: the manager reads
// the map after the withdraw.
constexpr auto kRemanageWait = std::chrono::milliseconds(150);

// WM_STATE's first word for a window its manager does not hold (ICCCM 4.1.3.1).
constexpr long kWithdrawnState = 0;

// Shown again, the box is looked at this often until it is in sight. A map
// sent while a manager was ending went to it and was lost; with no manager
// left, the next look maps it at once.
constexpr auto kShowLook = std::chrono::milliseconds(20);
// How long a live manager may take to put the box in sight before it is
// mapped again: one that replaced the ending one never saw the first map. A
// manager that is only slow reads the second map as one for a window it
// holds, so this leaves room for a loaded machine rather than the blink.
constexpr auto kShowWait = std::chrono::milliseconds(1000);
// Maps sent in all: one lost to an ending manager, one to the next.
constexpr int kShowMaps = 3;

// While a window manager runs and the box is in sight, the watch looks this
// often whether the manager is still there: one that ends tells nobody (its
// last acts, such as setting the focus to follow the pointer, may come after
// it let the box go), and the box is to take the keyboard again once it
// ended.
constexpr auto kManagerLook = std::chrono::milliseconds(250);

// What the watch selects on the box's window: its mapping, reparenting and
// end, its properties (its title, WM_STATE), and the focus leaving it.
constexpr long kBoxEvents = StructureNotifyMask | PropertyChangeMask | FocusChangeMask;

} // namespace

struct CErrorBoxWindowWatch::State {
    Display* display = nullptr;
    std::string title;
    std::string window_class;
    int wake[2] = {-1, -1};
    std::thread thread;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previous_io = nullptr;
    struct sigaction previous_closed {};
    struct sigaction previous_cut {};
    sigset_t previous_mask{};
    Atom net_wm_name = None;
    Atom utf8 = None;
    Atom wm_state = None;

    // The window's title as UTF-8 (_NET_WM_NAME) or, without it, the bytes
    // of WM_NAME: the titles looked for are plain ASCII.
    bool HasTitle(Window window) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        bool same = false;
        if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                               &value) == Success &&
            value != nullptr && type == utf8) {
            same = title == std::string(reinterpret_cast<const char*>(value), count);
            XFree(value);
            return same;
        }
        if (value != nullptr)
            XFree(value);
        XTextProperty name{};
        if (XGetWMName(display, window, &name) && name.value != nullptr) {
            same = title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
            XFree(name.value);
        }
        return same;
    }

    void Dress(Window window) const
    {
        std::string name = window_class, kind = window_class;
        XClassHint hint{name.data(), kind.data()};
        XSetClassHint(display, window, &hint);
        const long motif[5] = {kMotifFunctions | kMotifDecorations, kFunctionMove | kFunctionMinimise | kFunctionClose,
                               kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimise, 0, 0};
        const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        XChangeProperty(display, window, hints, hints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
    }

    // Whether a window manager has taken the window: it holds it in a frame
    // of its own, or (one that draws no frames) gave it a WM_STATE other
    // than Withdrawn, which is how some let a window go (ICCCM 4.1.4).
    bool Managed(Window window) const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return false;
        if (children != nullptr)
            XFree(children);
        if (parent != root)
            return true;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        const bool read = XGetWindowProperty(display, window, wm_state, 0, 2, False, wm_state, &type, &format, &items,
                                             &after, &value) == Success &&
                          value != nullptr && type == wm_state && format == 32 && items >= 1;
        const bool held = read && reinterpret_cast<const long*>(value)[0] != kWithdrawnState;
        if (value != nullptr)
            XFree(value);
        return held;
    }

    // The window's map state (IsUnmapped, IsUnviewable, IsViewable), or -1
    // when it is gone.
    int MapState(Window window) const
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, window, &attributes) ? attributes.map_state : -1;
    }

    // Whether a window manager runs: a map is then a request to it.
    bool ManagerRuns() const { return X11ManagerRuns(display); }

    // Without a window manager nobody gives the box the keyboard's focus:
    // Return and Escape would close it only under the pointer, and not at
    // all where a window that went before it left the focus at None. So,
    // whenever it is in sight and no manager runs, the box takes it: as it
    // comes in sight (`anew`: found shown, mapped again, or a manager it was
    // shown under ended), from whoever holds it; at other times only from
    // nobody (None, or following the pointer, as the focus is left after a
    // window or a manager that held it went), since a window given the
    // focus meanwhile was given it on purpose. It falls back to the pointer
    // when the box goes, however its process ends; see GiveFocusBack for
    // the box that closes. Under a manager the manager gives it, and the
    // watch only looks, now and then, whether the manager is still there.
    void Focus(bool anew)
    {
        if (MapState(box) != IsViewable)
            return;
        if (ManagerRuns()) {
            manager_seen = true;
            manager_look = std::chrono::steady_clock::now() + kManagerLook;
            return;
        }
        anew = anew || manager_seen;
        manager_seen = false;
        const Window now = X11InputFocus(display);
        if (now == box || (!anew && now != None && now != PointerRoot))
            return;
        if (!focused)
            focus_found = now;
        focused = true;
        XSetInputFocus(display, box, RevertToPointerRoot, CurrentTime);
        XFlush(display);
    }

    // Time to look whether the window manager the box was last seen under is
    // still there; once it ended, the box takes the focus as shown anew.
    void LookAtTheManager()
    {
        if (ManagerRuns()) {
            manager_look = std::chrono::steady_clock::now() + kManagerLook;
            return;
        }
        Focus(true);
        manager_seen = false;
    }

    // The box gone (or its process ending): the focus it took goes back to
    // the window that held it before, when that window is still there and
    // nobody took the focus since; otherwise it follows the pointer.
    void GiveFocusBack()
    {
        if (!focused)
            return;
        focused = false;
        const Window left[] = {box, PointerRoot};
        X11RestoreFocus(display, focus_found, left);
        XFlush(display);
    }

    // Whether a window manager took the box and mapped it. A manager without
    // frames may give it WM_STATE well before it maps it: withdrawn then,
    // the unmap would find nothing mapped, and the manager would map it and
    // only then read the withdraw's notice.
    bool Taken() const
    {
        const int state = MapState(box);
        return state != -1 && state != IsUnmapped && Managed(box);
    }

    // Whether a change of the property may make the window the box, or tell
    // that a window manager took it.
    bool Telling(Atom property) const
    {
        return property == XA_WM_NAME || property == net_wm_name || property == wm_state;
    }

    // A window manager reads the class and the hints when it takes a window:
    // one that took it before it was dressed lets it go and takes it anew.
    // Only the manager's answers to this withdraw count, those with a serial
    // from `withdrawn` on: a change queued from before tells nothing of it.
    void Remanage()
    {
        retake = Retake::letting_go;
        withdrawn = NextRequest(display);
        due = std::chrono::steady_clock::now() + kRemanageWait;
        XWithdrawWindow(display, box, DefaultScreen(display));
    }

    // The manager let the box go (a manager with frames gave it back to the
    // root, one without deleted its WM_STATE or set it to Withdrawn), or the
    // wait is over: it is shown again for the manager to take anew, and
    // looked at until it is in sight.
    void ShowAgain()
    {
        retake = Retake::showing;
        maps = 0;
        Map();
    }

    void Map()
    {
        ++maps;
        const auto now = std::chrono::steady_clock::now();
        map_wait_end = now + kShowWait;
        due = now + kShowLook;
        XMapWindow(display, box);
    }

    // The box shown again and not yet in sight: mapped again when no manager
    // is left to map it, or when a live one let the wait go by. Mapped but
    // not in sight at the end of the wait, it is where its manager keeps it
    // (another desktop, iconified), which a map would not change.
    void LookAtTheShownBox()
    {
        const int state = MapState(box);
        if (state == -1 || state == IsViewable) {
            retake = Retake::done;
            return;
        }
        const bool waited = std::chrono::steady_clock::now() >= map_wait_end;
        if (state == IsUnmapped && maps < kShowMaps && (waited || !ManagerRuns())) {
            Map();
            return;
        }
        if (waited) {
            retake = Retake::done;
            return;
        }
        due = std::chrono::steady_clock::now() + kShowLook;
    }

    // Whether the event is the manager's answer to the withdraw. A WM_STATE
    // of Withdrawn on a box still mapped is not: the manager mapped it after
    // the withdraw, and a map now would be no request to it.
    bool LetGo(const XEvent& event) const
    {
        if (event.xany.serial < withdrawn)
            return false;
        if (event.type == ReparentNotify)
            return event.xreparent.window == box && event.xreparent.parent == DefaultRootWindow(display);
        return event.type == PropertyNotify && event.xproperty.window == box && event.xproperty.atom == wm_state &&
               !Managed(box) && MapState(box) == IsUnmapped;
    }

    bool Waiting() const { return retake == Retake::letting_go || retake == Retake::showing; }

    // Milliseconds from now to `when`, for poll.
    static int MillisecondsTo(std::chrono::steady_clock::time_point when)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
        return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }

    // Milliseconds to the end of the present wait.
    int WaitLeft() const { return MillisecondsTo(due); }

    // How long poll may wait for an event: until the present wait ends, or
    // the next look at the window manager is due, whichever comes first.
    int PollTimeout() const
    {
        int timeout = Waiting() ? WaitLeft() : -1;
        if (manager_seen) {
            const int look = MillisecondsTo(manager_look);
            timeout = timeout < 0 ? look : std::min(timeout, look);
        }
        return timeout;
    }

    // Looks at a window as it stands now: the box when it carries the title,
    // dressed at once, and made to be managed anew when a manager has it.
    void Look(Window window)
    {
        if (box != 0 || !HasTitle(window))
            return;
        box = window;
        XSelectInput(display, box, kBoxEvents);
        Dress(box);
        if (Taken())
            Remanage();
        else
            Focus(true);
    }

    // Waits for the box's window and dresses it; ends when `wake` is written.
    // The box is found whatever the order of its window's creation, naming,
    // mapping and taking by a window manager against this thread's own
    // requests: each new top-level window is watched from its creation on,
    // and looked at as it stands once the watch is in place, so what
    // happened before is seen in its state and what happens after comes as
    // an event.
    void Watch()
    {
        const Window root = DefaultRootWindow(display);
        for (;;) {
            XFlush(display);
            pollfd ready[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (XPending(display) == 0) {
                const int got = poll(ready, 2, PollTimeout());
                if (got < 0)
                    continue;
                if (ready[1].revents != 0)
                    return;
            }
            // No answer from the manager in time: shown again as it is; or
            // time to look at the box shown again. The deadline holds however
            // many other events come meanwhile.
            if (Waiting() && WaitLeft() == 0) {
                if (retake == Retake::letting_go)
                    ShowAgain();
                else
                    LookAtTheShownBox();
                continue;
            }
            if (manager_seen && MillisecondsTo(manager_look) == 0)
                LookAtTheManager();
            while (XPending(display) > 0) {
                XEvent event{};
                XNextEvent(display, &event);
                if (retake == Retake::letting_go && LetGo(event)) {
                    ShowAgain();
                    continue;
                }
                Window window = 0;
                switch (event.type) {
                case CreateNotify:
                    if (event.xcreatewindow.parent == root && box == 0 && !event.xcreatewindow.override_redirect) {
                        XSelectInput(display, event.xcreatewindow.window, kBoxEvents);
                        window = event.xcreatewindow.window;
                    }
                    break;
                case MapNotify:
                    window = event.xmap.window;
                    break;
                case ReparentNotify:
                    window = event.xreparent.window;
                    break;
                case PropertyNotify:
                    if (Telling(event.xproperty.atom))
                        window = event.xproperty.window;
                    break;
                case DestroyNotify:
                    if (box != 0 && event.xdestroywindow.window == box) {
                        GiveFocusBack();
                        return;
                    }
                    break;
                case FocusOut:
                    window = event.xfocus.window;
                    break;
                default:
                    break;
                }
                if (window == 0)
                    continue;
                if (box == 0)
                    Look(window);
                else if (window == box && retake == Retake::not_yet && Taken())
                    Remanage();
                else if (window == box)
                    Focus(event.type == MapNotify);
            }
        }
    }

    // How far the box's taking anew went: not begun; withdrawn, waiting for
    // the manager to let it go; shown again, waiting for it to be in sight;
    // over (it happens once).
    enum class Retake { not_yet, letting_go, showing, done };

    // The box's window once found; whether it took the focus (and not yet
    // gave it back) and where the focus was before it first took it; whether
    // a window manager ran when it was last asked with the box in sight, and
    // when it is to be asked again; and the box's taking anew: the withdraw's
    // first request's serial, the maps sent since and the end of the present
    // one's wait, and when the watch must next act without an event.
    Window box = 0;
    bool focused = false;
    Window focus_found = None;
    bool manager_seen = false;
    std::chrono::steady_clock::time_point manager_look;
    Retake retake = Retake::not_yet;
    unsigned long withdrawn = 0;
    int maps = 0;
    std::chrono::steady_clock::time_point map_wait_end;
    std::chrono::steady_clock::time_point due;
};

CErrorBoxWindowWatch::CErrorBoxWindowWatch(const std::string& title, const std::string& window_class,
                                           int closed_status, int cut_status)
{
    g_box_process = getpid();
    g_closed_status = closed_status;
    g_cut_status = cut_status;
    auto state = std::make_unique<State>();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = [](int) { _exit(g_closed_status); };
    sigaction(kClosedSignal, &action, &state->previous_closed);
    action.sa_handler = [](int) { _exit(g_cut_status); };
    sigaction(kCutSignal, &action, &state->previous_cut);
    // The helper's word is taken by this thread, which SDL's wait for the
    // helper holds: the helper sends it before it ends, so it ends the box
    // before the wait could see the helper's end and fail the box.
    const sigset_t word = HelpersWord();
    pthread_sigmask(SIG_UNBLOCK, &word, &state->previous_mask);
    // Set here, before SDL's helper is forked, so the helper has them too.
    state->previous = XSetErrorHandler(OnXError);
    state->previous_io = XSetIOErrorHandler(OnXConnectionLoss);
    _state = std::move(state);
    // Opened on this thread: the helper is forked from it, and Xlib's own
    // locks must not be held by another thread at that moment.
    _state->display = XOpenDisplay(nullptr);
    if (_state->display == nullptr || pipe2(_state->wake, O_CLOEXEC) != 0)
        return;
    fcntl(ConnectionNumber(_state->display), F_SETFD, FD_CLOEXEC);
    _state->title = title;
    _state->window_class = window_class;
    _state->net_wm_name = XInternAtom(_state->display, "_NET_WM_NAME", False);
    _state->utf8 = XInternAtom(_state->display, "UTF8_STRING", False);
    _state->wm_state = XInternAtom(_state->display, "WM_STATE", False);
    XSelectInput(_state->display, DefaultRootWindow(_state->display), SubstructureNotifyMask);
    XSync(_state->display, False);
    // The watching thread never takes the helper's word.
    sigset_t during{};
    pthread_sigmask(SIG_BLOCK, &word, &during);
    _state->thread = std::thread([state = _state.get()] { state->Watch(); });
    pthread_sigmask(SIG_SETMASK, &during, nullptr);
}

CErrorBoxWindowWatch::~CErrorBoxWindowWatch()
{
    if (_state->thread.joinable()) {
        const char stop = 0;
        [[maybe_unused]] const ssize_t sent = write(_state->wake[1], &stop, 1);
        _state->thread.join();
        // The box closed: SDL's helper ended, and the server may not yet have
        // destroyed its window, whose end the watch then never saw.
        _state->GiveFocusBack();
    }
    for (const int fd : _state->wake) {
        if (fd >= 0)
            close(fd);
    }
    if (_state->display != nullptr)
        XCloseDisplay(_state->display);
    XSetIOErrorHandler(_state->previous_io);
    XSetErrorHandler(_state->previous);
    pthread_sigmask(SIG_SETMASK, &_state->previous_mask, nullptr);
    sigaction(kCutSignal, &_state->previous_cut, nullptr);
    sigaction(kClosedSignal, &_state->previous_closed, nullptr);
}

#else

struct CErrorBoxWindowWatch::State {};

CErrorBoxWindowWatch::CErrorBoxWindowWatch(const std::string&, const std::string&, int, int) {}
CErrorBoxWindowWatch::~CErrorBoxWindowWatch() = default;

#endif

} // namespace platform
