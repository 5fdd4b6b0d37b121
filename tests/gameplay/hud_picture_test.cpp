// The display and a few bonuses drawn by the OpenGL device headless (SDL's
// offscreen driver) with the shipped panel, icons, fonts and labels: the
// panel right of the playfield, the score in white, the lives' ship, the
// bars, the pager's line in the playfield and the bonus capsules, checked by
// their pixels. With VANTREL_PICTURE_DIR set, the picture is also written
// there as hud.tga for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/engine_core.h"
#include "engine/screenshot.h"
#include "engine/xml_file.h"
#include "gameplay/bonus_container.h"
#include "gameplay/bonus_world.h"
#include "gameplay/game_panels.h"
#include "gameplay/hud_fakes.h"
#include "gui/language_keeper.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/silent_sound_keeper.h"
#include "support/screen_picture.h"
#include "support/test_support.h"

namespace {

using test_support::Rgb;

class HudPicture : public testing::Test, protected test_support::ScreenPicture {
protected:
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
    platform::CEventPump pump;
    platform::CInputState state;
};

TEST_F(HudPicture, PanelNumbersAndBonusesShowInTheirPlaces)
{
    pump.AddListener(&state);
    {
        CEngineCore::Services services;
        services.sound_keeper = std::make_unique<SilentSoundKeeper>();
        services.input_state = &state;
        services.event_pump = &pump;
        CEngineCore core(std::move(services));
        ASSERT_TRUE(core.Init(true));
        g_EngineCore = &core;
        core.AddReleaseAtExit([] {
            if (CTextureKeeper* textures = CTextureKeeper::Instance())
                textures->ReleaseAll();
        });
        const SpriteDeviceSource previous = SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        GetLanguageKeeper()->SelectLanguage(0);
        {
            hud_test::FakeHud game;
            game.print_for_real = true;
            game.score = 1234560;
            // A name as long as the entry takes, in the widest letter.
            game.name = "Wwwwwwwwwwwwwwwww";
            game.active_bonus = 41;
            game.ammo = {{0, 24}, {2, 8}, {4, 120}, {8, 6}, {12, 3}};
            game.selected = 4;
            game.score_blinking = true;
            CGamePanels panels(game);
            CXMLFile dialogs("Settings\\Dialogs.xml");
            ASSERT_TRUE(panels.Load(dialogs.SelectNode("//Dialogs/GameDialog")));
            panels.RequestPage(9, true);

            CBonusDescTable table;
            ASSERT_TRUE(table.Load(CBonusContainer::kBonusesFile, CBonusContainer::kCurveFile, nullptr));
            CBonusContainer bonuses(table, std::make_shared<IBonusWorld>());
            const int types[] = {1, 10, 30, 31, 32, 34, 41, 42, 43, 44};
            for (int k = 0; k < 10; ++k)
                bonuses.Add(60.0f + 55.0f * float(k), 240.0f + 20.0f * float(k % 2), types[k]);
            for (int frame = 0; frame < 12; ++frame) {
                pump.Pump();
                ASSERT_TRUE(core.BeginFrame());
                core.Clear(0xFF000000);
                bonuses.Update();
                bonuses.RenderAll();
                panels.Render();
                if (frame == 11) {
                    ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
                }
                core.EndFrame();
            }
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
    }
    pump.RemoveListener(&state);
    KeepPicture("hud.tga");

    const auto black = [](Rgb c) { return c.r + c.g + c.b == 0; };
    const auto steel = [](Rgb c) { return c.b > c.r && c.b >= c.g && c.r > 20 && c.r < 90; };
    const auto white = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    const auto saturated = [](Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80; };

    EXPECT_TRUE(black(Pixel(300, 500))) << "the playfield stays clear";
    EXPECT_GT(Count(720, 400, 790, 440, steel), 2500) << "panel";
    EXPECT_GT(Count(700, 24, 792, 46, white), 60) << "the score's digits";
    EXPECT_GT(Count(680, 20, 715, 48, [](Rgb c) { return c.r > c.b + 60 && c.g > c.b + 20; }), 20)
        << "the glow behind the score while it blinks";
    EXPECT_GT(Count(660, 46, 684, 70, white), 40) << "the lives' ship";
    EXPECT_GT(Count(662, 100, 788, 116, saturated), 800) << "the armour bar";
    EXPECT_GT(Count(12, 8, 200, 32, white), 30) << "the pager's line";
    EXPECT_GT(Count(700, 536, 790, 556, white), 20) << "the pilot's name";
    EXPECT_EQ(Count(794, 530, 800, 560, white), 0) << "the pilot's name ends inside the screen";
    int capsules = 0;
    for (int k = 0; k < 10; ++k) {
        const int x = 60 + 55 * k, y = 240 + 20 * (k % 2);
        capsules += Count(x, y, x + 32, y + 32, [&](Rgb c) { return !black(c); }) > 15 ? 1 : 0;
    }
    EXPECT_EQ(capsules, 10) << "every bonus drawn at its drop point";
    EXPECT_EQ(Count(0, 60, 640, 220, [&](Rgb c) { return !black(c); }), 0) << "and nowhere else";

    // Each weapon's count stands under its 24 pixel icon, clear of its edge:
    // nothing light in the two rows below the icon, the digits after them.
    const auto light = [](Rgb c) { return c.r + c.g + c.b > 450; };
    const std::pair<int, int> weapons[] = {{664, 318}, {728, 318}, {664, 357}, {664, 396}, {664, 435}};
    for (const auto& [x, y] : weapons) {
        EXPECT_EQ(Count(x - 4, y + 23, x + 28, y + 25, light), 0) << "gap under the icon at " << x << ", " << y;
        EXPECT_GT(Count(x - 4, y + 25, x + 28, y + 40, light), 10) << "count under the icon at " << x << ", " << y;
    }
}

} // namespace
