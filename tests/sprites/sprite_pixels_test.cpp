// Sprites drawn by the OpenGL device headless (SDL's offscreen driver),
// checked pixel by pixel in the logical screen: a batch with a turned quad and
// a tinted, half-transparent one over two frames of their animation; a 2D
// object with its drop shadow; a particle system over two frames.
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "dds_builder.h"
#include "engine/d3d_device.h"
#include "sprites/2d_object.h"
#include "sprites/particles_sys.h"
#include "sprites/sprite_device.h"
#include "sprites/textured_rects_list.h"
#include "support/test_support.h"

namespace {

using Rgb = std::array<int, 3>;

// A 32x16 texture of two 16x16 frames, each split down the middle:
// frame 0 red | blue, frame 1 green | white, all opaque.
std::vector<uint8_t> TwoFrameTexture()
{
    test_dds::Spec spec;
    spec.width = 32;
    spec.height = 16;
    std::vector<uint8_t> pixels;
    const std::array<uint32_t, 4> halves{0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint32_t argb = halves[size_t(x / 8)];
            pixels.insert(pixels.end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
        }
    }
    return test_dds::Make(spec, pixels);
}

class SpritePixels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_d3d.Create());
        ASSERT_TRUE(_render.Init(_d3d.GetDirect3D(), true));
        _previous = SetSpriteDeviceSource([this] { return _render.GetDevice(); });
    }

    void TearDown() override { SetSpriteDeviceSource(_previous); }

    // Draws one frame on the background colour and reads the screen back.
    void DrawFrame(const std::function<void()>& draw, uint32_t background = 0xFF000000)
    {
        platform::IRenderDevice& device = *_render.GetDevice();
        device.Clear(background);
        ASSERT_TRUE(Succeeded(device.BeginScene()));
        device.SetVertexFormat(platform::kSpriteVertexFormat);
        draw();
        device.EndScene();
        ASSERT_TRUE(Succeeded(device.CopyScreen(&_screen)));
    }

    void DrawFrame(CTexturedRectsList& batch) { DrawFrame([&batch] { batch.Render(); }); }

    Rgb Pixel(int x, int y) const
    {
        const uint8_t* p = _screen.bits.data() + size_t(y) * size_t(_screen.pitch) + size_t(x) * 4;
        return {p[2], p[1], p[0]};
    }

    void ExpectPixel(int x, int y, Rgb expected) const
    {
        const Rgb actual = Pixel(x, y);
        for (size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual[c], expected[c], 1) << "pixel (" << x << ", " << y << ") channel " << c;
        }
    }

    test_support::ScopedDataHome _home;
    test_support::TempDir _dir;
    CDirect3D _d3d;
    CRenderDevice _render;
    SpriteDeviceSource _previous;
    platform::ScreenCopy _screen;
};

} // namespace

TEST_F(SpritePixels, TurnedTintedAnimatedBatch)
{
    const auto texture = (_dir.Path() / "halves.dds").string();
    const auto bytes = TwoFrameTexture();
    std::ofstream(texture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    CAnimation frames;
    frames.Init(true, 1);
    frames.AddFrame(FLOAT_RECT(0, 0, 16, 16), nullptr);
    frames.AddFrame(FLOAT_RECT(16, 0, 32, 16), nullptr);

    CTexturedRectsList batch;
    batch.LoadTexture(texture.c_str());
    ASSERT_TRUE(batch.HasTexture());
    // A 32x32 quad at (100, 100) turned a quarter clockwise: the frame's left
    // half ends up on top.
    batch.GetRect(unsigned(batch.AddRect(FLOAT_RECT(100, 100, 132, 132), &frames)))->SetAngle(90);
    // A 32x32 quad at (200, 100), grey and half transparent.
    CTexturedRect* tinted = batch.GetRect(unsigned(batch.AddRect(FLOAT_RECT(200, 100, 232, 132), &frames)));
    tinted->SetColor(0x808080, 4);
    tinted->SetAlpha(0x80, 4);

    // The first drawing steps the animations to frame 1: green | white.
    DrawFrame(batch);
    ExpectPixel(116, 104, {0, 255, 0});
    ExpectPixel(116, 127, {255, 255, 255});
    ExpectPixel(103, 110, {0, 255, 0});
    ExpectPixel(99, 110, {0, 0, 0});
    ExpectPixel(132, 110, {0, 0, 0});
    ExpectPixel(116, 132, {0, 0, 0});
    // Grey times the texel, blended half over black.
    ExpectPixel(204, 116, {0, 64, 0});
    ExpectPixel(227, 116, {64, 64, 64});

    // The next drawing shows frame 0: red | blue.
    DrawFrame(batch);
    ExpectPixel(116, 104, {255, 0, 0});
    ExpectPixel(116, 127, {0, 0, 255});
    ExpectPixel(204, 116, {64, 0, 0});
    ExpectPixel(227, 116, {0, 0, 64});
}

TEST_F(SpritePixels, ShadowedObjectAndParticleSystem)
{
    const std::string white = test_support::ShippedData("Textures/Common/square.tga").string();
    constexpr uint32_t kGrey = 0xFF808080;
    const Rgb grey{128, 128, 128};
    // 0x20 at alpha 100 over 0x80.
    const Rgb shade{90, 90, 90};

    // A magenta 20x20 object at (100, 100) over its shadow, 7 pixels down
    // and to the right.
    C2DObject object;
    object.SetRectTex(100, 100, 20, 20, FLOAT_RECT(0, 0, 32, 32));
    ASSERT_TRUE(object.LoadRenderer(white.c_str()));
    object.SetColor(0xFF00FF, 4);
    object.EnableShadow();

    // Particles on the same picture: one flying right 5 pixels a frame, a
    // 40x4 bar turning a quarter a frame, and one living a single frame.
    CParticlesSys particles;
    ASSERT_TRUE(particles.LoadRenderer(white.c_str()));
    CAnimation whole;
    whole.Init(true, 1);
    whole.AddFrame(FLOAT_RECT(0, 0, 32, 32), nullptr);
    particles.CreateParticle(300, 100, 10, 10, 5, 0, 0, 0, 0, 0, 10, &whole);
    particles.CreateParticle(400, 200, 40, 4, 0, 0, 0, 0, 0, 90, 10, &whole);
    particles.CreateParticle(500, 100, 10, 10, 0, 0, 0, 0, 0, 0, 1, &whole);

    const auto draw = [&] {
        object.Render();
        particles.Render();
    };
    DrawFrame(draw, kGrey);
    ExpectPixel(103, 103, {255, 0, 255});
    ExpectPixel(118, 118, {255, 0, 255}); // the object lies over its shadow
    ExpectPixel(123, 123, shade);
    ExpectPixel(108, 125, shade);
    ExpectPixel(125, 105, grey);
    ExpectPixel(99, 99, grey);
    ExpectPixel(128, 128, grey);
    // Drawn where they were before the frame's motion.
    ExpectPixel(297, 100, {255, 255, 255});
    ExpectPixel(307, 100, grey);
    ExpectPixel(383, 200, {255, 255, 255});
    ExpectPixel(400, 185, grey);
    ExpectPixel(500, 100, {255, 255, 255});

    DrawFrame(draw, kGrey);
    ExpectPixel(297, 100, grey);
    ExpectPixel(307, 100, {255, 255, 255});
    ExpectPixel(383, 200, grey);
    ExpectPixel(400, 185, {255, 255, 255});
    ExpectPixel(500, 100, grey); // its one frame is over
}
