// The error box's process told of its display's loss by either of the two
// connections that see it, each alone: the watch's own connection in the
// box's process, and the connection of SDL's helper (a fork of the box's
// process) while the box waits for the helper. Both must end the box with
// the status that tells the display's loss, never with that of a box that
// could not be shown. The display is a server of the least kind in this
// process, which drops a connection as a server that goes away does.
//
// The box's window dressed on a real X server of the test's own, whatever the
// order of its creation, naming, mapping and taking by a window manager (a
// second client of the test's, acting as one that draws frames or as one that
// draws none) against the watch's own reading: the box's process is held
// stopped while it happens. Taken anew, the box is out of sight for no more
// than a blink, also while another window moves on the screen, and in sight
// at the end: held by a manager that maps it well after it took it, shown
// without one that ended as it was to take it anew. Without a manager the box
// has the keyboard's focus (nobody else would give it), also again once a
// manager that came while it showed ended, and gives it back as it goes to
// the window that held it before (to the pointer when that is gone); under
// one it leaves the focus to the manager.
#include "platform/error_box_window.h"

#include <gtest/gtest.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/own_x_server.h"
#include "support/x_unmanaged_window.h"
#include "support/x_window_class.h"

namespace {

constexpr int kBoxWatchClosed = 4;
constexpr int kBoxWatchCut = 5;
// The box's process ended otherwise: no word came, or SDL's wait saw the
// helper's end first (SDL then fails the box, which ends with 1).
constexpr int kBoxWatchNoWord = 70;
constexpr int kBoxWatchHelperSeen = 1;
// Hang guards, with room for a loaded machine and the sanitizer build.
constexpr int kBoxWatchGuardMs = 60000;

// Waits until the descriptor can be read, within the guard.
bool BoxWatchReadable(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    int got = 0;
    while ((got = poll(&ready, 1, kBoxWatchGuardMs)) < 0 && errno == EINTR) {
    }
    return got == 1;
}

bool BoxWatchRead(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    while (size > 0) {
        if (!BoxWatchReadable(fd))
            return false;
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

bool BoxWatchSkip(int fd, size_t size)
{
    std::vector<unsigned char> skipped(size);
    return size == 0 || BoxWatchRead(fd, skipped.data(), size);
}

bool BoxWatchWrite(int fd, const std::vector<unsigned char>& bytes)
{
    return write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

void BoxWatchPut(std::vector<unsigned char>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

size_t BoxWatchPadded(size_t size)
{
    return (size + 3) / 4 * 4;
}

// A display server that takes a connection, answers its setup as a screen
// of one depth and one visual (little-endian clients only) and each request
// that has a reply with an empty one; dropping the connection is the test's.
// It listens where a client looks first for its display, Linux's abstract
// socket of that name, and leaves no file behind.
class BoxWatchDisplay {
public:
    BoxWatchDisplay()
    {
        _socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int number = 700000 + int(getpid() % 90000), tries = 0; tries < 100; ++number, ++tries) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(_socket, reinterpret_cast<const sockaddr*>(&address), size) == 0 && listen(_socket, 4) == 0) {
                name = ":" + std::to_string(number);
                return;
            }
        }
    }
    ~BoxWatchDisplay() { close(_socket); }
    BoxWatchDisplay(const BoxWatchDisplay&) = delete;
    BoxWatchDisplay& operator=(const BoxWatchDisplay&) = delete;

    // The next client with its setup answered, or -1.
    int Accept() const
    {
        if (!BoxWatchReadable(_socket))
            return -1;
        const int client = accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC);
        // The byte order, the protocol's version, then the lengths of the
        // authorisation's name and data, which follow.
        unsigned char setup[12] = {};
        const bool read = client >= 0 && BoxWatchRead(client, setup, sizeof setup) && setup[0] == 'l';
        const size_t rest = BoxWatchPadded(setup[6] | setup[7] << 8) + BoxWatchPadded(setup[8] | setup[9] << 8);
        if (!read || !BoxWatchSkip(client, rest) || !BoxWatchWrite(client, SetupReply())) {
            if (client >= 0)
                close(client);
            return -1;
        }
        return client;
    }

    // Answers the client's requests until it synced (a GetInputFocus was
    // answered); false when it did not within the guard.
    static bool AnswerUntilSynced(int client)
    {
        constexpr unsigned char kInternAtom = 16, kGetProperty = 20, kGetInputFocus = 43, kQueryExtension = 98;
        for (uint16_t sequence = 1;; ++sequence) {
            // The opcode, a byte of its own, the length in four-byte units.
            unsigned char head[4] = {};
            if (!BoxWatchRead(client, head, sizeof head))
                return false;
            const size_t length = size_t(head[2] | head[3] << 8) * 4;
            if (length < sizeof head || !BoxWatchSkip(client, length - sizeof head))
                return false;
            const unsigned char opcode = head[0];
            if (opcode != kInternAtom && opcode != kGetProperty && opcode != kGetInputFocus &&
                opcode != kQueryExtension)
                continue;
            // No atom, no property, no focus, no extension.
            std::vector<unsigned char> reply = {1, 0};
            BoxWatchPut(reply, sequence, 2);
            reply.resize(32, 0);
            if (!BoxWatchWrite(client, reply))
                return false;
            if (opcode == kGetInputFocus)
                return true;
        }
    }

    std::string name; // empty when no display number was free

private:
    static std::vector<unsigned char> SetupReply()
    {
        std::vector<unsigned char> reply = {1, 0};
        BoxWatchPut(reply, 11, 2);
        BoxWatchPut(reply, 0, 2);
        // The rest in four-byte units: the fixed part, the vendor, two
        // pixmap formats, one screen of one depth of one visual.
        BoxWatchPut(reply, (32 + 4 + 16 + 40 + 8 + 24) / 4, 2);
        BoxWatchPut(reply, 1, 4);          // release
        BoxWatchPut(reply, 0x200000, 4);   // resource id base
        BoxWatchPut(reply, 0x1fffff, 4);   // resource id mask
        BoxWatchPut(reply, 0, 4);          // motion buffer
        BoxWatchPut(reply, 4, 2);          // vendor's length
        BoxWatchPut(reply, 0xffff, 2);     // longest request
        reply.insert(reply.end(), {1, 2, 0, 0, 32, 32, 8, 255, 0, 0, 0, 0});
        reply.insert(reply.end(), {'t', 'e', 's', 't'});
        reply.insert(reply.end(), {1, 1, 32, 0, 0, 0, 0, 0, 24, 32, 32, 0, 0, 0, 0, 0});
        BoxWatchPut(reply, 0x100, 4);      // root
        BoxWatchPut(reply, 0x20, 4);       // colormap
        BoxWatchPut(reply, 0xffffff, 4);   // white
        BoxWatchPut(reply, 0, 4);          // black
        BoxWatchPut(reply, 0, 4);          // input masks
        BoxWatchPut(reply, 800, 2);
        BoxWatchPut(reply, 600, 2);
        BoxWatchPut(reply, 200, 2);
        BoxWatchPut(reply, 150, 2);
        BoxWatchPut(reply, 1, 2);          // installed colormaps
        BoxWatchPut(reply, 1, 2);
        BoxWatchPut(reply, 0x21, 4);       // root visual
        reply.insert(reply.end(), {0, 0, 24, 1});
        reply.insert(reply.end(), {24, 0, 1, 0, 0, 0, 0, 0});
        BoxWatchPut(reply, 0x21, 4);
        reply.insert(reply.end(), {4, 8}); // TrueColor, 8 bits a colour
        BoxWatchPut(reply, 256, 2);
        BoxWatchPut(reply, 0xff0000, 4);
        BoxWatchPut(reply, 0x00ff00, 4);
        BoxWatchPut(reply, 0x0000ff, 4);
        BoxWatchPut(reply, 0, 4);
        return reply;
    }

    int _socket = -1;
};

// Waits (within the guard) until every other thread of this process, the
// watch's, sleeps in its poll. clang 14's AddressSanitizer does not hold its
// allocator across fork: a fork while the watch's thread allocates (as it
// does starting up) leaves the child's first allocation waiting for ever.
// The program's own build allocates with the C library, which does.
void BoxWatchAwaitTheWatchsRest()
{
    namespace fs = std::filesystem;
    const std::string self = std::to_string(gettid());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoxWatchGuardMs);
    while (std::chrono::steady_clock::now() < deadline) {
        bool resting = true;
        std::error_code unread;
        for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", unread)) {
            if (task.path().filename() == self)
                continue;
            std::string fields, state, where;
            std::getline(std::ifstream(task.path() / "stat"), fields);
            // The state follows the command's name, which ends with ')'.
            if (const size_t end = fields.rfind(')'); end != std::string::npos && end + 2 < fields.size())
                state = fields.substr(end + 2, 1);
            std::getline(std::ifstream(task.path() / "wchan"), where);
            // Where the kernel does not say where a thread sleeps, asleep is enough.
            const bool in_poll = where == "0" || where.empty() || where.find("poll") != std::string::npos;
            resting = resting && state == "S" && in_poll;
        }
        if (resting)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The box's process as ShowErrorBoxFromInput runs it, on `display`: the
// watch, then (with `helper`) SDL's helper forked, which syncs and waits
// for events, while the box waits for it and, should it see its end, ends
// as SDL's failure makes it end.
[[noreturn]] void BoxWatchBoxProcess(const std::string& display, bool helper)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XAUTHORITY", "/dev/null", 1);
    const platform::CErrorBoxWindowWatch watch("Error", "vantrel", kBoxWatchClosed, kBoxWatchCut);
    if (!helper) {
        sleep(kBoxWatchGuardMs / 1000);
        _exit(kBoxWatchNoWord);
    }
    BoxWatchAwaitTheWatchsRest();
    const pid_t drawer = fork();
    if (drawer == 0) {
        Display* connection = XOpenDisplay(nullptr);
        if (connection == nullptr)
            _exit(kBoxWatchNoWord);
        XSync(connection, False);
        for (XEvent event; true;)
            XNextEvent(connection, &event);
    }
    while (waitpid(drawer, nullptr, 0) < 0 && errno == EINTR) {
    }
    _exit(kBoxWatchHelperSeen);
}

