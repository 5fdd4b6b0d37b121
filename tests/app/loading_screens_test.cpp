// The loading screens on the recording device: the episode screen's bar,
// missions and stars, the plain screen's overlay, and the wait for the
// player, which a key, a held button or a closed window ends.
#include <gtest/gtest.h>

#include "app/load_progress.h"
#include "app/vantrel3_load_progress.h"
#include "gui/menu_page_control.h"
#include "gui/menu_progress_bar.h"
#include "menu_rig.h"

namespace {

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
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 0, 0));
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 2, 1));
    ASSERT_TRUE(profiles.UpdateEpisodeStars(player, 2, 2));
    auto screen = Episode(2, 4, 0);
    CLoadingDialog& dialog = screen->GetDialog();
    const bool open[] = {true, false, true, false};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(dialog.GetControl("ID_MISSION_" + std::to_string(n))->IsEnabled(), open[n]) << n;
    for (int k = 0; k <= 3; ++k) {
        EXPECT_EQ(Shown(dialog, "ID_MISS_2_STARS_" + std::to_string(k)), k == 2) << k;
        EXPECT_EQ(Shown(dialog, "ID_MISS_1_STARS_" + std::to_string(k)), k == 0) << k;
    }
    EXPECT_TRUE(Shown(dialog, "ID_LOADING"));
    EXPECT_FALSE(Shown(dialog, "ID_WAITING"));
}

TEST_F(LoadingScreens, EveryPlainScreenStartsItsOverlayUpright)
{
    {
        CLoadProgress first;
        for (int i = 0; i < 3; ++i)
            first.Step();
        EXPECT_FLOAT_EQ(CLoadProgress::GetOverlayAngle(), 3 * CLoadProgress::kTurnPerStep);
    }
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
        test_support::Push(way == 0 ? DialogRig::Key(true, SDLK_x) : Mouse(true));
        const int before = core->GetFrameCount();
        screen->WaitForKey();
        EXPECT_FALSE(screen->WasClosed());
        EXPECT_TRUE(screen->GetDialog().IsPromptShown());
        EXPECT_FALSE(Shown(screen->GetDialog(), "ID_LOADING"));
        EXPECT_EQ(core->GetFrameCount(), before + 1);
        EXPECT_FALSE(core->GetMouse()->IsButtonPressed(0)) << "the click does not reach the next scene";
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
