// The engine core on the real OpenGL back end, headless (SDL's offscreen
// driver): hundreds of frames that clear, draw and present, and a screenshot
// of the logical screen taken inside a frame.
#include "engine/engine_core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/screenshot.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "support/test_support.h"
#include "journal_sound_keeper.h"

using platform::RenderCode;
using platform::SpriteVertex;

TEST(EngineCoreOnOpenGL, RunsHundredsOfFramesThatClearDrawAndPresent)
{
    platform::CEventPump pump;
    platform::CInputState state;
    pump.AddListener(&state);
    test_support::TempDir shots;
    Journal journal;
    {
        CEngineCore core(JournalServices(journal, state, pump));
        ASSERT_TRUE(core.Init(true));
        platform::IRenderDevice& device = *core.GetRenderDevice()->GetDevice();
        // A window larger than the logical screen, which is scaled into it.
        core.GetHWND()->SetPlacement({0, 0, 1000, 750}, false);
        int window_width = 0, window_height = 0;
        core.GetHWND()->GetDrawableSize(&window_width, &window_height);
        EXPECT_EQ(window_width, 1000);

        // An orange rectangle from (100, 100) to (300, 200) in two triangles.
        const uint32_t orange = 0xFFFF8000;
        const SpriteVertex quad[6] = {{100, 100, 0, orange, 0, 0}, {300, 100, 0, orange, 1, 0},
                                      {100, 200, 0, orange, 0, 1}, {300, 200, 0, orange, 1, 1},
                                      {100, 200, 0, orange, 0, 1}, {300, 100, 0, orange, 1, 0}};
        platform::BufferPtr buffer;
        ASSERT_EQ(device.CreateVertexBuffer(sizeof quad, &buffer), RenderCode::Ok);
        uint8_t* bytes = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &bytes, 0), RenderCode::Ok);
        std::memcpy(bytes, quad, sizeof quad);
        buffer->Unlock();

        constexpr int kFrames = 300;
        core.ResetDrawCount();
        std::string screenshot;
        for (int frame = 0; frame < kFrames; ++frame) {
            pump.Pump();
            ASSERT_TRUE(core.BeginFrame()) << "frame " << frame;
            EXPECT_TRUE(core.Clear(0xFF000000 | uint32_t(frame)));
            device.SetStreamSource(0, buffer, sizeof(SpriteVertex));
            ASSERT_EQ(device.DrawPrimitive(platform::PrimitiveType::TriangleList, 0, 2), RenderCode::Ok);
            core.AddDrawCount(1);
            if (frame == kFrames - 1) {
                ASSERT_TRUE(SaveScreenshot(device, shots.Path().string() + "/", &screenshot));
            }
            ASSERT_TRUE(core.EndFrame()) << "frame " << frame;
        }
        EXPECT_EQ(core.GetFrameCount(), kFrames);
        EXPECT_EQ(core.GetDrawCount(), kFrames);

        // The last frame as saved: the 800x600 logical screen, not the window, rows bottom-up.
        const std::string file = test_support::ReadFile(screenshot);
        ASSERT_EQ(file.size(), 18u + 800 * 600 * 4);
        const auto pixel = [&](int x, int y) {
            const size_t at = 18 + (size_t(599 - y) * 800 + size_t(x)) * 4;
            return file.substr(at, 4);
        };
        EXPECT_EQ(pixel(150, 150), std::string("\x00\x80\xFF\xFF", 4));
        EXPECT_EQ(pixel(10, 10), std::string("\x2B\x01\x00\xFF", 4)) << "cleared with frame 299's colour";
    }
    pump.RemoveListener(&state);
}