// How a process ended: its exit status, else 128 and the signal; -1 when it
// outlived the guard (then it is killed).
int BoxWatchEnd(pid_t pid)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoxWatchGuardMs);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(ErrorBoxWindow, TheWatchsOwnConnectionLostEndsTheBoxAsTheDisplaysLoss)
{
    const BoxWatchDisplay display;
    ASSERT_FALSE(display.name.empty());
    const pid_t box = fork();
    ASSERT_GE(box, 0);
    if (box == 0)
        BoxWatchBoxProcess(display.name, false);
    const int watch = display.Accept();
    const bool synced = watch >= 0 && BoxWatchDisplay::AnswerUntilSynced(watch);
    if (watch >= 0)
        close(watch);
    const int end = BoxWatchEnd(box);
    ASSERT_TRUE(synced);
    EXPECT_EQ(end, kBoxWatchCut);
}

TEST(ErrorBoxWindow, TheHelpersConnectionLostEndsTheBoxAsTheDisplaysLossBeforeItsWaitSeesTheHelperEnd)
{
    const BoxWatchDisplay display;
    ASSERT_FALSE(display.name.empty());
    const pid_t box = fork();
    ASSERT_GE(box, 0);
    if (box == 0)
        BoxWatchBoxProcess(display.name, true);
    // The watch's connection stays; the helper's goes.
    const int watch = display.Accept();
    const bool watch_synced = watch >= 0 && BoxWatchDisplay::AnswerUntilSynced(watch);
    const int helper = watch_synced ? display.Accept() : -1;
    const bool helper_synced = helper >= 0 && BoxWatchDisplay::AnswerUntilSynced(helper);
    if (helper >= 0)
        close(helper);
    const int end = BoxWatchEnd(box);
    if (watch >= 0)
        close(watch);
    ASSERT_TRUE(watch_synced && helper_synced);
    EXPECT_EQ(end, kBoxWatchCut);
}

