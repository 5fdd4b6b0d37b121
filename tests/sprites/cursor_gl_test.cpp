// The shipped cursor wired into the engine core as the program wires it,
// drawn headless on the OpenGL device at the end of each frame: the arrow's
// pixels at the pointer, nothing while hidden.
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "engine/engine_core.h"
#include "engine/journal_sound_keeper.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "sprites/cursor.h"
#include "sprites/sprite_device.h"
#include "support/test_support.h"

TEST(CursorOnOpenGL, EngineDrawsTheShippedArrowAtThePointer)
{
    // Both scopes point the program at the shipped data, so the relative "Settings\\Mouse.xml"
    // path resolves during this test.
    test_support::ScopedDataHome home;
    test_support::ScopedWorkingDir data(test_support::ShippedData(""));
    platform::CEventPump pump;
    platform::CInputState state;
    pump.AddListener(&state);
    Journal journal;
    CEngineCore core(JournalServices(journal, state, pump));
    ASSERT_TRUE(core.Init(true));
    // Sprites take their device from the core's render device for this test; the earlier source is
    // put back once the cursor's scope has ended.
    const SpriteDeviceSource previous =
        SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
    {
        CCursor cursor(*core.GetMouse(), [&core] { return core.IsFullscreen(); }, "Settings\\Mouse.xml");
        core.AttachCursor(&cursor);
        core.GetMouse()->SetPosition(200, 150, 0);

        platform::ScreenCopy screen;
        // One frame: events are pumped, the screen is cleared to 0x102040, EndFrame draws the
        // attached cursor, and the finished screen is copied out.
        const auto frame = [&] {
            pump.Pump();
            ASSERT_TRUE(core.BeginFrame());
            core.Clear(0xFF102040);
            ASSERT_TRUE(core.EndFrame());
            ASSERT_TRUE(Succeeded(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen)));
        };
        const auto pixel = [&](int x, int y) {
            // Each pixel is four bytes and rows are pitch bytes apart; the bytes are read in
            // reverse so the result is red, green, blue.
            const uint8_t* p = screen.bits.data() + size_t(y) * size_t(screen.pitch) + size_t(x) * 4;
            return std::array<int, 3>{p[2], p[1], p[0]};
        };
        const std::array<int, 3> background{0x10, 0x20, 0x40};

        frame();
        EXPECT_EQ(cursor.GetName(), "default");
        // The pointer is at (200, 150), so pixels to its right belong to the arrow, while x 199
        // lies just left of it.
        EXPECT_EQ(pixel(208, 160), (std::array<int, 3>{245, 245, 250})) << "the arrow's face";
        EXPECT_EQ(pixel(204, 160), (std::array<int, 3>{200, 215, 235})) << "its inner shade";
        EXPECT_EQ(pixel(199, 160), background) << "nothing left of the pointer";
        EXPECT_EQ(pixel(230, 160), background);

        core.GetMouse()->ShowCursor(false);
        frame();
        EXPECT_EQ(pixel(208, 160), background);
        // The cursor is detached before it is destroyed at the end of this scope.
        core.AttachCursor(nullptr);
    }
    SetSpriteDeviceSource(previous);
}
