// The loading screens on the recording device: the episode screen's bar,
// missions and stars, the frame on the mission being loaded however the game
// was started, the plain screen's overlay, and the wait for the player,
// which a key, a held button or a closed window ends.
#include <gtest/gtest.h>

#include "app/load_progress.h"
#include "app/loading_screens.h"
#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "app/vantrel3_load_progress.h"
#include "app_rig.h"
#include "engine/startup_options.h"
#include "gameplay/level_loader.h"
#include "gui/menu_page_control.h"
#include "gui/menu_progress_bar.h"
#include "menu_rig.h"

namespace {

// The mission whose picture the episode screen frames and shows in colour;
// -1 when none is, -2 when more than one is.
int LoadingScreensMarkedMission(CLoadingDialog& dialog)
{
    // A mark that is absent or hidden marks nothing.
    if (!dialog.HasControl("ID_MISSION_MARK"))
        return -1;
    const CBaseControl* mark = dialog.GetControl("ID_MISSION_MARK");
    if (!mark->IsVisible())
        return -1;
    int marked = -1;
    // Pictures are found by number from ID_MISSION_0 upward until the first missing id.
    for (int n = 0; dialog.HasControl("ID_MISSION_" + std::to_string(n)); ++n) {
        const CBaseControl* picture = dialog.GetControl("ID_MISSION_" + std::to_string(n));
        // A picture counts as framed only when its whole rectangle lies inside the mark's
        // rectangle, edges included.
        const bool framed = mark->GetX() <= picture->GetX() && mark->GetY() <= picture->GetY() &&
                            picture->GetX() + picture->GetWidth() <= mark->GetX() + mark->GetWidth() &&
                            picture->GetY() + picture->GetHeight() <= mark->GetY() + mark->GetHeight();
        // Only enabled pictures count. A second framed, enabled picture sets the result to -2, and
        // any later one keeps it at -2.
        if (framed && picture->IsEnabled())
            marked = marked == -1 ? n : -2;
    }
    return marked;
}

// The program's loading screens, noting for each episode screen the mission
// it frames as it first shows.
class LoadingScreensNoted final : public ILoadingScreens {
public:
    LoadingScreensNoted(PROFILES::CUserProfiles& profiles, platform::CEventPump& pump) : _screens(profiles, &pump) {}
    std::unique_ptr<ILoadingScreen> MakeEpisodeScreen(int episode, int range, int position) override
    {
        std::unique_ptr<ILoadingScreen> screen = _screens.MakeEpisodeScreen(episode, range, position);
        auto* shown = dynamic_cast<CVantrel3LoadProgress*>(screen.get());
        // -3 stands for a screen of another type, so `marked` gets exactly one entry for every
        // episode screen made.
        marked.push_back(shown ? LoadingScreensMarkedMission(shown->GetDialog()) : -3);
        return screen;
    }
    std::unique_ptr<ILoadingScreen> MakePlainScreen() override { return _screens.MakePlainScreen(); }