namespace {

// The test's window manager: none; one that frames each window it takes; or
// one that draws no frames, tells a window it holds by a WM_STATE of Normal
// and, when the client withdraws the window, deletes it or sets it to
// Withdrawn, as managers without frames do; or one of the last kind that,
// busy, maps a window 100 ms after it gave it its WM_STATE.
enum class BoxWatchManager {
    none,
    frames,
    no_frames_deleting_state,
    no_frames_withdrawn_state,
    no_frames_mapping_late,
};

// What the test's window manager and the box's helper do to the box's
// window, each before or after the watch reads what the server told it.
struct BoxWatchDressCase {
    const char* what;
    BoxWatchManager manager;
    bool named_while_held;
    bool mapped_while_held;
    bool moving; // another client's window moves on the screen every 300 ms
    // The manager ends (its connection closed) as it reads the first map
    // request after it let a window go: that request is lost with it.
    bool ends_after_letting_go = false;
};

// The longest the box may be out of sight while it is taken anew: a blink.
constexpr long kBoxWatchBlinkMs = 300;
// Out of sight this long, the box is lost to the player whatever the
// machine's load: the case stops waiting for it.
constexpr long kBoxWatchLostMs = 3000;
// In sight this long without being taken anew, it never will be, whatever
// the machine's load: the case stops waiting for it.
constexpr long kBoxWatchSettledMs = 10000;

// The box's process for the dress runs: the watch, a word on `ready` once it
// is in place, then nothing but waiting to be ended.
[[noreturn]] void BoxWatchDressProcess(const std::string& display, int ready)
{
    setenv("DISPLAY", display.c_str(), 1);
    const platform::CErrorBoxWindowWatch watch("Error", "vantrel", kBoxWatchClosed, kBoxWatchCut);
    const char word = 1;
    if (write(ready, &word, 1) != 1)
        _exit(kBoxWatchNoWord);
    for (;;)
        pause();
}

// Starts the box's process for the dress runs: its pid (-1 when it could
// not be started), and in `watching` whether its watch came to be in place.
pid_t BoxWatchStartDressProcess(const std::string& display, bool* watching)
{
    *watching = false;
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t box = fork();
    if (box == 0)
        BoxWatchDressProcess(display, ready[1]);
    close(ready[1]);
    char word = 0;
    *watching = box > 0 && BoxWatchRead(ready[0], &word, 1);
    close(ready[0]);
    return box;
}

// Whether the window carries Motif hints.
bool BoxWatchHasMotifHints(Display* display, Window window)
{
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const bool has = XGetWindowProperty(display, window, hints, 0, 5, False, hints, &type, &format, &count, &after,
                                        &value) == Success &&
                     type == hints && count == 5;
    if (value != nullptr)
        XFree(value);
    return has;
}

bool BoxWatchViewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

constexpr long kBoxWatchNormalState = 1, kBoxWatchWithdrawnState = 0;

// Sets the window's WM_STATE as its manager does: the state, no icon window.
void BoxWatchSetState(Display* manager, Window window, long state)
{
    const Atom wm_state = XInternAtom(manager, "WM_STATE", False);
    const long value[2] = {state, None};
    XChangeProperty(manager, window, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
}

// The window's WM_STATE, -1 when it has none.
long BoxWatchState(Display* display, Window window)
{
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    long state = -1;
    if (XGetWindowProperty(display, window, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after,
                           &value) == Success &&
        value != nullptr && format == 32 && count >= 1)
        state = reinterpret_cast<const long*>(value)[0];
    if (value != nullptr)
        XFree(value);
    return state;
}

// Takes the window and shows it, as a window manager of its kind does: in a
// frame, the window kept in the manager's save set (so that the server gives
// it back to the root, mapped, should the manager end), or with a WM_STATE
// of Normal.
void BoxWatchTake(Display* manager, BoxWatchManager kind, Window window, std::vector<Window>& frames)
{
    if (kind != BoxWatchManager::frames) {
        BoxWatchSetState(manager, window, kBoxWatchNormalState);
        if (kind == BoxWatchManager::no_frames_mapping_late) {
            XSync(manager, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        XMapWindow(manager, window);
        return;
    }
    const Window frame = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 10, 10, 220, 140, 0, 0, 0);
    frames.push_back(frame);
    XAddToSaveSet(manager, window);
    XReparentWindow(manager, window, frame, 10, 30);
    XMapWindow(manager, window);
    XMapWindow(manager, frame);
}

// What the manager does, as a window manager of its kind does it: each
// window asked to be mapped is taken, its class read then (noted in
// `takes`), and shown (BoxWatchTake); a window its client withdraws is let
// go, back to the root with its frame destroyed or its WM_STATE deleted or
// set to Withdrawn. Waits up to `ms` for the first event. With
// `ends_after_letting_go`, the manager's connection is closed (and `manager`
// null) as it reads a map request after it let a window go.
void BoxWatchManage(Display*& manager, BoxWatchManager kind, bool ends_after_letting_go,
                    std::vector<std::string>& takes, std::vector<Window>& frames, bool& let_go, int ms)
{
    const Window root = DefaultRootWindow(manager);
    XSync(manager, False);
    pollfd ready{ConnectionNumber(manager), POLLIN, 0};
    if (XPending(manager) == 0 && poll(&ready, 1, ms) <= 0)
        return;
    while (XPending(manager) > 0) {
        XEvent event{};
        XNextEvent(manager, &event);
        if (event.type == MapRequest && let_go && ends_after_letting_go) {
            XCloseDisplay(manager);
            manager = nullptr;
            return;
        }
        if (event.type == MapRequest) {
            const Window window = event.xmaprequest.window;
            takes.push_back(test_support::WindowClass(manager, window));
            BoxWatchTake(manager, kind, window, frames);
        } else if (event.type == UnmapNotify && event.xunmap.send_event) {
            const Window window = event.xunmap.window;
            let_go = true;
            if (kind == BoxWatchManager::frames && !frames.empty()) {
                XRemoveFromSaveSet(manager, window);
                XReparentWindow(manager, window, root, 0, 0);
                XDestroyWindow(manager, frames.back());
            } else if (kind == BoxWatchManager::no_frames_deleting_state) {
                XDeleteProperty(manager, window, XInternAtom(manager, "WM_STATE", False));
            } else if (kind == BoxWatchManager::no_frames_withdrawn_state ||
                       kind == BoxWatchManager::no_frames_mapping_late) {
                BoxWatchSetState(manager, window, kBoxWatchWithdrawnState);
            }
        }
    }
    XSync(manager, False);
}

// The box's window as the player sees it, sampled again and again: from its
// first showing on, the longest stretch it was out of sight. A stretch
// shorter than the time between two samples (about 10 ms) may go unseen; one
// of a blink spans many.
class BoxWatchSight {
public:
    void Sample(bool shown)
    {
        const auto now = std::chrono::steady_clock::now();
        if (shown != _shown || !_seen)
            _since = now;
        _seen = _seen || shown;
        _shown = shown;
        _longest_ms = std::max(_longest_ms, HiddenMs());
    }
    // How long it has been out of sight now, after it was first shown.
    long HiddenMs() const { return _seen && !_shown ? SinceMs() : 0; }
    // How long it has been in sight now.
    long ShownMs() const { return _shown ? SinceMs() : 0; }
    long LongestMs() const { return _longest_ms; }

private:
    long SinceMs() const
    {
        return long(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _since).count());
    }

    bool _seen = false;
    bool _shown = false;
    std::chrono::steady_clock::time_point _since{};
    long _longest_ms = 0;
};

} // namespace

TEST(ErrorBoxWindow, TheBoxIsDressedWhateverTheOrderOfItsWindowsEventsAgainstTheWatch)
{
    const test_support::OwnXServer server;
    if (server.name.empty())
        GTEST_SKIP() << "no X server of the test's own (Xvfb is not installed)";
    using enum BoxWatchManager;
    const BoxWatchDressCase cases[] = {
        {"created, named, mapped and framed while the watch was held", frames, true, true, false},
        {"created, mapped and framed while the watch was held, named after", frames, false, true, false},
        {"created and named while the watch was held, mapped and framed after", frames, true, false, false},
        {"created, named and mapped while the watch was held, no window manager", none, true, true, false},
        {"created while the watch was held, named and mapped after, no window manager", none, false, false, false},
        {"created, named, mapped and framed while the watch was held, another window moving", frames, true, true,
         true},
        {"no frames, WM_STATE deleted when let go: created, named, mapped and taken while the watch was held, "
         "another window moving",
         no_frames_deleting_state, true, true, true},
        {"no frames, WM_STATE set to Withdrawn when let go: created, mapped and taken while the watch was held, "
         "named after, another window moving",
         no_frames_withdrawn_state, false, true, true},
        {"no frames, WM_STATE deleted when let go: created and named while the watch was held, mapped and taken "
         "after",
         no_frames_deleting_state, true, false, false},
        // Withdrawn before the manager mapped it, the box would be mapped by
        // it and then marked Withdrawn, and a map would be no request.
        {"no frames, mapped 100 ms after its WM_STATE, set to Withdrawn when let go: created and named while the "
         "watch was held, mapped and taken after",
         no_frames_mapping_late, true, false, false},
        {"no frames, mapped 100 ms after its WM_STATE, set to Withdrawn when let go: created while the watch was "
         "held, named, mapped and taken after, another window moving",
         no_frames_mapping_late, false, false, true},
        // The box shown again with a map request the ending manager takes
        // along: nobody would map it but the watch.
        {"frames, the manager ending as it reads the map after letting go: created, named, mapped and framed "
         "while the watch was held",
         frames, true, true, false, true},
        {"no frames, WM_STATE deleted when let go, the manager ending as it reads the map after: created and "
         "named while the watch was held, mapped and taken after, another window moving",
         no_frames_deleting_state, true, false, true, true},
    };
    for (const BoxWatchDressCase& c : cases) {
        SCOPED_TRACE(c.what);
        Display* manager = XOpenDisplay(server.name.c_str());
        Display* helper = XOpenDisplay(server.name.c_str());
        Display* other = XOpenDisplay(server.name.c_str());
        ASSERT_TRUE(manager && helper && other);
        const Window root = DefaultRootWindow(manager);
        if (c.manager != none)
            XSelectInput(manager, root, SubstructureRedirectMask);
        XSync(manager, False);
        std::vector<std::string> takes;
        std::vector<Window> frames;
        bool let_go = false;

        // Another client's window, which no manager takes; in the cases that
        // ask for it, moved now and then as a dragged window is: each move is
        // an event for the watch.
        const Window mover = test_support::UnmanagedWindow(other, 600, 400, 40, 40);
        auto moved = std::chrono::steady_clock::now();
        int moves = 0;

        bool watching = false;
        const pid_t box = BoxWatchStartDressProcess(server.name, &watching);
        ASSERT_GE(box, 0);
        int status = 0;
        const bool held = watching && kill(box, SIGSTOP) == 0 && waitpid(box, &status, WUNTRACED) == box &&
                          WIFSTOPPED(status);

        // What SDL's helper does, each step done before the watch reads the
        // server's word on it (while held) or after.
        const Window window = XCreateSimpleWindow(helper, DefaultRootWindow(helper), 0, 0, 200, 100, 0, 0, 0);
        const auto name = [&] { XStoreName(helper, window, "Error"); };
        const auto map = [&] { XMapWindow(helper, window); };
        if (c.named_while_held)
            name();
        if (c.mapped_while_held)
            map();
        XSync(helper, False);
        BoxWatchSight sight;
        // The manager at work for up to `ms`, the other window moved when due,
        // and the box's sight sampled.
        const auto run = [&](int ms) {
            if (manager != nullptr)
                BoxWatchManage(manager, c.manager, c.ends_after_letting_go, takes, frames, let_go, ms);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (c.moving && std::chrono::steady_clock::now() - moved >= std::chrono::milliseconds(300)) {
                ++moves;
                XMoveWindow(other, mover, 600 + 40 * (moves % 2), 400);
                XFlush(other);
                moved = std::chrono::steady_clock::now();
            }
            sight.Sample(BoxWatchViewable(helper, window));
        };
        run(0);
        kill(box, SIGCONT);
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
             std::chrono::steady_clock::now() < until;)
            run(10);
        if (!c.named_while_held)
            name();
        if (!c.mapped_while_held)
            map();
        XSync(helper, False);

        // Taken once by a manager that then ended, twice by one that lives.
        const size_t taken = c.manager == none ? 0 : c.ends_after_letting_go ? 1 : 2;
        std::string dressed = "-";
        bool hinted = false, shown = false;
        long state = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoxWatchGuardMs);
        while (std::chrono::steady_clock::now() < deadline && sight.HiddenMs() < kBoxWatchLostMs &&
               sight.ShownMs() < kBoxWatchSettledMs) {
            run(10);
            dressed = test_support::WindowClass(helper, window);
            hinted = BoxWatchHasMotifHints(helper, window);
            shown = BoxWatchViewable(helper, window);
            state = BoxWatchState(helper, window);
            if (dressed == "vantrel.vantrel" && hinted && shown && takes.size() == taken &&
                (taken != 2 || takes.back() == dressed) && (!c.ends_after_letting_go || manager == nullptr))
                break;
        }
        kill(box, SIGKILL);
        waitpid(box, nullptr, 0);
        XCloseDisplay(other);
        XCloseDisplay(helper);
        if (manager != nullptr)
            XCloseDisplay(manager);
        ASSERT_TRUE(held);
        EXPECT_EQ(dressed, "vantrel.vantrel");
        EXPECT_TRUE(hinted);
        EXPECT_TRUE(shown) << "the box's window is shown again after it was taken anew";
        EXPECT_LT(sight.LongestMs(), kBoxWatchBlinkMs) << "the box was out of sight longer than a blink";
        // A manager reads the class and the hints when it takes the window:
        // one that took it undressed (or may have) is made to take it anew,
        // once; one that ended meanwhile took it once, and the box is shown
        // without it.
        ASSERT_EQ(takes.size(), taken);
        if (taken == 2) {
            EXPECT_EQ(takes.back(), "vantrel.vantrel");
        }
        if (taken == 2 && c.manager != BoxWatchManager::frames) {
            EXPECT_EQ(state, kBoxWatchNormalState) << "the box is held by its manager at the end";
        }
    }
}

