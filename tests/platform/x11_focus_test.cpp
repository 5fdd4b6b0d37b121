// The keyboard's focus on a real X server of the test's own (Xvfb, skipped
// where it is not installed), with no window manager: the main window that
// SDL shows takes the focus to revert to None, and once it is gone the focus
// must be back where the program found it, or stay where another client put
// it meanwhile; found at None, it must follow the pointer. The rule itself,
// case by case: the focus goes back only where no manager runs and nobody
// holds it, or a window of the program's own (the error box's among them,
// though another connection made it).
#include "platform/sdl_main_window.h"

#include <gtest/gtest.h>

#if __has_include(<X11/Xlib.h>)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <span>
#include <string>

#include "platform/render_system.h"
#include "platform/x11_focus.h"
#include "support/own_x_server.h"
#include "support/test_support.h"
#include "support/x_unmanaged_window.h"

namespace {

using namespace platform;

// Where the focus is, as one line for a failure's message.
std::string FocusName(Window focus)
{
    if (focus == None)
        return "None";
    if (focus == PointerRoot)
        return "PointerRoot";
    return "window " + std::to_string(focus);
}

} // namespace

TEST(X11Focus, TheMainWindowGoneLeavesTheFocusWhereItWasFoundOrGiven)
{
    const test_support::OwnXServer server;
    if (server.name.empty())
        GTEST_SKIP() << "no X server of the test's own (Xvfb is not installed)";
    const test_support::ScopedEnv display_name("DISPLAY", server.name);
    const test_support::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    Display* other = XOpenDisplay(server.name.c_str());
    ASSERT_NE(other, nullptr);
    const Window terminal = test_support::UnmanagedWindow(other, 10, 10, 50, 50);
    std::string error;
    std::unique_ptr<IRenderSystem> system = CreateOpenGLRenderSystem(&error);
    ASSERT_NE(system, nullptr) << error;
    const struct {
        const char* what;
        Window found;
        bool given_meanwhile; // another client gives its window the focus while the game runs
        Window expected;
    } cases[] = {
        {"found following the pointer, as a server without a manager starts", PointerRoot, false, PointerRoot},
        {"found at None, as a window shown on a bare server or a killed game leaves it", None, false, PointerRoot},
        {"found on another client's window", terminal, false, terminal},
        {"given to another client's window while the game ran", PointerRoot, true, terminal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XSetInputFocus(other, c.found, RevertToPointerRoot, CurrentTime);
        XSync(other, False);
        std::unique_ptr<IMainWindow> window;
        ASSERT_TRUE(Succeeded(system->CreateMainWindow({"Focus", {0, 0, 320, 240}, false}, &window)))
            << system->LastErrorText();
        window->Show();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(dynamic_cast<CSdlMainWindow&>(*window).Handle(), &info));
        // What the fault needs: the shown window took the focus itself.
        EXPECT_EQ(FocusName(X11InputFocus(other)), FocusName(info.info.x11.window));
        if (c.given_meanwhile) {
            XSetInputFocus(other, terminal, RevertToPointerRoot, CurrentTime);
            XSync(other, False);
        }
        window.reset();
        EXPECT_EQ(FocusName(X11InputFocus(other)), FocusName(c.expected));
    }
    system.reset();
    XCloseDisplay(other);
}

TEST(X11Focus, GivenBackOnlyWhereNoManagerRunsAndNobodyElseHoldsIt)
{
    const test_support::OwnXServer server;
    if (server.name.empty())
        GTEST_SKIP() << "no X server of the test's own (Xvfb is not installed)";
    Display* own = XOpenDisplay(server.name.c_str());
    Display* other = XOpenDisplay(server.name.c_str());
    ASSERT_TRUE(own && other);
    const Window mine = test_support::UnmanagedWindow(own, 10, 10, 50, 50);
    const Window terminal = test_support::UnmanagedWindow(other, 10, 10, 50, 50);
    // The error box's window: the program's own, though made by another
    // connection (SDL's helper's), which the caller names with the
    // PointerRoot the box reverts to.
    const Window box = test_support::UnmanagedWindow(other, 10, 10, 50, 50);
    const Window gone = test_support::UnmanagedWindow(other, 10, 10, 50, 50);
    XDestroyWindow(other, gone);
    XSync(other, False);
    enum class Holder { nobody, pointer, mine, box, terminal };
    const struct {
        const char* what;
        bool manager;
        Window found;
        Holder now;
        bool box_named; // the box's window and PointerRoot named as what the program leaves
        Window expected;
    } cases[] = {
        {"left at None", false, PointerRoot, Holder::nobody, false, PointerRoot},
        {"left on a window of the program's own", false, PointerRoot, Holder::mine, false, PointerRoot},
        {"another client's window found, left at None", false, terminal, Holder::nobody, false, terminal},
        {"the window found gone since", false, gone, Holder::nobody, false, PointerRoot},
        {"None found, None left", false, None, Holder::nobody, false, PointerRoot},
        {"another client's window holds it", false, PointerRoot, Holder::terminal, false, terminal},
        {"following the pointer, set so by another client", false, terminal, Holder::pointer, false, PointerRoot},
        {"another client's window found, left on the box's", false, terminal, Holder::box, true, terminal},
        {"another client's window found, left following the pointer as the box went", false, terminal,
         Holder::pointer, true, terminal},
        {"None found, left on the box's", false, None, Holder::box, true, PointerRoot},
        {"another client's window holds it, the box named", false, PointerRoot, Holder::terminal, true, terminal},
        {"a window manager runs, left at None", true, PointerRoot, Holder::nobody, false, None},
        {"a window manager runs, left on a window of the program's own", true, PointerRoot, Holder::mine, false,
         mine},
        {"a window manager runs, left on the box's", true, terminal, Holder::box, true, box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Display* manager = c.manager ? XOpenDisplay(server.name.c_str()) : nullptr;
        if (c.manager) {
            ASSERT_NE(manager, nullptr);
            XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
            XSync(manager, False);
        }
        const Window holders[] = {None, PointerRoot, mine, box, terminal};
        XSetInputFocus(other, holders[int(c.now)], RevertToNone, CurrentTime);
        XSync(other, False);
        const Window left[] = {box, PointerRoot};
        X11RestoreFocus(own, c.found, c.box_named ? std::span<const Window>(left) : std::span<const Window>());
        EXPECT_EQ(FocusName(X11InputFocus(other)), FocusName(c.expected));
        if (manager != nullptr)
            XCloseDisplay(manager);
    }
    XCloseDisplay(other);
    XCloseDisplay(own);
}

#endif
