// A frame of the first shipped level drawn by the OpenGL device headless
// (SDL's offscreen driver) through the real game object with the program's
// parts: the armed hero, the display, the enemies, the background with its
// craters and the dialogs. The ship sweeps under the first troop with its gun
// held down until a unit is shot down; a few frames later the copied screen
// shows the panel right of the playfield, the sea below, the troop's red
// hulls, plasma bolts in flight and the white-hot explosion. With
// VANTREL_PICTURE_DIR set, the picture is also written there as
// level_frame.tga for a person to look at.
#include "game_rig.h"

#include "engine/xml_file.h"
#include "gameplay/background.h"
#include "gameplay/background_parts.h"
#include "gameplay/game_display_parts.h"
#include "gameplay/game_assembly.h"
#include "gameplay/game_enemies.h"
#include "gameplay/game_weapon_parts.h"
#include "gameplay/in_game_dialogs.h"
#include "gameplay/input_fakes.h"
#include "gameplay/level_loader.h"
#include "gui/language_keeper.h"
#include "sprites/sprite_device.h"
#include "support/picture_rig.h"
#include "support/silent_sound_keeper.h"

using namespace game_test;

namespace {

class LevelFramePicture : public PictureRig {
protected:
    test_support::ScopedDataHome home;
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};
    platform::CManualClock clock;
    platform::CScopedClock clock_in_force{clock};
    Journal journal;
    // The playfield's bounds are the program's globals: other tests see them as they were.
    const int saved_left = g_PlayfieldLeft;
    const int saved_right = g_PlayfieldRight;

    void TearDown() override
    {
        g_PlayfieldLeft = saved_left;
        g_PlayfieldRight = saved_right;
    }
};

TEST_F(LevelFramePicture, TroopsShotsAndAnExplosionShowOverTheGroundBesideThePanel)
{
    CLevelDescr level;
    ASSERT_TRUE(CLevelLoader().LoadLevel("Levels\\Episode_0\\Level_0.xml", level));
    CScopedLogCapture log;
    pump.AddListener(&state);
    {
        std::unique_ptr<CEngineCore> started = StartCore(std::make_unique<SilentSoundKeeper>());
        ASSERT_NE(started, nullptr);
        CEngineCore& core = *started;
        const SpriteDeviceSource previous =
            SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        GetLanguageKeeper()->SelectLanguage(0);
        g_StartTick = 0;
        // The playfield's bounds, as the program reads them at start-up:
        // shots leave the screen at its right edge.
        CXMLFile panel("Settings\\GameScreenPanel.xml");
        const CXMLNode bounds = panel.SelectNode("//GameScreenPanel/Params");
        g_PlayfieldLeft = bounds.GetAttributeInt("left_bound", 0);
        g_PlayfieldRight = bounds.GetAttributeInt("right_bound", 0);
        ASSERT_GT(g_PlayfieldRight, g_PlayfieldLeft);
        {
            auto devices = std::make_shared<input_test::FakeDevices>();
            c3DGame game;
            GameParts parts;
            // As the program assembles them.
            std::unique_ptr<CWeaponLinks> weapon_links = AddGameParts(game, parts, devices);
            auto* enemies = dynamic_cast<CGameEnemies*>(parts.enemies.get());
            ASSERT_NE(enemies, nullptr);
            // What the menu and the profile store would give.
            parts.loading_screens = std::make_unique<FakeScreens>(journal);
            auto settings = std::make_unique<FakeSettings>();
            settings->values.show_hints = false;
            settings->values.controller = 0;
            parts.settings = std::move(settings);
            parts.difficulties = std::make_unique<FakeDifficulties>();
            parts.player_rank = std::make_unique<FakeRank>();
            game.SetParts(std::move(parts));
            game.SetEventPump(&pump);
            ASSERT_TRUE(game.Init());
            ASSERT_TRUE(game.InitLevel(&level, false, 1, false));

            // The gun held from the start while the ship sweeps to and fro
            // under the troops' rows; the frame is copied a few ticks after
            // the first unit is shot down, its explosion in full play.
            devices->mouse.down.insert(0);
            int copy_frame = -1;
            int frame = 0;
            for (; frame < 1200 && frame != copy_frame; ++frame) {
                clock.AdvanceMs(10);
                const int sweep = frame % 240;
                devices->mouse.x = 100 + (sweep < 120 ? sweep : 240 - sweep) * 4;
                devices->mouse.y = 450;
                game.UpdateFrame();
                ASSERT_EQ(game.GetExitCode(), 0) << "the level ended at frame " << frame;
                if (copy_frame < 0 && enemies->GetKilledCount() > 0)
                    copy_frame = frame + 5;
            }
            ASSERT_EQ(frame, copy_frame) << "no unit was shot down";
            EXPECT_GT(game.GetCounter(GameStateDesc::BULLETS_SHOT), 0) << "the held gun never fired";
            ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
            game.DestroyLevel();
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
    }
    pump.RemoveListener(&state);
    ASSERT_EQ(screen.width, 800u);
    ASSERT_EQ(screen.height, 600u);
    KeepPicture("level_frame.tga");

    const auto steel = [](Rgb c) { return c.b > c.r && c.b >= c.g && c.r > 20 && c.r < 90; };
    const auto water = [](Rgb c) { return c.b > c.r + 40 && c.b > c.g; };
    const auto hull_red = [](Rgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; };
    const auto plasma = [](Rgb c) { return c.b > 200 && c.g > 120 && c.r < 120 && c.b > c.r + 100; };
    // Nothing of the sea, the clouds or the ships is this bright.
    const auto white_hot = [](Rgb c) { return std::min({c.r, c.g, c.b}) > 240; };
    EXPECT_GT(Count(720, 400, 790, 440, steel), 2500) << "the side panel is missing right of the playfield";
    EXPECT_GT(Count(0, 300, 650, 600, water), 650 * 300 / 2) << "the sea is missing under the lower playfield";
    // Units and shots fly under the clouds, which may cover most of them.
    EXPECT_GT(Count(0, 0, 650, 600, hull_red), 40) << "no red hull of the troop in the playfield";
    EXPECT_GT(Count(0, 0, 650, 600, plasma), 6) << "no plasma bolt of the held gun in flight";
    EXPECT_GT(Count(0, 0, 650, 600, white_hot), 150) << "no white-hot explosion of the unit shot down";
    EXPECT_LT(Count(0, 0, 650, 600, white_hot), 650 * 600 / 20) << "the screen is washed out";
    for (const auto& entry : log.Entries()) {
        if (entry.level >= LOG_ERROR) {
            ADD_FAILURE() << entry.text;
        }
    }
}

} // namespace
