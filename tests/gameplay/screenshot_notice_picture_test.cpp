// The sign of a screenshot not saved drawn by the OpenGL device headless
// over a white screen, the brightest backdrop a cloud of the menu or of a
// level gives it: its pale letters stand out from what lies around them.
// With VANTREL_PICTURE_DIR set, each picture is written there as
// screenshot_notice_<label>_<language>.tga for a person to look at.
#include <gtest/gtest.h>

#include <errno.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/save_dir.h"
#include "gameplay/game_display_parts.h"
#include "gameplay/game_screen_parts.h"
#include "gameplay/screenshot_notice.h"
#include "gui/language_keeper.h"
#include "support/picture_rig.h"
#include "support/screenshot_files.h"
#include "support/sdl_test_events.h"
#include "support/test_support.h"
#include "support/write_fault.h"

namespace {

class ScreenshotNoticePicture : public PictureRig {
protected:
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};

    void SetUp() override { pump.AddListener(&state); }
    void TearDown() override
    {
        PictureRig::TearDown();
        pump.RemoveListener(&state);
        CSaveDir::Instance().SetKeepsNothing(false);
        GetLanguageKeeper()->SelectLanguage(0);
    }

    // PrintScreen tapped, then frames over a white screen with the sign in
    // the language, centred at (400, 300), until it has grown to its whole
    // height; the last one is kept. The sign ends before the engine.
    void DrawOverWhite(unsigned language)
    {
        CEngineCore* const started = StartDrawing(language);
        ASSERT_NE(started, nullptr);
        DrawSign(*started);
        EndDrawing();
    }
    void DrawSign(CEngineCore& core)
    {
        const std::unique_ptr<ILabelPrinter> labels = MakeKeeperLabels();
        CScreenshotNotice notice(*labels, 400.0f, 300.0f);
        test_support::Push(test_support::KeyEvent(true, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
        test_support::Push(test_support::KeyEvent(false, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
        constexpr int kFrames = 12;
        for (int frame = 0; frame < kFrames; ++frame) {
            pump.Pump();
            ASSERT_TRUE(core.BeginFrame());
            core.Clear(0xFFFFFFFF);
            notice.Process();
            if (frame == kFrames - 1) {
                ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
            }
            core.EndFrame();
        }
        EXPECT_TRUE(notice.IsVisible());
    }

    // The luminance of a pixel as the eye weighs it (sRGB made linear),
    // 0 black to 1 white.
    static double Luminance(Rgb c)
    {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    }
};

// The letters are pale and warm: much more red than blue, which neither
// white nor grey nor black is.
bool IsSignLetter(test_support::Rgb c)
{
    return c.r > 200 && c.r - c.b > 50;
}

// Without a tint of the letters' colour: the ground, their shadow on it,
// but no pixel where a letter's edge blends in.
bool IsSignGround(test_support::Rgb c)
{
    return std::abs(c.r - c.b) < 12 && std::abs(c.r - c.g) < 12;
}

} // namespace

// The ground up to three pixels from a letter is its surround: the mean
// luminance of the letters and that of their surround differ by a contrast
// ratio of at least 3 (the least asked of large text and of signs), the
// letters the lighter, in every language and for both of the sign's texts;
// the screen above and below the sign's line stays white. Pale letters
// with only their thin drop shadow on white have a ratio below 1.
TEST_F(ScreenshotNoticePicture, ItsLettersStandOutOverAWhiteBackdropInEveryLanguage)
{
    const std::filesystem::path saves = test_support::ScreenshotFolder();
    struct Case {
        const char* label;
        bool keeps_nothing;
        int fault;
    };
    const Case cases[] = {
        {CScreenshotNotice::kNotKept, true, 0},
        {CScreenshotNotice::kFailed, false, EROFS},
    };
    for (const unsigned language : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " in language " + std::to_string(language));
            CSaveDir::Instance().SetKeepsNothing(c.keeps_nothing);
            const auto fault = c.fault ? std::make_unique<test_support::ScopedWriteFault>(saves.string(), c.fault)
                                       : nullptr;
            ASSERT_NO_FATAL_FAILURE(DrawOverWhite(language));
            KeepPicture("screenshot_notice_" + std::string(c.label) + (language == 0 ? "_en" : "_ru") + ".tga");

            // The sign's line: 18 pixels high round y = 300, and narrower
            // than the screen.
            constexpr int kLeft = 3, kTop = 284, kRight = 797, kBottom = 316;
            double letters = 0.0;
            double surround = 0.0;
            int letter_count = 0;
            int surround_count = 0;
            for (int y = kTop; y < kBottom; ++y) {
                for (int x = kLeft; x < kRight; ++x) {
                    const Rgb pixel = Pixel(x, y);
                    if (IsSignLetter(pixel)) {
                        letters += Luminance(pixel);
                        ++letter_count;
                        continue;
                    }
                    if (!IsSignGround(pixel))
                        continue;
                    bool near_letter = false;
                    for (int dy = -3; dy <= 3 && !near_letter; ++dy)
                        for (int dx = -3; dx <= 3 && !near_letter; ++dx)
                            near_letter = IsSignLetter(Pixel(x + dx, y + dy));
                    if (near_letter) {
                        surround += Luminance(pixel);
                        ++surround_count;
                    }
                }
            }
            ASSERT_GT(letter_count, 200) << "the sign's letters are drawn";
            ASSERT_GT(surround_count, 0);
            const auto grey = [](Rgb p) { return p.r + p.g + p.b < 750; };
            EXPECT_EQ(Count(0, 0, 800, 270, grey) + Count(0, 330, 800, 600, grey), 0)
                << "the sign keeps to its line";
            const double letter_luminance = letters / letter_count;
            const double surround_luminance = surround / surround_count;
            EXPECT_GT(letter_luminance, surround_luminance) << "pale letters on a darker ground";
            const double ratio = (letter_luminance + 0.05) / (surround_luminance + 0.05);
            EXPECT_GE(ratio, 3.0) << "letters " << letter_luminance << ", surround " << surround_luminance;
        }
    }
}
