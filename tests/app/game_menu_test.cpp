// The menu scene driven headless: the logo, the first panel, the panels'
// results, options, the idle demonstration, missions, pilots and the resume
// offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/language_keeper_selector.h"
#include "app/menu_wiring.h"
#include "app/splash_screens.h"
#include "support/log_capture.h"
#include "gui/menu_check_box.h"
#include "gui/menu_edit.h"
#include "gui/menu_image.h"
#include "gui/menu_label.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
#include "gui/menu_progress_bar.h"
#include "gui/menu_track_bar.h"
#include "menu_rig.h"

namespace {

using menu_test::MenuRig;
using Strings = std::vector<std::string>;

// Linear search over a list of recorded notes: true only when one entry equals the note exactly,
// so an empty list always gives false.
bool Has(const Strings& notes, const std::string& note)
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

// Adds nothing to the rig; each case drives the rig's menu, core, clock, profiles, settings and
// recorded notes directly, through the rig's Frame, Key, Click and Open helpers.
class GameMenuTest : public MenuRig {};

TEST_F(GameMenuTest, LogoFadesInHoldsFadesOutAndGivesWayToTheMainPanel)
{
    menu->PrepareMenu({});
    menu->StartLoop();
    ASSERT_TRUE(menu->IsLogoShowing());
    ASSERT_EQ(menu->GetLogo()->GetCount(), 1u);
    EXPECT_FALSE(core->GetMouse()->IsCursorShown()) << "no pointer over the logo";

    Frames(10);
    // Ten frames at 5 units each give 50, so the fade starts from alpha 0 and has not yet reached
    // the hold.
    EXPECT_EQ(menu->GetLogo()->GetAlpha(), 50u) << "5 alpha units a frame";
    // Keys other than Esc and space do nothing to the logo.
    Key(SDLK_a);
    Key(SDLK_RETURN);
    EXPECT_TRUE(menu->IsLogoShowing());

    // Faded in after 51 frames, held 1600 ms, faded out by 6 a frame.
    int frames = 0;
    // The 1000-frame cap stops a logo that never ends from hanging the test. Fading in takes 51
    // frames (255 / 5) and fading out about 43 (255 / 6), so the 160..400 window leaves room for
    // the 1600 ms hold without pinning it to an exact frame.
    while (menu->IsLogoShowing() && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(menu->IsLogoShowing());
    EXPECT_GT(frames, 160);
    EXPECT_LT(frames, 400);
    EXPECT_TRUE(core->GetMouse()->IsCursorShown());
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    // Counting low_frames across exactly one more frame proves the background is drawn once per
    // frame after the logo has gone.
    const int drawn = back->low_frames;
    Frame();
    EXPECT_EQ(back->low_frames, drawn + 1) << "the background is drawn under the panels";
}

// A splash that fades by 0 a frame would stay for ever: the reader takes 1
// as the least step, says so in the log, and the logo ends by itself.
TEST_F(GameMenuTest, ASplashThatFadesByNothingStillEndsByItself)
{
    // Zero fade-in alone, zero fade-out alone, and both at zero. Each case builds its own folder
    // holding only the logo texture and a one-splash SplashScreen.xml, then makes it the working
    // directory so that CSplashScreens reads that file.
    const struct {
        int fade_in, fade_out;
    } cases[] = {{0, 6}, {5, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade in " << c.fade_in << ", out " << c.fade_out);
        test_support::TempDir folder;
        std::filesystem::create_directories(folder.Path() / "Settings");
        std::filesystem::create_directories(folder.Path() / "Textures" / "Menu");
        std::filesystem::copy_file(test_support::ShippedData("Textures/Menu/logo.png"),
                                   folder.Path() / "Textures" / "Menu" / "logo.png");
        std::ofstream(folder.Path() / "Settings" / "SplashScreen.xml")
            << "<SplashScreens><Splash min_alpha=\"0\" max_alpha=\"255\" fade_in_speed=\"" << c.fade_in
            << "\" fade_out_speed=\"" << c.fade_out << "\" ttl=\"100\">"
            << "<graphics texture=\"Textures\\Menu\\logo.png\" width=\"512\" height=\"288\"/>"
            << "</Splash></SplashScreens>";
        test_support::ScopedWorkingDir in_folder(folder.Path());
        CScopedLogCapture log;
        CSplashScreens logo;
        ASSERT_EQ(logo.GetCount(), 1u);
        int frames = 0;
        // The 2000-frame cap ends the loop even if the splash never finishes; the check below then
        // fails instead of the test hanging.
        for (; logo.IsShowing() && frames < 2000; ++frames) {
            clock.AdvanceMs(10);
            logo.Update();
        }
        EXPECT_FALSE(logo.IsShowing());
        // 255 steps of 1 each way at the most, and the hold.
        EXPECT_LE(frames, 255 + 10 + 255 + 2);
        // The text searched for begins at "_speed", so it matches the warning for either
        // fade_in_speed or fade_out_speed, and all three cases can share one check.
        EXPECT_TRUE(log.Contains("_speed = 0 is outside 1..255, cut to 1"));
    }
}

TEST_F(GameMenuTest, EscapeSkipsTheLogoWhichPlaysAtTheFirstVisitOnly)
{
    // Way 0 is the first visit and plays the logo; ways 1 and 2 are later visits in the same
    // fixture, where the logo must not show.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        menu->PrepareMenu({});
        if (way == 0) {
            menu->StartLoop();
            Frames(3);
            ASSERT_TRUE(menu->IsLogoShowing());
            Key(SDLK_ESCAPE);
            EXPECT_FALSE(menu->IsLogoShowing());
            // Escape only skips the logo and does not end the menu, so the loop's result stays 0.
            EXPECT_EQ(menu->FinishLoop(), 0);
            continue;
        }
        // The logo plays at the first visit only.
        EXPECT_FALSE(menu->IsLogoShowing());
        menu->FinishLoop();
    }
}

TEST_F(GameMenuTest, MousePressSkipsTheLogo)
{
    menu->PrepareMenu({});
    menu->StartLoop();
    Frames(2);
    ASSERT_TRUE(menu->IsLogoShowing());
    // One frame carrying only a button press is enough to skip the logo; no release is needed.
    Frame({Mouse(true)});
    EXPECT_FALSE(menu->IsLogoShowing());
}

// One row of the first-panel table: whether any player profile exists, whether the game ended, the
// score to offer (the table uses -999 for none), the publisher setting, and the panel expected.
struct FirstPanelCase {
    const char* name;
    bool player;
    bool game_over;
    int publish_score;
    const char* publisher;
    int panel;
};

TEST_F(GameMenuTest, FirstPanelFollowsScorePlayerAndGameOver)
{
    // The rows show the order of precedence. A score with a publisher opens publishing, and a
    // score without one falls through to the other rules. With no player, the profiles panel wins
    // over game over. Game over alone opens the missions, and anything else opens the main panel.
    const FirstPanelCase cases[] = {
        {"score with a publisher", true, false, 15300, "publisher", CGameMenu::PANEL_PUBLISH},
        {"score without a publisher", true, false, 15300, "", CGameMenu::PANEL_MAIN},
        {"score, no publisher, game over", true, true, 15300, "", CGameMenu::PANEL_MISSION},
        {"no player, game over", false, true, -999, "publisher", CGameMenu::PANEL_PROFILES},
        {"game over", true, true, -999, "publisher", CGameMenu::PANEL_MISSION},
        {"otherwise", true, false, -999, "publisher", CGameMenu::PANEL_MAIN},
    };
    for (const FirstPanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // For the no-player row every profile is deleted; the player added back at the end of that
        // row keeps later rows supplied with one.
        while (!c.player && profiles.GetPlayerCount() > 0)
            ASSERT_TRUE(profiles.DeletePlayer(0));
        publisher_setting = c.publisher;
        menu->PrepareMenu({true, c.game_over, c.publish_score, 0});
        EXPECT_EQ(menu->GetActivePanel(), c.panel);
        menu->StartLoop();
        menu->FinishLoop();
        if (!c.player) {
            ASSERT_TRUE(profiles.AddPlayer("Tamsin"));
        }
    }
}

TEST_F(GameMenuTest, LaterVisitsShowALoadingScreenWhileTheMenuIsBuilt)
{
    int frames = core->GetFrameCount();
    menu->PrepareMenu({});
    EXPECT_EQ(core->GetFrameCount(), frames) << "the first visit builds without one";
    // Either layer count is accepted; the check only needs the background created at 0.
    EXPECT_TRUE(Has(background, "create 2 layers at 0") || Has(background, "create 1 layers at 0"));
    EXPECT_TRUE(Has(music, "play menu 0"));
    menu->StartLoop();
    menu->FinishLoop();
    frames = core->GetFrameCount();
    menu->PrepareMenu({true, false, -999, 0});
    EXPECT_EQ(core->GetFrameCount(), frames + 5) << "a step before, between and after the parts";
}

TEST_F(GameMenuTest, PublishPanelClosesOnAnyClickAndPublishesOnlyByItsButton)
{
    // A score with the default publisher setting opens the publish panel first, showing that
    // score.
    Open({true, false, 15300, 0});
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PUBLISH);
    EXPECT_TRUE(menu_test::LabelShows(menu->GetPublishDialog(), "ID_SCORE", 15300));
    Click(menu->GetPublishDialog(), "ID_CANCEL");
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    EXPECT_TRUE(published.empty());
    menu->FinishLoop();

    Open({true, false, 15300, 0});
    Click(menu->GetPublishDialog(), "ID_PUBLISH");
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    // Only the publish button records a note, made of the active player's name and the score; the
    // earlier Cancel leaves the list empty.
    EXPECT_EQ(published, (Strings{"Tamsin 15300"}));
}

TEST_F(GameMenuTest, MainPanelButtonsLeadToTheirPanelsAndExit)
{
    Open();
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    Click(menu->GetMainDialog(), "ID_OPTIONS");
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_OPTIONS);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);

    Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PROFILES);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);

    // No suspended game: start goes to the missions.
    Click(menu->GetMainDialog(), "ID_START");
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MISSION);
    Key(SDLK_ESCAPE);

    // The logo button opens one link and changes neither the panel nor the main panel's result.
    Click(menu->GetMainDialog(), "ID_LOGO");
    EXPECT_EQ(links_opened, 1);
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    EXPECT_EQ(menu->GetMainDialog().GetMenuResult(), CMainDialog::kNone);

    // The meters follow the menu music: left half, right full, centre the mean.
    Frame();
    EXPECT_EQ(menu->GetMainDialog().GetControlAs<CMenuProgressBar>("ID_MUSIC_LEVEL_LEFT")->getTarget(), 50);
    EXPECT_EQ(menu->GetMainDialog().GetControlAs<CMenuProgressBar>("ID_MUSIC_LEVEL_RIGHT")->getTarget(), 100);
    EXPECT_EQ(menu->GetMainDialog().GetControlAs<CMenuProgressBar>("ID_MUSIC_LEVEL_CENTER")->getTarget(), 75);

    // Click returns false once the menu loop has ended, here because of the exit button.
    EXPECT_FALSE(Click(menu->GetMainDialog(), "ID_EXIT"));
    EXPECT_EQ(menu->FinishLoop(), MENU_EXIT);
    EXPECT_TRUE(Has(background, "destroy")) << "the background goes at the end of the loop";
    EXPECT_TRUE(Has(music, "stop menu 1000")) << "the music fades out";
    EXPECT_EQ(menu->GetMainDialog().GetControlCount(), 0u) << "panels are loaded afresh at every visit";
}

