// Error box: which sessions count as having a display, and the standard-error
// form that headless sessions get.
#include "platform/message_box.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

using test_support::ScopedEnv;

TEST(MessageBox, DisplayNeedsAServerAndAScreenDriver)
{
    const std::optional<std::string> none;
    const struct {
        std::optional<std::string> driver, display, wayland;
        bool expected;
    } cases[] = {
        {"offscreen", ":0", none, false},
        {"dummy", none, "wayland-0", false},
        {none, none, none, false},
        {none, "", "", false},
        {none, ":0", none, true},
        {"x11", ":1", none, true},
        {none, none, "wayland-0", true},
    };
    for (const auto& c : cases) {
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(platform::HasDisplay(), c.expected)
            << c.driver.value_or("-") << " " << c.display.value_or("-") << " " << c.wayland.value_or("-");
    }
}

TEST(MessageBox, HeadlessSessionsGetTheTextOnStandardError)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    testing::internal::CaptureStderr();
    platform::ShowErrorBox("Error", "Error: can't find file: 'Settings\\Mouse.xml'\n");
    platform::ShowErrorBox("Error", "no line break");
    // The text as it stands, once: the caption is the box's title, not a prefix.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: can't find file: 'Settings\\Mouse.xml'\nno line break\n");
}
