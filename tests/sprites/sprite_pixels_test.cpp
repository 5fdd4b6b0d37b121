// A sprite batch drawn by the OpenGL device headless (SDL's offscreen driver):
// a turned quad and a tinted, half-transparent one, both animated, checked
// pixel by pixel in the logical screen for two frames of their animation.
#include <array>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "dds_builder.h"
#include "engine/d3d_device.h"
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

    // Draws one frame of the batch on black and reads the screen back.
    void DrawFrame(CTexturedRectsList& batch)
    {
        platform::IRenderDevice& device = *_render.GetDevice();
        device.Clear(0xFF000000);
        ASSERT_TRUE(Succeeded(device.BeginScene()));
        device.SetVertexFormat(platform::kSpriteVertexFormat);
        batch.Render();
        device.EndScene();
        ASSERT_TRUE(Succeeded(device.CopyScreen(&_screen)));
    }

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
