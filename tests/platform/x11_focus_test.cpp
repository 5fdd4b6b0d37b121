// The keyboard's focus on a real X server of the test's own (Xvfb, skipped
// where it is not installed), with no window manager: the main window that
// SDL shows takes the focus to revert to None, and once it is gone the focus
// must be back where the program found it, or stay where another client put
// it meanwhile. The rule itself, case by case: the focus goes back only where
// no manager runs and nobody holds it, or a window of the program's own.
#include "platform/sdl_main_window.h"

#include <gtest/gtest.h>

#if __has_include(<X11/Xlib.h>)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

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
    const Window gone = test_support::UnmanagedWindow(other, 10, 10, 50, 50);
    XDestroyWindow(other, gone);
    XSync(other, False);
    enum class Holder { nobody, mine, terminal };
    const struct {
        const char* what;
        bool manager;
        Window found;
        Holder now;
        Window expected;
    } cases[] = {
        {"left at None", false, PointerRoot, Holder::nobody, PointerRoot},
        {"left on a window of the program's own", false, PointerRoot, Holder::mine, PointerRoot},
        {"another client's window found, left at None", false, terminal, Holder::nobody, terminal},
        {"the window found gone since", false, gone, Holder::nobody, PointerRoot},
        {"None found, None left", false, None, Holder::nobody, None},
        {"another client's window holds it", false, PointerRoot, Holder::terminal, terminal},
        {"a window manager runs, left at None", true, PointerRoot, Holder::nobody, None},
        {"a window manager runs, left on a window of the program's own", true, PointerRoot, Holder::mine, mine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Display* manager = c.manager ? XOpenDisplay(server.name.c_str()) : nullptr;
        if (c.manager) {
            ASSERT_NE(manager, nullptr);
            XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
            XSync(manager, False);
        }
        const Window holder = c.now == Holder::mine ? mine : c.now == Holder::terminal ? terminal : None;
        XSetInputFocus(other, holder, RevertToNone, CurrentTime);
        XSync(other, False);
        X11RestoreFocus(own, c.found);
        EXPECT_EQ(FocusName(X11InputFocus(other)), FocusName(c.expected));
        if (manager != nullptr)
            XCloseDisplay(manager);
    }
    XCloseDisplay(other);
    XCloseDisplay(own);
}

#endif