TEST_F(GameMenuTest, AltEnterOverAButtonSwitchesTheModeAndPressesNothing)
{
    struct Case {
        const char* button;
        bool alt;
        int panel_after; // the panel Enter leads to; -1: the menu ends
    };
    // Alt+Enter must toggle the display mode and stay on the main panel, even over the exit
    // button. The exit row comes last because it ends the menu and breaks the loop.
    const Case cases[] = {
        {"ID_EXIT", true, CGameMenu::PANEL_MAIN},
        {"ID_OPTIONS", true, CGameMenu::PANEL_MAIN},
        {"ID_SELECT_PROFILE", true, CGameMenu::PANEL_MAIN},
        // Enter alone still presses the button under the pointer.
        {"ID_OPTIONS", false, CGameMenu::PANEL_OPTIONS},
        {"ID_EXIT", false, -1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.alt ? " with Alt" : " alone"));
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        CBaseControl* button = menu->GetMainDialog().GetControl(c.button);
        ASSERT_NE(button, nullptr);
        // The pointer is moved to the button's centre, and two frames pass so the button is under
        // the pointer before Enter is pressed.
        for (const SDL_Event& event :
             PointerAt(int(button->GetX() + button->GetWidth() / 2), int(button->GetY() + button->GetHeight() / 2)))
            test_support::Push(event);
        ASSERT_TRUE(Frames(2));
        const bool fullscreen = core->IsFullscreen();
        bool going = true;
        if (c.alt)
            going = Frame({DialogRig::Key(true, SDLK_LALT)}) && going;
        going = Frame({DialogRig::Key(true, SDLK_RETURN)}) && going;
        going = going && Frame({DialogRig::Key(false, SDLK_RETURN)});
        if (c.alt)
            going = going && Frame({DialogRig::Key(false, SDLK_LALT)});
        going = going && Frames(3);
        if (c.panel_after < 0) {
            EXPECT_FALSE(going);
            EXPECT_EQ(menu->FinishLoop(), MENU_EXIT);
            break;
        }
        ASSERT_TRUE(going) << "the menu ended";
        EXPECT_EQ(menu->GetActivePanel(), c.panel_after);
        // The display mode flips only when Alt was held; Enter alone must leave it unchanged.
        EXPECT_EQ(core->IsFullscreen(), c.alt ? !fullscreen : fullscreen);
        // Escape returns to the main panel so the next row starts where the assertion at the top
        // of the loop expects.
        if (c.panel_after != CGameMenu::PANEL_MAIN)
            Key(SDLK_ESCAPE);
    }
}