// Where the keyboard's focus is now.
Window BoxWatchFocus(Display* display)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

// With the keyboard's focus at `found`, starts the box's process for the
// dress runs (as BoxWatchStartDressProcess) and then does what SDL's helper
// does to show the box: its window, titled, mapped, in `window`.
pid_t BoxWatchShowWithTheFocusAt(const std::string& display, Display* helper, Window found, bool* watching,
                                 Window* window)
{
    XSetInputFocus(helper, found, RevertToNone, CurrentTime);
    XSync(helper, False);
    const pid_t box = BoxWatchStartDressProcess(display, watching);
    *window = XCreateSimpleWindow(helper, DefaultRootWindow(helper), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(helper, *window, "Error");
    XMapWindow(helper, *window);
    XSync(helper, False);
    return box;
}

// Waits, within `ms`, until the keyboard's focus is on `window`; where it
// is then.
Window BoxWatchFocusComesTo(Display* display, Window window, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Window focus = BoxWatchFocus(display);
    while (focus != window && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        focus = BoxWatchFocus(display);
    }
    return focus;
}

// How long the watch may take to act on the focus, with room for a loaded
// machine and the sanitizer build; a case that passes takes a blink of it.
constexpr int kBoxWatchFocusMs = 10000;

TEST(ErrorBoxWindow, TheBoxTakesTheKeyboardOnlyWhereNoWindowManagerGivesIt)
{
    const test_support::OwnXServer server;
    if (server.name.empty())
        GTEST_SKIP() << "no X server of the test's own (Xvfb is not installed)";
    using enum BoxWatchManager;
    // Another program's window that held the focus when the box showed (a
    // terminal the failed start was typed in), and whether it is gone by the
    // time the box closes.
    enum class Found { pointer, none, terminal, terminal_gone };
    const struct {
        const char* what;
        BoxWatchManager manager;
        Found found;
    } cases[] = {
        {"no window manager, the focus following the pointer", none, Found::pointer},
        {"no window manager, the focus left at None by a window that went (the failed start's own)", none,
         Found::none},
        {"no window manager, the focus on a terminal", none, Found::terminal},
        {"no window manager, the focus on a terminal that is gone when the box closes", none, Found::terminal_gone},
        {"a window manager that frames it", frames, Found::pointer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Display* manager = XOpenDisplay(server.name.c_str());
        Display* helper = XOpenDisplay(server.name.c_str());
        Display* other = XOpenDisplay(server.name.c_str());
        ASSERT_TRUE(manager && helper && other);
        const Window root = DefaultRootWindow(helper);
        if (c.manager != none)
            XSelectInput(manager, root, SubstructureRedirectMask);
        XSync(manager, False);
        const Window terminal = test_support::UnmanagedWindow(other, 300, 300, 50, 50);
        const Window found = c.found == Found::pointer ? PointerRoot
                             : c.found == Found::none  ? None
                                                       : terminal;
        // SDL's helper shows the box; a manager takes it, and takes it anew
        // once the watch dressed it.
        bool watching = false;
        Window window = 0;
        const pid_t box = BoxWatchShowWithTheFocusAt(server.name, helper, found, &watching, &window);
        ASSERT_GE(box, 0);
        std::vector<std::string> takes;
        std::vector<Window> frames;
        bool let_go = false, focused = false;
        const auto run = [&](int ms) {
            if (c.manager != none)
                BoxWatchManage(manager, c.manager, false, takes, frames, let_go, ms);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            focused = focused || BoxWatchFocus(helper) == window;
        };
        const size_t taken = c.manager == none ? 0 : 2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoxWatchGuardMs);
        while (std::chrono::steady_clock::now() < deadline &&
               !(takes.size() == taken && BoxWatchViewable(helper, window) && (focused || c.manager != none)))
            run(10);
        // Long enough for a watch that would set the focus under a manager.
        for (int i = 0; c.manager != none && i < 50; ++i)
            run(10);
        if (c.found == Found::terminal_gone) {
            XDestroyWindow(other, terminal);
            XSync(other, False);
        }
        XDestroyWindow(helper, window);
        XSync(helper, False);
        // The focus the box took goes back to the window that held it before,
        // while it is there, and follows the pointer otherwise, never None; a
        // manager's is its own business.
        const Window back = c.manager != none ? found : c.found == Found::terminal ? terminal : Window(PointerRoot);
        const Window after = BoxWatchFocusComesTo(helper, back, kBoxWatchFocusMs);
        kill(box, SIGKILL);
        waitpid(box, nullptr, 0);
        XCloseDisplay(other);
        XCloseDisplay(helper);
        XCloseDisplay(manager);
        ASSERT_TRUE(watching);
        ASSERT_EQ(takes.size(), taken);
        EXPECT_EQ(focused, c.manager == none) << "the box had the keyboard's focus";
        EXPECT_EQ(after, back) << "the focus after the box went (None is 0, PointerRoot 1)";
    }
}

// A window manager started while the box shows takes it (and, made to, takes
// it anew), and ends: killed, with the server giving the framed box back to
// the root; letting the box go itself and setting the focus to follow the
// pointer as its last act; or, drawing no frames, killed with the box left
// where it is, so that nothing about the box tells the manager's end. With
// no manager left, nobody would give the box the focus.
TEST(ErrorBoxWindow, TheBoxTakesTheKeyboardAgainAfterAWindowManagerCameAndWent)
{
    const test_support::OwnXServer server;
    if (server.name.empty())
        GTEST_SKIP() << "no X server of the test's own (Xvfb is not installed)";
    using enum BoxWatchManager;
    const struct {
        const char* what;
        BoxWatchManager manager;
        bool lets_go; // lets the box go and sets the focus to follow the pointer before it ends
    } cases[] = {
        {"a manager with frames, killed", frames, false},
        {"a manager with frames that lets the box go as it ends", frames, true},
        {"a manager without frames, killed", no_frames_deleting_state, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Display* manager = XOpenDisplay(server.name.c_str());
        Display* helper = XOpenDisplay(server.name.c_str());
        ASSERT_TRUE(manager && helper);
        const Window root = DefaultRootWindow(helper);
        bool watching = false;
        Window window = 0;
        const pid_t box = BoxWatchShowWithTheFocusAt(server.name, helper, PointerRoot, &watching, &window);
        ASSERT_GE(box, 0);
        const Window first = BoxWatchFocusComesTo(helper, window, kBoxWatchFocusMs);

        // The manager starts and takes the windows it finds shown; made to
        // take the box anew, it shows it again, and the focus, reverted to
        // the pointer as the box went out of sight, is the manager's to give.
        XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
        std::vector<std::string> takes;
        std::vector<Window> frames;
        bool let_go = false;
        BoxWatchTake(manager, c.manager, window, frames);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoxWatchGuardMs);
        while (std::chrono::steady_clock::now() < deadline && !(takes.size() == 1 && BoxWatchViewable(helper, window)))
            BoxWatchManage(manager, c.manager, false, takes, frames, let_go, 10);
        // Long enough for a watch that would set the focus under a manager.
        for (int i = 0; i < 50; ++i)
            BoxWatchManage(manager, c.manager, false, takes, frames, let_go, 10);
        const Window under_manager = BoxWatchFocus(helper);

        if (c.lets_go) {
            XRemoveFromSaveSet(manager, window);
            XReparentWindow(manager, window, root, 0, 0);
            XDestroyWindow(manager, frames.back());
            XSetInputFocus(manager, PointerRoot, RevertToNone, CurrentTime);
            XSync(manager, False);
        }
        XCloseDisplay(manager);
        const Window again = BoxWatchFocusComesTo(helper, window, kBoxWatchFocusMs);
        const bool shown = BoxWatchViewable(helper, window);
        kill(box, SIGKILL);
        waitpid(box, nullptr, 0);
        XCloseDisplay(helper);
        ASSERT_TRUE(watching);
        ASSERT_EQ(first, window) << "the box shown with no window manager has the focus";
        ASSERT_EQ(takes.size(), 1u);
        EXPECT_NE(under_manager, window) << "the focus was set by the watch under a window manager";
        EXPECT_TRUE(shown);
        EXPECT_EQ(again, window) << "the focus after the manager ended (None is 0, PointerRoot 1)";
    }
}

#endif
