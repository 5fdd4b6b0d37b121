// The sample dialog drawn by the OpenGL device headless (SDL's offscreen
// driver) with the shipped skins, fonts and labels: the opened panel, both
// button kinds with their captions (one hovered to the end of its fade), the
// grey caption of the disabled button, no trace of the hidden one, the
// glyph-shaped button and the glyph, checked by their pixels. With
// VANTREL_PICTURE_DIR set, the picture is also written there as
// dialog_sample.tga for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/engine_core.h"
#include "engine/screenshot.h"
#include "engine/xml_file.h"
#include "gui/base_dialog.h"
#include "gui/language_keeper.h"
#include "gui/menu_button.h"
#include "gui/menu_check_box.h"
#include "gui/menu_edit.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
#include "gui/menu_track_bar.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "dialog_rig.h"
#include "support/picture_rig.h"

namespace {

class DialogPicture : public PictureRig {
protected:
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
    std::vector<std::string> sounds;

    std::unique_ptr<CEngineCore> StartCore() { return PictureRig::StartCore(std::make_unique<NotingSoundKeeper>(sounds)); }
};

} // namespace

TEST_F(DialogPicture, SampleDialogShowsEveryControlInItsSkin)
{
    pump.AddListener(&state);
    {
        std::unique_ptr<CEngineCore> started = StartCore();
        ASSERT_NE(started, nullptr);
        CEngineCore& core = *started;
        const SpriteDeviceSource previous = SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        GetLanguageKeeper()->SelectLanguage(0);
        {
            CBaseDialog dialog;
            CXMLFile file("Settings\\Dialogs.xml");
            ASSERT_TRUE(dialog.Load(file.SelectNode("//Dialogs/ControlsSample")));
            dialog.OnShow();
            core.GetMouse()->SetPosition(312, 208, 0); // over OK
            for (int frame = 0; frame < 30; ++frame) {
                pump.Pump();
                ASSERT_TRUE(core.BeginFrame());
                core.Clear(0xFF000000);
                dialog.Render(false);
                if (frame == 29) {
                    ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
                }
                core.EndFrame();
            }
            auto* ok = dialog.GetControlAs<CMenuButton>("ID_OK");
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->IsHover());
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
    }
    pump.RemoveListener(&state);
    KeepPicture("dialog_sample.tga");

    const auto dark_blue = [](Rgb c) { return c.b > c.r + 10 && c.b > c.g && c.b < 110 && c.r < 50; };
    const auto teal = [](Rgb c) { return c.g > c.r + 20 && c.b > c.r + 20; };
    const auto amber = [](Rgb c) { return c.r > c.b + 40 && c.g > c.b; };
    const auto black = [](Rgb c) { return c.r + c.g + c.b == 0; };

    EXPECT_TRUE(black(Pixel(100, 100))) << "outside the panel";
    // The opened panel: glass from (208, 156) to (592, 444), a lit border on the left.
    EXPECT_EQ(Count(420, 330, 520, 380, dark_blue), 100 * 50) << "panel glass";
    EXPECT_EQ(Count(240, 350, 390, 390, dark_blue), 150 * 40) << "the hidden button leaves the glass bare";
    EXPECT_GT(Pixel(194, 300).b, 150) << "panel bevel";
    EXPECT_TRUE(black(Pixel(400, 138))) << "above the panel";

    // Button glass, inside the borders and away from the captions.
    EXPECT_EQ(Count(244, 198, 256, 218, teal), 12 * 20) << "OK, kind 0";
    EXPECT_EQ(Count(420, 198, 432, 218, amber), 12 * 20) << "Cancel, kind 1";
    EXPECT_EQ(Count(420, 278, 432, 298, teal), 12 * 20) << "the disabled button keeps its frame";

    // Captions: OK in its pale yellow hover colour, the disabled one grey.
    const auto pale_yellow = [](Rgb c) { return c.r > 220 && c.g > 210 && c.b > 120 && c.b < 215; };
    EXPECT_GT(Count(290, 196, 336, 222, pale_yellow), 30) << "hovered caption";
    const auto grey = [](Rgb c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 100 && c.r < 150; };
    EXPECT_GT(Count(460, 276, 516, 302, grey), 30) << "disabled caption";
    EXPECT_EQ(Count(460, 276, 516, 302, [](Rgb c) { return c.r > 200 && c.g > 200; }), 0);

    // The diamond at rest (blue) and the arrow glyph's ring.
    const Rgb diamond = Pixel(264, 280);
    EXPECT_GT(diamond.b, diamond.r) << "diamond";
    const Rgb ring = Pixel(538, 404);
    EXPECT_GT(ring.b, 120) << "arrow glyph ring";
}

