// A shipped level's background drawn by the OpenGL device headless (SDL's
// offscreen driver): the ground fills the playfield, the clouds pass above it
// as bright patches with their shadows below, and the right of the screen,
// outside the scrolling area, stays clear. With VANTREL_PICTURE_DIR set, the
// picture is also written there as background.tga for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/engine_core.h"
#include "engine/screenshot.h"
#include "gameplay/background.h"
#include "gameplay/level_loader.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/picture_rig.h"
#include "support/silent_sound_keeper.h"
#include "support/test_support.h"

namespace {

class BackgroundPicture : public PictureRig {
protected:
    test_support::ScopedDataHome home;
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
};

} // namespace

TEST_F(BackgroundPicture, GroundFillsThePlayfieldUnderPassingClouds)
{
    CEpisodeDescr episode;
    ASSERT_TRUE(CLevelLoader().LoadEpisode(0, episode));
    ASSERT_GE(episode.levels.size(), 2u);
    const BackgroundDesc& desc = episode.levels[1].background;
    {
        std::unique_ptr<CEngineCore> started = StartCore(std::make_unique<SilentSoundKeeper>());
        ASSERT_NE(started, nullptr);
        CEngineCore& core = *started;
        const SpriteDeviceSource previous =
            SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        {
            CBackground background([] { return nullptr; });
            constexpr int kStart = 400;
            background.Create(desc, kStart);
            for (int tick = kStart; tick < kStart + 30; ++tick) {
                pump.Pump();
                ASSERT_TRUE(core.BeginFrame());
                core.Clear(0xFF000000);
                background.RenderLowLayers(true, tick);
                background.RenderHighLayers(true, tick);
                if (tick == kStart + 29)
                    ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
                core.EndFrame();
            }
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
    }
    ASSERT_EQ(screen.width, 800u);
    ASSERT_EQ(screen.height, 600u);
    KeepPicture("background.tga");

    const int playfield = 650 * 600;
    // No hole in the ground: nothing of the black clear colour shows.
    EXPECT_EQ(Count(0, 0, 650, 600, [](Rgb p) { return p.r + p.g + p.b == 0; }), 0);
    // Mostly green meadows and woods.
    EXPECT_GT(Count(0, 0, 650, 600, [](Rgb p) { return p.g > p.r && p.g > p.b; }), playfield / 2);
    // Clouds: bright, nearly grey patches of some size.
    const int cloud = Count(0, 0, 650, 600, [](Rgb p) { return p.r > 170 && p.g > 170 && p.b > 170; });
    EXPECT_GT(cloud, 2000);
    EXPECT_LT(cloud, playfield / 2);
    // The scrolling area ends at 650: the side panel's part of the screen is left alone.
    EXPECT_EQ(Count(652, 0, 800, 600, [](Rgb p) { return p.r + p.g + p.b > 0; }), 0);
}