    std::vector<int> marked;

private:
    CLoadingScreens _screens;
};

// The start position and episode count that a run of the program sets.
class LoadingScreensStartGlobals {
public:
    LoadingScreensStartGlobals() = default;
    LoadingScreensStartGlobals(const LoadingScreensStartGlobals&) = delete;
    LoadingScreensStartGlobals& operator=(const LoadingScreensStartGlobals&) = delete;
    // The globals captured at construction are written back here, so a case that changes the start
    // position or episode count leaves them as it found them.
    ~LoadingScreensStartGlobals()
    {
        g_StartEpisode = _episode;
        g_StartLevel = _level;
        g_StartTickArg = _tick_arg;
        g_StartTick = _tick;
        g_EpisodeCount = _episodes;
    }

private:
    int _episode = g_StartEpisode;
    int _level = g_StartLevel;
    int _tick_arg = g_StartTickArg;
    int _tick = g_StartTick;
    int _episodes = g_EpisodeCount;
};

class LoadingScreens : public menu_test::MenuRig {
protected:
    std::unique_ptr<CVantrel3LoadProgress> Episode(int episode, int max, int pos)
    {
        return std::make_unique<CVantrel3LoadProgress>(episode, max, pos, profiles, &pump);
    }
    bool Shown(CBaseDialog& dialog, const std::string& id) { return dialog.GetControl(id)->IsVisible(); }
};

TEST_F(LoadingScreens, EpisodeBarCountsItsStepsAndStopsAtItsRange)
{
    // The loader of an episode of three levels: a step per level and one at the end.
    auto screen = Episode(1, 6, 0);
    CMenuProgressBar* bar = screen->GetDialog().GetProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getMax(), 6);
    for (int i = 0; i < 4; ++i)
        screen->Step();
    EXPECT_EQ(bar->getTarget(), 4);
    for (int i = 0; i < 5; ++i)
        screen->Step();
    EXPECT_EQ(bar->getTarget(), 6) << "never past the range";
    EXPECT_EQ(screen->GetDialog().GetControlAs<CMenuPageControl>("ID_MIS_PAGES")->GetActivePage(), 1);
}

TEST_F(LoadingScreens, MissionsShowAvailabilityAndStars)
{
    const unsigned player = profiles.GetActivePlayer();
    // Availability is raised for episodes 0 and 2, so mission pictures 0 and 2 are enabled and 1
    // and 3 are not.
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 0, 0));
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 2, 1));
    ASSERT_TRUE(profiles.UpdateEpisodeStars(player, 2, 2));
    auto screen = Episode(2, 4, 0);
    CLoadingDialog& dialog = screen->GetDialog();
    const bool open[] = {true, false, true, false};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(dialog.GetControl("ID_MISSION_" + std::to_string(n))->IsEnabled(), open[n]) << n;
    // Exactly one star image shows per mission: the 2-star image for mission 2, whose stars were
    // set to 2, and the 0-star image for mission 1, which has none.
    for (int k = 0; k <= 3; ++k) {
        EXPECT_EQ(Shown(dialog, "ID_MISS_2_STARS_" + std::to_string(k)), k == 2) << k;
        EXPECT_EQ(Shown(dialog, "ID_MISS_1_STARS_" + std::to_string(k)), k == 0) << k;
    }
    EXPECT_TRUE(Shown(dialog, "ID_LOADING"));
    EXPECT_FALSE(Shown(dialog, "ID_WAITING"));
}

TEST_F(LoadingScreens, TheMissionBeingLoadedIsFramedAndInColourHoweverTheGameStarted)
{
    const unsigned player = profiles.GetActivePlayer();
    // The pilot has flown missions 1 and 2; 3 and 4 are closed to them.
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 1, 1));
    GameSettings stored;
    ASSERT_TRUE(settings.LoadGameSettings(stored));
    stored.first_run = false;
    stored.language = 0;
    stored.run_menu = true;
    ASSERT_TRUE(settings.SaveGameSettings(stored));

    const struct {
        const char* start;
        int menu_choice;
        int menu_mission;
        int command_line_episode;
        int suspended_episode; // -1: none stored
        int loaded;
    } cases[] = {
        {"the menu's mission", MENU_NEW_GAME, 1, kStartNotGiven, -1, 1},
        {"the command line at mission 4", MENU_NEW_GAME, 0, 3, -1, 3},
        {"a resumed game", MENU_RESUME_GAME, 0, kStartNotGiven, 2, 2},
        {"the first mission", MENU_NEW_GAME, 0, kStartNotGiven, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        LoadingScreensStartGlobals globals;
        g_StartEpisode = c.command_line_episode;
        g_StartLevel = 0;
        g_StartTickArg = kStartNotGiven;
        if (c.suspended_episode >= 0) {
            GameStateDesc suspended;
            suspended.episode = c.suspended_episode;
            ASSERT_TRUE(profiles.SetPlayerSuspendedGame(player, suspended));
        }
        app_test::Journal journal;
        app_test::ScriptedGame game(journal);
        // The game ends by suspending after its first run, so each case builds exactly one episode
        // screen. That is why `marked` must hold a single entry.
        game.codes = {GAME_EXIT_SUSPEND};
        app_test::ScriptedMenu scripted_menu(journal);
        scripted_menu.choices = {c.menu_choice};
        scripted_menu.missions = {c.menu_mission};
        LoadingScreensNoted screens(profiles, pump);
        CLevelLoader loader(&screens);
        CVantrel3::Services services = app_test::TestServices(game, &scripted_menu, settings, profiles);
        services.loader = &loader;
        CVantrel3 app(std::move(services));
        app.Run();
        // An empty failure text and a non-empty journal show that the program really ran the game,
        // not that it stopped early.
        EXPECT_EQ(app.GetFailure(), "");
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(screens.marked, std::vector<int>{c.loaded});
    }
}