// Both sample dialogs together, as a menu screen would show them: the value
// controls around the panel, each in a state that shows its parts.
TEST_F(DialogPicture, ValueControlsAroundTheSamplePanelShowTheirState)
{
    pump.AddListener(&state);
    {
        std::unique_ptr<CEngineCore> started = StartCore();
        ASSERT_NE(started, nullptr);
        CEngineCore& core = *started;
        const SpriteDeviceSource previous = SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        GetLanguageKeeper()->SelectLanguage(0);
        {
            CBaseDialog sample;
            CBaseDialog values;
            CXMLFile file("Settings\\Dialogs.xml");
            ASSERT_TRUE(sample.Load(file.SelectNode("//Dialogs/ControlsSample")));
            ASSERT_TRUE(values.Load(file.SelectNode("//Dialogs/ValueControlsSample")));
            sample.OnShow();
            values.OnShow();
            auto* list = values.GetControlAs<CMenuListBox>("ID_PILOTS");
            auto* level = values.GetControlAs<CMenuTrackBar>("ID_LEVEL");
            auto* name = values.GetControlAs<CMenuEdit>("ID_NAME");
            auto* windowed = values.GetControlAs<CMenuCheckBox>("ID_WINDOWED");
            auto* pages = values.GetControlAs<CMenuPageControl>("ID_PAGES");
            ASSERT_TRUE(list && level && name && windowed && pages);
            for (const char* rank : {"RANK_CADET_HISCORES", "RANK_ENSIGN_HISCORES", "RANK_WINGMAN_HISCORES",
                                     "RANK_CAPTAIN_HISCORES", "RANK_MAJOR_HISCORES"})
                list->AddItem(rank);
            list->SetItemValue(2, 1);
            list->SelectItem(1);
            level->SetValue(1);
            windowed->SetChecked(true);
            pages->SetActivePage(1);
            name->SetEditing(true);
            core.GetMouse()->SetPosition(790, 300, 0); // over nothing
            const SDL_Keycode typed[] = {SDLK_a, SDLK_c, SDLK_e};
            for (int frame = 0; frame < 30; ++frame) {
                if (frame < 6) {
                    const SDL_Keycode key = typed[frame / 2];
                    test_support::Push(test_support::KeyEvent(frame % 2 == 0, key, SDL_GetScancodeFromKey(key)));
                    if (frame % 2 == 0)
                        test_support::Push(test_support::TextEvent(std::string(1, char(key))));
                }
                pump.Pump();
                ASSERT_TRUE(core.BeginFrame());
                core.Clear(0xFF000000);
                sample.Render(false);
                values.Render(false);
                if (frame == 29) {
                    ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
                }
                core.EndFrame();
            }
            EXPECT_EQ(name->GetText(), "ace");
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
    }
    pump.RemoveListener(&state);
    if (const char* folder = std::getenv("VANTREL_PICTURE_DIR")) {
        const std::vector<uint8_t> tga = EncodeScreenshot(screen);
        std::ofstream(std::string(folder) + "/value_controls.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
    }

    const auto steel = [](Rgb c) { return c.g > c.r + 20 && c.b > c.r + 20; };
    const auto green = [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; };
    const auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const auto black = [](Rgb c) { return c.r + c.g + c.b == 0; };

    // Track bar: both arrows, and the thumb at value 1 of 0..100 (left edge at 20 + 20 + 1.44).
    EXPECT_GT(Count(22, 62, 38, 78, steel), 60) << "left arrow";
    EXPECT_GT(Count(202, 62, 218, 78, steel), 60) << "right arrow";
    EXPECT_GT(Count(42, 62, 56, 78, steel), 120) << "thumb";
    const auto pale_yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 190; };
    EXPECT_GT(Count(40, 86, 200, 110, pale_yellow), 20) << "caption of value 1";
    // Edit field: the typed name in white.
    EXPECT_GT(Count(260, 60, 320, 90, white), 20) << "typed text";
    // Check box: the green mark inside the box.
    EXPECT_GT(Count(522, 60, 542, 84, [](Rgb c) { return c.g > 200 && c.r > 120 && c.b < 160; }), 10) << "mark";
    // Linear progress bar at 70 of 0..100: green from its left inset for 112 pixels, then bare glass.
    EXPECT_EQ(Count(270, 484, 378, 492, green), 108 * 8) << "strip filled";
    EXPECT_EQ(Count(384, 484, 426, 492, green), 0) << "strip beyond the value";
    // Cells at 4 of 0..10: 160 * 0.4 / 10 = 6.4, so seven cells from x 268.
    EXPECT_GT(Count(270, 520, 336, 528, steel), 200) << "cells";
    EXPECT_EQ(Count(340, 520, 426, 528, steel), 0) << "no cell beyond the seventh";
    // Pips at 75 of 0..100 with four pictures: three pips.
    EXPECT_GT(Count(308, 554, 320, 566, [](Rgb c) { return c.r > 200 && c.g > 120; }), 40) << "third pip";
    EXPECT_EQ(Count(328, 554, 340, 566, [](Rgb c) { return c.r > 200; }), 0) << "no fourth pip";
    // List box: a selection bar over row 1 and the grey row 2.
    const auto highlight = [](Rgb c) { return std::abs(c.r - c.g) < 8 && c.r > 50 && c.r < 90; };
    EXPECT_GT(Count(200, 502, 236, 524, highlight), 500) << "selection bar";
    EXPECT_EQ(Count(200, 532, 236, 554, highlight), 0) << "no bar on another row";
    // Page control: three page buttons in a row, 116 pixels apart.
    EXPECT_GT(Count(470, 478, 480, 494, steel), 100) << "first page button";
    EXPECT_GT(Count(702, 478, 712, 494, steel), 100) << "third page button";
    EXPECT_TRUE(black(Pixel(566, 486))) << "gap between page buttons";
}
