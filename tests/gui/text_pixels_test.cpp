// Labels of both shipped languages drawn by the OpenGL device headless and
// read back: each text lights pixels inside the box its layout gives and
// nowhere else, in its label's colour, and a label of two lines lights both.
// With VANTREL_SAVE_PICTURES set the frame is kept as gui_text.tga in the
// build folder for a look by eye.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/d3d_device.h"
#include "engine/screenshot.h"
#include "gui/language_keeper.h"
#include "gui_rig.h"

namespace {

struct Box {
    int left, top, right, bottom;
};

class TextPixels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_d3d.Create());
        ASSERT_TRUE(_render.Init(_d3d.GetDirect3D(), true));
        _previous = SetSpriteDeviceSource([this] { return _render.GetDevice(); });
    }
    void TearDown() override { SetSpriteDeviceSource(_previous); }

    int Brightness(int x, int y) const
    {
        const uint8_t* p = _screen.bits.data() + size_t(y) * size_t(_screen.pitch) + size_t(x) * 4;
        return std::max({p[0], p[1], p[2]});
    }

    // Pixels brighter than the shadow inside the box, and anywhere in the
    // band of rows outside it.
    std::pair<int, int> Lit(const Box& box, int band_top, int band_bottom) const
    {
        int inside = 0, outside = 0;
        for (int y = band_top; y < band_bottom; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (Brightness(x, y) < 128)
                    continue;
                const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                (in ? inside : outside)++;
            }
        }
        return {inside, outside};
    }

    // The box of a centred one-line label at (x, y), widened by a pixel for
    // filtering.
    static Box Centred(CLanguageKeeper& keeper, const char* alias, float x, float y)
    {
        const auto label = keeper.GetLabel(alias);
        CBitmapFont& font = *keeper.GetBitmapFont();
        font.SetActiveFont(label.font_id);
        font.SetStyle(2, label.height, float(label.spacing));
        const int glyphs = font.BuildString(x, y, label.text.c_str());
        const FLOAT_RECT first = font.GlyphScreenRect(0);
        const FLOAT_RECT last = font.GlyphScreenRect(glyphs - 1);
        return {int(first.left) - 1, int(first.top) - 1, int(last.right) + 2, int(first.bottom) + 2};
    }

    test_support::ScopedDataHome _home;
    test_support::ScopedWorkingDir _cwd{test_support::ShippedData("")};
    CDirect3D _d3d;
    CRenderDevice _render;
    SpriteDeviceSource _previous;
    platform::ScreenCopy _screen;
};

} // namespace

TEST_F(TextPixels, LabelsOfBothLanguagesLightTheirOwnBoxesInTheirColours)
{
    CLanguageKeeper keeper;
    platform::IRenderDevice& device = *_render.GetDevice();
    device.Clear(0xFF000000);
    ASSERT_TRUE(Succeeded(device.BeginScene()));
    device.SetVertexFormat(platform::kSpriteVertexFormat);

    keeper.SelectLanguage(0);
    const Box game_over = Centred(keeper, "GameOver", 400, 80);
    ASSERT_TRUE(keeper.PrintLabel(400, 80, "GameOver"));
    ASSERT_TRUE(keeper.PrintLabel(400, 180, "ExitGameQuestion"));
    ASSERT_TRUE(keeper.PrintLabel(40, 260, "MissionPlayerStanding", 1, 2, 5));
    keeper.SelectLanguage(1);
    const Box russian = Centred(keeper, "GameOver", 400, 340);
    ASSERT_TRUE(keeper.PrintLabel(400, 340, "GameOver"));
    ASSERT_TRUE(keeper.PrintLabel(400, 420, "ExitGameQuestion"));
    ASSERT_TRUE(keeper.PrintLabel(40, 500, "MissionPlayerStanding", 1, 2, 5));
    ASSERT_TRUE(keeper.PrintLabel(40, 540, "hint_2"));
    device.EndScene();
    ASSERT_TRUE(Succeeded(device.CopyScreen(&_screen)));

    if (const char* save = std::getenv("VANTREL_SAVE_PICTURES"); save != nullptr && *save != '\0') {
        const auto bytes = EncodeScreenshot(_screen);
        std::ofstream(std::string(VANTREL_BINARY_DIR) + "/gui_text.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Both captions light their boxes and nothing beside them; the Russian
    // one is wider (13 letters against 9).
    for (const auto& [box, name] : {std::pair{game_over, "English"}, std::pair{russian, "Russian"}}) {
        const auto [inside, outside] = Lit(box, box.top - 10, box.bottom + 10);
        EXPECT_GT(inside, 500) << name;
        EXPECT_EQ(outside, 0) << name;
    }
    EXPECT_GT(russian.right - russian.left, game_over.right - game_over.left);

    // The caption's colour (FF5A40) at its brightest pixel.
    int best_x = 0, best_y = 0;
    for (int y = game_over.top; y < game_over.bottom; ++y)
        for (int x = game_over.left; x < game_over.right; ++x)
            if (Brightness(x, y) > Brightness(best_x, best_y))
                best_x = x, best_y = y;
    const uint8_t* p = _screen.bits.data() + size_t(best_y) * size_t(_screen.pitch) + size_t(best_x) * 4;
    EXPECT_NEAR(p[2], 0xFF, 2);
    EXPECT_NEAR(p[1], 0x5A, 2);
    EXPECT_NEAR(p[0], 0x40, 2);

    // Two lines of 24 pixels, the second 24.24 below the first (centred
    // labels sit half a height above their y): both bands are lit.
    for (const int band : {180 - 12, 180 - 12 + 24, 420 - 12, 420 - 12 + 24}) {
        const auto [inside, outside] = Lit(Box{0, band, 800, band + 24}, band, band + 24);
        EXPECT_GT(inside, 200) << band;
    }
}
