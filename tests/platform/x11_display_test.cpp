// How the X server's protocol errors are judged: only a failed request on the
// main window itself, for want of the window (BadWindow, BadDrawable), means
// the window is gone; once it is, later failures on it are expected, and every
// other error (another resource, another connection, another code) is only
// reported.
#include "platform/x11_display.h"

#include <gtest/gtest.h>

namespace {

using platform::X11ErrorVerdict;

constexpr int kBadWindow = 3, kBadMatch = 8, kBadDrawable = 9, kBadGC = 13;

} // namespace

TEST(X11Display, OnlyTheMainWindowsOwnLossEndsTheProgram)
{
    int connection = 0, other_connection = 0;
    const void* const display = &connection;
    const void* const other_display = &other_connection;
    constexpr unsigned long window = 0x1a00002, other = 0x1a00007;
    const platform::X11WatchedWindow none{};
    const platform::X11WatchedWindow watched{display, window, false};
    const platform::X11WatchedWindow lost{display, window, true};
    const struct {
        const char* what;
        platform::X11WatchedWindow state;
        platform::X11ErrorFacts error;
        X11ErrorVerdict expected;
    } cases[] = {
        {"no window watched", none, {display, window, kBadWindow}, X11ErrorVerdict::Logged},
        {"window gone", watched, {display, window, kBadWindow}, X11ErrorVerdict::WindowLost},
        {"drawing on it fails", watched, {display, window, kBadDrawable}, X11ErrorVerdict::WindowLost},
        {"a refused request on it", watched, {display, window, kBadMatch}, X11ErrorVerdict::Logged},
        {"another window gone", watched, {display, other, kBadWindow}, X11ErrorVerdict::Logged},
        {"another connection", watched, {other_display, window, kBadDrawable}, X11ErrorVerdict::Logged},
        {"after the loss", lost, {display, window, kBadWindow}, X11ErrorVerdict::AlreadyLost},
        {"any code after the loss", lost, {display, window, kBadMatch}, X11ErrorVerdict::AlreadyLost},
        {"another resource after the loss", lost, {display, other, kBadGC}, X11ErrorVerdict::Logged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::JudgeX11Error(c.error, c.state), c.expected) << c.what;
}