TEST_F(LoadingScreens, AnEpisodeWithoutAPictureHidesTheMark)
{
    auto screen = Episode(9, 4, 0);
    EXPECT_EQ(LoadingScreensMarkedMission(screen->GetDialog()), -1);
    EXPECT_FALSE(Shown(screen->GetDialog(), "ID_MISSION_MARK"));
    // The next screen, for a mission that has one, shows it again.
    screen = Episode(1, 4, 0);
    EXPECT_EQ(LoadingScreensMarkedMission(screen->GetDialog()), 1);
}

TEST_F(LoadingScreens, EveryPlainScreenStartsItsOverlayUpright)
{
    {
        CLoadProgress first;
        for (int i = 0; i < 3; ++i)
            first.Step();
        // The overlay angle is shared by all plain screens: three steps leave it at three turns.
        EXPECT_FLOAT_EQ(CLoadProgress::GetOverlayAngle(), 3 * CLoadProgress::kTurnPerStep);
    }
    // A new plain screen resets the shared angle to 0 even though the last one left it turned.
    CLoadProgress second;
    EXPECT_FLOAT_EQ(CLoadProgress::GetOverlayAngle(), 0.0f);
    second.Step();
    EXPECT_FLOAT_EQ(CLoadProgress::GetOverlayAngle(), CLoadProgress::kTurnPerStep);
}

TEST_F(LoadingScreens, WaitEndsOnAKeyOrAHeldButton)
{
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        auto screen = Episode(0, 2, 2);
        // The key press or button press is queued before the wait, so WaitForKey returns after
        // exactly one frame.
        test_support::Push(way == 0 ? DialogRig::Key(true, SDLK_x) : Mouse(true));
        const int before = core->GetFrameCount();
        screen->WaitForKey();
        EXPECT_FALSE(screen->WasClosed());
        EXPECT_TRUE(screen->GetDialog().IsPromptShown());
        EXPECT_FALSE(Shown(screen->GetDialog(), "ID_LOADING"));
        EXPECT_EQ(core->GetFrameCount(), before + 1);
        EXPECT_FALSE(core->GetMouse()->IsButtonPressed(0)) << "the click does not reach the next scene";
        // The release is queued and pumped so the next round, and the next test, does not start
        // with a key or button still held.
        test_support::Push(way == 0 ? DialogRig::Key(false, SDLK_x) : Mouse(false));
        pump.Pump();
    }
}

TEST_F(LoadingScreens, ClosingTheWindowEndsTheWaitAndTheGame)
{
    auto screen = Episode(0, 2, 2);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    test_support::Push(quit);
    screen->WaitForKey();
    EXPECT_TRUE(screen->WasClosed());
    // The game's loop hears of it next.
    pump.ClearQuit();
    pump.Pump();
    EXPECT_TRUE(pump.QuitRequested());
}

} // namespace