TEST_F(GameMenuTest, WindowCloseEndsTheMenuWithExit)
{
    Open();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Pass returns false because the window-close event ends the loop.
    EXPECT_FALSE(Pass({quit}));
    EXPECT_EQ(menu->FinishLoop(), MENU_EXIT);
}

TEST_F(GameMenuTest, IdleDemonstrationOnlyOnTheMainPanelAndDOnlyThere)
{
    Open();
    // Options: the idle time restarts every frame, and D goes to the panel.
    Click(menu->GetMainDialog(), "ID_OPTIONS");
    // On the options panel 31 s pass (more than the 30 s idle limit) while every frame keeps the
    // menu running, so the idle time must restart there. D then changes nothing: the loop goes on
    // and the exit code stays 0.
    const uint32_t start = clock.TickMs();
    while (clock.TickMs() - start < 31000)
        ASSERT_TRUE(Frame());
    EXPECT_TRUE(Key(SDLK_d));
    EXPECT_EQ(menu->GetExitCode(), 0);

    Key(SDLK_ESCAPE);
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    // Back on the main panel the idle time counts from here. The menu must still run at 29.9 s and
    // must have ended by 30.2 s, so the demonstration starts close to 30 s.
    const uint32_t idle_start = clock.TickMs();
    bool going = true;
    while (going && clock.TickMs() - idle_start < 29900)
        going = Frame();
    EXPECT_TRUE(going) << "not before 30 s";
    while (going && clock.TickMs() - idle_start < 30200)
        going = Frame();
    EXPECT_FALSE(going);
    EXPECT_EQ(menu->FinishLoop(), MENU_RUN_DEMO);

    // A later visit with no logo and a single frame, after which D alone ends the menu with the
    // demonstration.
    menu->PrepareMenu({true, false, -999, 0});
    menu->StartLoop();
    Frame();
    EXPECT_FALSE(Key(SDLK_d)) << "D on the main panel starts the demonstration at once";
    EXPECT_EQ(menu->FinishLoop(), MENU_RUN_DEMO);
}

