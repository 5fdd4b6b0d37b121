// The shipped small explosion drawn by the OpenGL device headless: a hot
// yellow-white centre fading to orange, round and of the size it was designed
// at, with the screen around it untouched.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/d3d_device.h"
#include "platform/clock.h"
#include "sprites/pyro_effect_player.h"
#include "sprites/sprite_device.h"
#include "support/test_support.h"

namespace {

constexpr uint32_t kBackground = 0xFF000000;

class PyroPixels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_d3d.Create());
        ASSERT_TRUE(_render.Init(_d3d.GetDirect3D(), true));
        _previous = SetSpriteDeviceSource([this] { return _render.GetDevice(); });
    }

    void TearDown() override
    {
        _player.Shutdown();
        SetSpriteDeviceSource(_previous);
    }

    void Frame()
    {
        platform::IRenderDevice& device = *_render.GetDevice();
        _clock.AdvanceMs(20);
        device.Clear(kBackground);
        ASSERT_TRUE(Succeeded(device.BeginScene()));
        _render.SetDefaultStates();
        _player.RenderAll();
        device.EndScene();
    }

    std::array<int, 3> Pixel(int x, int y) const
    {
        const uint8_t* p = _screen.bits.data() + size_t(y) * size_t(_screen.pitch) + size_t(x) * 4;
        return {p[2], p[1], p[0]};
    }

    test_support::ScopedDataHome _home;
    platform::CManualClock _clock;
    platform::CScopedClock _scoped_clock{_clock};
    CDirect3D _d3d;
    CRenderDevice _render;
    SpriteDeviceSource _previous;
    Pyro::CEffectPlayer _player;
    platform::ScreenCopy _screen;
};

} // namespace

TEST_F(PyroPixels, SmallExplosionIsAHotRoundBurst)
{
    ASSERT_TRUE(_player.Init(test_support::ShippedData("Textures/Pyro/PyroDemo.pyro").string().c_str()));
    const uint32_t id = _player.AddEmitter("Explosion_Small", 400, 300);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    ASSERT_TRUE(_player.EmitterExists(id));
    ASSERT_TRUE(Succeeded(_render.GetDevice()->CopyScreen(&_screen)));

    const auto centre = Pixel(400, 300);
    EXPECT_GT(centre[0], 230) << "hot centre";
    EXPECT_GT(centre[1], 180);
    EXPECT_GE(centre[0], centre[2]) << "yellow-white, not blue";

    // The lit area: its extent from the centre in each direction, and the
    // colour towards its rim.
    int lit = 0;
    int reach = 0;
    int left = 400, right = 400, top = 300, bottom = 300;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const auto c = Pixel(x, y);
            if (std::max({c[0], c[1], c[2]}) < 24) {
                continue;
            }
            ++lit;
            reach = std::max(reach, int(std::hypot(x - 400, y - 300)));
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(lit, 1200) << "a burst, not a dot";
    EXPECT_GT(reach, 25);
    EXPECT_LT(reach, 80) << "nothing drawn far from the explosion";
    // Round: about as wide as it is high, and centred on the point.
    EXPECT_NEAR(right - left, bottom - top, 40);
    EXPECT_NEAR((left + right) / 2, 400, 25);
    EXPECT_NEAR((top + bottom) / 2, 300, 25);
    const auto rim = Pixel(400, 300 - 22);
    EXPECT_GT(rim[0], rim[2]) << "warm towards the rim";
    EXPECT_EQ(Pixel(5, 5), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Pixel(795, 595), (std::array<int, 3>{0, 0, 0}));
}
