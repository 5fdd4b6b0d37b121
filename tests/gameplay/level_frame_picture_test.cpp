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

#include <functional>

#include "engine/xml_file.h"
#include "gameplay/background.h"
#include "gameplay/background_parts.h"
#include "gameplay/game_display_parts.h"
#include "gameplay/game_assembly.h"
#include "gameplay/game_enemies.h"
#include "gameplay/game_hero.h"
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

    // What one frame of the scene sees: the game, its hero and the devices
    // the player moves. The scene returns false once the frame just drawn is
    // the one to copy.
    struct Scene {
        c3DGame& game;
        CGameHero& hero;
        CGameEnemies& enemies;
        input_test::FakeDevices& devices;
        int frame;
    };

    // Plays the first shipped level with the program's parts, 10 ms a frame,
    // until the scene asks for the copy or the frames run out; copies the
    // screen into `screen`. Errors in the log fail the test.
    void PlayFirstLevel(int most_frames, const std::function<bool(Scene&)>& scene)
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
                auto* hero = dynamic_cast<CGameHero*>(parts.hero.get());
                ASSERT_NE(hero, nullptr);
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

                bool copy = false;
                for (int frame = 0; frame < most_frames && !copy; ++frame) {
                    clock.AdvanceMs(10);
                    Scene now{game, *hero, *enemies, *devices, frame};
                    copy = !scene(now);
                    if (HasFatalFailure())
                        return;
                }
                ASSERT_TRUE(copy) << "the scene never came in " << most_frames << " frames";
                ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
                game.DestroyLevel();
            }
            SetSpriteDeviceSource(previous);
            g_EngineCore = nullptr;
        }
        pump.RemoveListener(&state);
        ASSERT_EQ(screen.width, 800u);
        ASSERT_EQ(screen.height, 600u);
        for (const auto& entry : log.Entries()) {
            if (entry.level >= LOG_ERROR) {
                ADD_FAILURE() << entry.text;
            }
        }
    }
};

TEST_F(LevelFramePicture, TroopsShotsAndAnExplosionShowOverTheGroundBesideThePanel)
{
    // The gun held from the start while the ship sweeps to and fro under the
    // troops' rows; the frame is copied a few ticks after the first unit is
    // shot down, its explosion in full play.
    int copy_frame = -1;
    PlayFirstLevel(1200, [&](Scene& s) {
        s.devices.mouse.down.insert(0);
        const int sweep = s.frame % 240;
        s.devices.mouse.x = 100 + (sweep < 120 ? sweep : 240 - sweep) * 4;
        s.devices.mouse.y = 450;
        s.game.UpdateFrame();
        EXPECT_EQ(s.game.GetExitCode(), 0) << "the level ended at frame " << s.frame;
        if (copy_frame < 0 && s.enemies.GetKilledCount() > 0)
            copy_frame = s.frame + 5;
        if (s.frame == copy_frame) {
            EXPECT_GT(s.game.GetCounter(GameStateDesc::BULLETS_SHOT), 0) << "the held gun never fired";
        }
        return s.frame != copy_frame;
    });
    if (HasFatalFailure())
        return;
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
}

// The last life lost: the ship explodes, and once its explosion has had its
// time the game-over message grows in over the playfield's centre, above
// everything of the level (the clouds of the high layers included), and
// stays there until the player leaves or its time is up.
TEST_F(LevelFramePicture, LostGameShowsItsMessageOverTheLevel)
{
    int over_since = -1;
    PlayFirstLevel(600, [&](Scene& s) {
        if (s.frame == 0)
            s.game.SetLives(1);
        // The ship is shot down for good while the troops fly in.
        if (s.frame == 60)
            s.hero.TakeDamage(1.0e6f);
        s.game.UpdateFrame();
        EXPECT_EQ(s.game.GetExitCode(), 0) << "the level ended at frame " << s.frame;
        if (over_since < 0 && s.game.GetCurrentState() == gsGameOver)
            over_since = s.frame;
        // The message has grown to its full height a little after it began.
        return over_since < 0 || s.frame < over_since + 40;
    });
    if (HasFatalFailure())
        return;
    KeepPicture("game_over.tga");

    // The message's own colour, a light red (its shadow is dark and the
    // level has nothing this red and bright around the centre).
    const auto message_red = [](Rgb c) { return c.r > 200 && c.g > 60 && c.g < 130 && c.b > 40 && c.b < 110; };
    const int centre = g_PlayfieldCenter;
    EXPECT_GT(Count(centre - 150, 270, centre + 150, 330, message_red), 1500)
        << "no game-over message over the centre of the playfield";
    EXPECT_LT(Count(0, 0, 800, 240, message_red) + Count(0, 360, 800, 600, message_red), 200)
        << "the message's colour away from the centre";
}

} // namespace
