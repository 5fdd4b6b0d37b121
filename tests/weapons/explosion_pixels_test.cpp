// The hero's explosion drawn by the OpenGL device headless: a warm fireball
// round the point it was asked for, its debris around it, and the rest of
// the screen untouched.
#include <gtest/gtest.h>

#include <array>

#include "engine/d3d_device.h"
#include "sprites/sprite_device.h"
#include "support/test_support.h"
#include "weapons/explosion.h"
#include "weapons/game_links.h"
#include "weapons/pixels_background.h"

namespace {

// Fixture that opens a headless device, starts the render device on it and points sprite creation
// at that device for the test's length; TearDown puts the earlier source back.
class ExplosionPixels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_d3d.Create());
        ASSERT_TRUE(_render.Init(_d3d.GetDirect3D(), true));
        // The earlier source is kept so TearDown can restore it; without the swap, sprites made
        // during the test would look for another device.
        _previous = SetSpriteDeviceSource([this] { return _render.GetDevice(); });
    }
    void TearDown() override { SetSpriteDeviceSource(_previous); }

    // One frame: clear to the background, open the scene and set the sprite vertex format before
    // the manager's Update draws into it.
    void Frame(CExplosion& manager)
    {
        platform::IRenderDevice& device = *_render.GetDevice();
        device.Clear(kBackground);
        ASSERT_TRUE(Succeeded(device.BeginScene()));
        device.SetVertexFormat(platform::kSpriteVertexFormat);
        manager.Update();
        device.EndScene();
    }

    // The copy holds four bytes a pixel, with rows pitch bytes apart; reversing the first three
    // gives red, green, blue, so {0x10, 0x20, 0x40} reads red 0x10, blue 0x40.
    std::array<int, 3> Pixel(int x, int y) const
    {
        const uint8_t* p = _screen.bits.data() + size_t(y) * size_t(_screen.pitch) + size_t(x) * 4;
        return {p[2], p[1], p[0]};
    }

    test_support::ScopedDataHome _home;
    // Load() with no path is run from the shipped data folder.
    test_support::ScopedWorkingDir _working{test_support::ShippedData("")};
    CDirect3D _d3d;
    CRenderDevice _render;
    SpriteDeviceSource _previous;
    platform::ScreenCopy _screen;
};

TEST_F(ExplosionPixels, HeroExplosionIsAWarmBurstWithDebris)
{
    CExplosion manager;
    manager.Load();
    manager.CreateExplosion("Men", 400, 300);
    for (int i = 0; i < 12; ++i) {
        Frame(manager);
    }
    // After twelve frames the hero's sprite is still alive, so the picture is taken mid-burst.
    ASSERT_EQ(manager.GetSpriteCount(), 1u);
    ASSERT_TRUE(Succeeded(_render.GetDevice()->CopyScreen(&_screen)));

    const auto centre = Pixel(400, 300);
    EXPECT_GT(centre[0], 120) << "lit centre";
    EXPECT_GT(centre[0], centre[2]) << "fire, not the blue background";
    // Three corners far from the burst must hold exactly the clear colour.
    for (const auto& corner : {Pixel(5, 5), Pixel(794, 594), Pixel(5, 594)}) {
        EXPECT_EQ(corner, (std::array<int, 3>{0x10, 0x20, 0x40}));
    }
    // Debris has flown beyond the fireball's reach (under 60 pixels by now).
    int lit_far = 0;
    for (int y = 150; y < 450; ++y) {
        for (int x = 250; x < 550; ++x) {
            const auto p = Pixel(x, y);
            const int dx = x - 400, dy = y - 300;
            // Counts pixels more than 65 pixels from the centre that are bright red and at least
            // 60 redder than blue.
            if (dx * dx + dy * dy > 65 * 65 && p[0] > 150 && p[0] > p[2] + 60) {
                ++lit_far;
            }
        }
    }
    EXPECT_GT(lit_far, 20);
}

} // namespace