TEST_F(GameMenuTest, OptionsApplyAtOnceBackSavesEscapeDoesNot)
{
    Open();
    Click(menu->GetMainDialog(), "ID_OPTIONS");
    COptionsDialog& options = menu->GetOptionsDialog();
    auto* music_bar = options.GetControlAs<CMenuTrackBar>("ID_MUSIC");
    ASSERT_NE(music_bar, nullptr);
    // The note list is cleared first, so the volumes note can only come from SetValue(40), before
    // any Back or Escape.
    music.clear();
    music_bar->SetValue(40);
    EXPECT_TRUE(Has(music, "volumes 40 16")) << "the music volume changes at once";
    Key(SDLK_ESCAPE);
    // The stored music volume is still 16 after Escape, so moving the slider applied the value
    // without saving it.
    GameSettings stored;
    ASSERT_TRUE(settings.LoadGameSettings(stored));
    EXPECT_EQ(stored.mus_vol, 16) << "Escape saves nothing";

    // Opened twice in a visit: every name once.
    Click(menu->GetMainDialog(), "ID_OPTIONS");
    // On the second opening, the difficulty captions must match the difficulty list and there must
    // be two language captions; captions added again would raise the counts.
    EXPECT_EQ(options.GetControlAs<CMenuTrackBar>("ID_DIFF")->GetCaptionCount(), difficulties.GetCount());
    EXPECT_EQ(options.GetControlAs<CMenuTrackBar>("ID_LANG")->GetCaptionCount(), 2u);
    options.GetControlAs<CMenuTrackBar>("ID_MUSIC")->SetValue(40);
    options.GetControlAs<CMenuTrackBar>("ID_DIFF")->SetValue(2);
    Click(options, "ID_BACK");
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    ASSERT_TRUE(settings.LoadGameSettings(stored));
    // Back saves both the music volume and the difficulty set just before it.
    EXPECT_EQ(stored.mus_vol, 40);
    EXPECT_EQ(stored.difficulty, 2);
}

// The language in effect is the one fact that the screen, the setting and
// the options panel share: opening the panel switches nothing, its slider
// shows what is on screen, and Back stores that.
TEST_F(GameMenuTest, OptionsShowTheLanguageInEffectAndBackStoresIt)
{
    CLanguageKeeper& languages = *GetLanguageKeeper();
    // Each language's text of one label tells which language is on screen.
    std::vector<std::string> back_texts;
    for (unsigned i = 0; i < languages.GetLanguageCount(); ++i) {
        languages.SelectLanguage(i);
        back_texts.push_back(languages.GetLabel("ButtonBack").text);
    }
    ASSERT_EQ(back_texts.size(), 2u);
    ASSERT_NE(back_texts[0], back_texts[1]);
    const auto on_screen = [&] {
        const std::string text = languages.GetLabel("ButtonBack").text;
        return int(std::find(back_texts.begin(), back_texts.end(), text) - back_texts.begin());
    };
    CLanguageKeeperSelector selector;
    settings.SetLanguageSelector(&selector);

    struct Case {
        const char* what;
        std::function<void()> part; // ends on the main panel
        int in_effect;
    };
    const Case cases[] = {
        {"a language chosen on the panel, left by Escape",
         [&] {
             Open();
             Click(menu->GetMainDialog(), "ID_OPTIONS");
             menu->GetOptionsDialog().GetControlAs<CMenuTrackBar>("ID_LANG")->SetValue(1);
             Key(SDLK_ESCAPE);
         },
         1},
        {"a Config.xml naming a language the list lacks",
         [&] {
             GameSettings stored;
             ASSERT_TRUE(settings.LoadGameSettings(stored));
             stored.language = 3;
             ASSERT_TRUE(settings.SaveGameSettings(stored));
             settings.SetLanguage(stored.language); // as the start does
             ASSERT_TRUE(settings.LoadGameSettings(stored));
             EXPECT_EQ(stored.language, 0) << "the start stores the language it used";
             Open();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from language 0, so what the first case switched to cannot leak into
        // the second.
        settings.SetLanguage(0);
        c.part();
        ASSERT_EQ(on_screen(), c.in_effect);
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);

        Click(menu->GetMainDialog(), "ID_OPTIONS");
        COptionsDialog& options = menu->GetOptionsDialog();
        // The slider must show the language in effect, whether it came from an unsaved choice on
        // the panel or from the fallback of the start.
        EXPECT_EQ(options.GetControlAs<CMenuTrackBar>("ID_LANG")->GetValue(), c.in_effect);
        EXPECT_EQ(on_screen(), c.in_effect) << "opening the panel switches nothing";
        Click(options, "ID_BACK");
        GameSettings stored;
        ASSERT_TRUE(settings.LoadGameSettings(stored));
        EXPECT_EQ(stored.language, c.in_effect);
        EXPECT_EQ(on_screen(), c.in_effect);
        menu->FinishLoop();
    }
    settings.SetLanguageSelector(nullptr);
}

TEST_F(GameMenuTest, OptionsWithoutOptionalSlidersKeepTheStoredValues)
{
    GameSettings stored;
    ASSERT_TRUE(settings.LoadGameSettings(stored));
    stored.difficulty = 2;
    stored.controller = 1;
    stored.language = 1;
    ASSERT_TRUE(settings.SaveGameSettings(stored));
    Open();
    Click(menu->GetMainDialog(), "ID_OPTIONS");
    COptionsDialog& options = menu->GetOptionsDialog();
    // With the three optional sliders removed, SaveControls must leave their stored values as they
    // were instead of overwriting them.
    for (const char* id : {"ID_DIFF", "ID_CONTROLLER", "ID_LANG"})
        ASSERT_TRUE(options.RemoveControl(id));
    options.SaveControls();
    ASSERT_TRUE(settings.LoadGameSettings(stored));
    EXPECT_EQ(stored.difficulty, 2);
    EXPECT_EQ(stored.controller, 1);
    EXPECT_EQ(stored.language, 1);
}

TEST_F(GameMenuTest, WindowBoxSwitchesTheModeAndAFailedSwitchIsNotStored)
{
    // The core starts windowed and the settings are made to say windowed too, so the box opens
    // checked.
    ASSERT_FALSE(core->IsFullscreen());
    GameSettings windowed;
    ASSERT_TRUE(settings.LoadGameSettings(windowed));
    windowed.windowed = true;
    ASSERT_TRUE(settings.SaveGameSettings(windowed));
    Open();
    // In the first round the next display reset fails as Unsupported. The display stays windowed,
    // the settings keep windowed = true, and the error is logged. In the second round the switch
    // succeeds and the loop breaks.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        Click(menu->GetMainDialog(), "ID_OPTIONS");
        COptionsDialog& options = menu->GetOptionsDialog();
        auto* box = options.GetControlAs<CMenuCheckBox>("ID_WINDOWED");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsChecked()) << "the window mode of the settings";
        box->SetChecked(false);
        if (fails)
            Device().FailNextResets({platform::RenderCode::Unsupported});
        CScopedLogCapture log;
        Click(options, "ID_BACK");
        GameSettings stored;
        ASSERT_TRUE(settings.LoadGameSettings(stored));
        EXPECT_EQ(core->IsFullscreen(), !fails);
        EXPECT_EQ(stored.windowed, fails) << "the mode the display is in";
        EXPECT_EQ(log.Contains("Error: failed to toggle windowed/fullscreen!"), fails);
        if (!fails)
            break;
        // The settings hold the window again for the second round.
        stored.windowed = true;
        ASSERT_TRUE(settings.SaveGameSettings(stored));
    }
}

TEST_F(GameMenuTest, ResumeOfferShowsEpisodeAndLevelFromOneAndBackDropsTheGame)
{
    // The stored game is counted from zero (episode 1, level 0), while the resume panel shows
    // mission 2 and level 1. The negative check on mission 1 rules out a label that shows the
    // zero-based value.
    GameStateDesc game;
    game.episode = 1;
    game.level = 0;
    game.lives = 2;
    ASSERT_TRUE(profiles.SetPlayerSuspendedGame(profiles.GetActivePlayer(), game));
    Open();
    Click(menu->GetMainDialog(), "ID_START");
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_LOAD_SUSPENDED);
    CLoadSuspendedDialog& resume = menu->GetLoadSuspendedDialog();
    EXPECT_TRUE(menu_test::LabelShows(resume, "ID_MISSION", 2));
    EXPECT_TRUE(menu_test::LabelShows(resume, "ID_LEVEL", 1));
    EXPECT_FALSE(menu_test::LabelShows(resume, "ID_MISSION", 1));

    EXPECT_FALSE(Click(resume, "ID_LOAD"));
    EXPECT_EQ(menu->FinishLoop(), MENU_RESUME_GAME);

    // On a later visit, Back on the resume panel goes to the missions and deletes the player's
    // suspended game, so fetching it fails.
    menu->PrepareMenu({true, false, -999, 0});
    menu->StartLoop();
    Click(menu->GetMainDialog(), "ID_START");
    Click(menu->GetLoadSuspendedDialog(), "ID_BACK");
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MISSION);
    EXPECT_FALSE(profiles.GetPlayerSuspendedGame(profiles.GetActivePlayer(), game));
}

} // namespace
