// The heads-up display over a fake game: the values and state ids by
// source id, indicators choosing their state and hiding at 0, the pager's
// delays, priorities and next pages, and the score's glow on the panel.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "gameplay/game_panels.h"
#include "gameplay/game_values.h"
#include "support/test_support.h"
#include "gameplay/hud_fakes.h"

namespace {

using hud_test::FakeHud;
using hud_test::Prints;

// Hud runs each test with the shipped data as the working directory and builds test-file paths
// under "hud/".
class Hud : public testing::Test {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};
    FakeHud game;
    static std::string Fixture(const std::string& file) { return test_support::Fixture("hud/" + file).string(); }
};

TEST_F(Hud, GameValuesBySourceId)
{
    // Traced from FakeHud: rank 3.7 gives RANK_3 and then the label "<RANK_3_STATUS>". Level 1 and
    // episode 2 are reported as 2 and 3. Ids count types from 1, so PG3 is 100*(2+1) = 300, SG5 is
    // ammo[4] = 12, and SG13 reads the unset ammo[12] as 0.
    const std::map<std::string, GameValue> values{
        {"VAL_CUSTOM", 0},
        {"VAL_PLAYER_RANK", std::string("<RANK_3_STATUS>")},
        {"VAL_PLAYER_NAME", std::string("Ace")},
        {"VAL_PG_POWER", 2},
        {"VAL_LEVEL", 2},
        {"VAL_EPISODE", 3},
        {"VAL_EPISODE_NAME", std::string("<mission_2>")},
        {"VAL_SCORE", 12345},
        {"VAL_LIVES", 3},
        {"VAL_BATTERY", 150},
        {"VAL_ARMOUR", 70},
        {"VAL_LEVEL_PROGRESS", 42.5f},
        {"VAL_PG1_ENERGY", 100},
        {"VAL_PG3_ENERGY", 300},
        {"VAL_SG5_COUNT", 12},
        {"VAL_SG13_COUNT", 0},
    };
    // Each id is compared with a whole GameValue, so both the value and its kind must match.
    for (const auto& [id, expected] : values)
        EXPECT_EQ(hud::GetGameValue(game, id), expected) << id;
    // There must be exactly 32 ids, and each must be answered without an "Unknown" warning. A
    // fresh capture per id attributes any warning to that id.
    EXPECT_EQ(hud::SourceIds().size(), 32u);
    for (const std::string& id : hud::SourceIds()) {
        CScopedLogCapture log;
        hud::GetGameValue(game, id);
        EXPECT_FALSE(log.Contains("Unknown")) << id;
    }
}

TEST_F(Hud, UnknownIdsAndRangesWithoutBoundsAreWarnedAboutAndGiveZero)
{
    CScopedLogCapture log;
    // SG14 is past the last type, PG0 is below 1, SG01 has a leading zero, and the last two ids
    // are not known at all; each gives int 0. Only the VAL_NOTHING warning is checked.
    for (const char* id : {"VAL_SG14_COUNT", "VAL_PG0_ENERGY", "VAL_SG01_COUNT", "VAL_NOTHING", ""})
        EXPECT_EQ(hud::GetGameValue(game, id), GameValue(0)) << id;
    EXPECT_TRUE(log.Contains("Warning: Unknown game state 'VAL_NOTHING' requested!"));
    // A minimum or maximum asked for an id that has no range gives 0 and logs a warning naming the
    // id.
    EXPECT_EQ(hud::GetGameValueMax(game, "VAL_SCORE"), 0);
    EXPECT_TRUE(log.Contains("Warning: Max Value for indicator 'VAL_SCORE' is not supported!"));
    EXPECT_EQ(hud::GetGameValueMin(game, "VAL_LEVEL"), 0);
    EXPECT_TRUE(log.Contains("Warning: Min Value for indicator 'VAL_LEVEL' is not supported!"));
    struct Range {
        const char* id;
        int min, max;
    } ranges[] = {{"VAL_BATTERY", 0, 400}, {"VAL_ARMOUR", 0, 120}, {"VAL_LIVES", 0, 3}, {"VAL_PG2_ENERGY", 1, 401}};
    for (const Range& r : ranges) {
        EXPECT_EQ(hud::GetGameValueMin(game, r.id), r.min) << r.id;
        EXPECT_EQ(hud::GetGameValueMax(game, r.id), r.max) << r.id;
    }
}

TEST_F(Hud, StateIdsFollowTheGame)
{
    // Lives map to states: 0 or 1 give 2, 2 or 3 give 0, and 4 or more give 1.
    const std::map<int, int> lives_states{{0, 2}, {1, 2}, {2, 0}, {3, 0}, {4, 1}, {9, 1}};
    for (const auto& [lives, state] : lives_states) {
        game.lives = lives;
        EXPECT_EQ(hud::GetIndicatorStateId(game, "VAL_LIVES"), state) << lives << " lives";
    }
    // Secondary weapons: 0 only for the selected type while it has ammunition.
    struct Case {
        // The id is built as type + 1, so type 4 asks for "VAL_SG5_COUNT". Each case also leaves
        // its ammo in game for the cases after it.
        int selected, type, ammo, state;
    } weapons[] = {{4, 4, 12, 0}, {4, 4, 0, 1}, {4, 5, 30, 1}, {0, 0, 1, 0}};
    for (const Case& c : weapons) {
        game.selected = c.selected;
        game.ammo[c.type] = c.ammo;
        EXPECT_EQ(hud::GetIndicatorStateId(game, "VAL_SG" + std::to_string(c.type + 1) + "_COUNT"), c.state);
    }
    // With bonus 41 active, only VAL_BONUS_SHIELD reports state 0.
    game.active_bonus = 41;
    EXPECT_EQ(hud::GetIndicatorStateId(game, "VAL_BONUS_SHIELD"), 0);
    EXPECT_EQ(hud::GetIndicatorStateId(game, "VAL_BONUS_SLOW"), 1);
    EXPECT_EQ(hud::GetIndicatorStateId(game, "VAL_BONUS_2XDAMAGE"), 1);
    EXPECT_EQ(hud::GetIndicatorStateId(game, "VAL_PLAYER_IMAGE"), 3);
    game.score_visible = false;
    // A hidden score switches the score indicator to state 1.
    EXPECT_EQ(hud::GetIndicatorStateId(game, "VAL_SCORE"), 1);
}

// Members are built in declaration order before SetUp runs, so load_log already captures what each
// indicator's Load logs.
class HudIndicators : public Hud {
protected:
    std::vector<std::unique_ptr<CGameStateIndicator>> indicators;
    CScopedLogCapture load_log;

    void SetUp() override
    {
        CXMLFile file(Fixture("GameScreenPanel.xml"));
        const CXMLNodeList nodes = file.SelectNodes("//GameScreenPanel/Indicators/Indicator");
        for (int i = 0; i < nodes.GetCount(); ++i) {
            indicators.push_back(std::make_unique<CGameStateIndicator>(game));
            indicators.back()->Load(nodes[i]);
        }
    }
    // Renders every indicator in load order and returns what they printed, clearing the list for
    // the next call.
    Prints RenderAll()
    {
        for (auto& indicator : indicators)
            indicator->Render();
        Prints out = game.prints;
        game.prints.clear();
        return out;
    }
};

TEST_F(HudIndicators, EachDrawsTheStateTheGameAsksForWithItsValueKind)
{
    // The duplicate state id 2 is logged and dropped, which leaves two states.
    EXPECT_TRUE(load_log.Contains("Error: Creating indicator - state with id=2 already present!"));
    EXPECT_EQ(indicators[0]->GetStateCount(), 2u);
    // Each state prints at its own place: LivesNormal at 15,21 and LivesLast at 10,20.
    EXPECT_EQ(RenderAll(), (Prints{"LivesNormal int 3 at 15,21", "Power int 2 at 0,0", "Progress float 42 at 130,200",
                                   "Name text Ace at 0,0"}));
    game.lives = 1;
    EXPECT_EQ(RenderAll().front(), "LivesLast int 1 at 10,20") << "the first state with id 2 was kept";
    // Five lives ask for state 1, which this indicator lacks: the last stays.
    game.lives = 5;
    EXPECT_EQ(RenderAll().front(), "LivesLast int 5 at 10,20");
    // The indicator still reports state 2 after asking for the missing state 1.
    EXPECT_EQ(indicators[0]->GetCurrentState(), 2);
}

TEST_F(HudIndicators, AStateHiddenAtZeroDrawsNothingButATextIsNeverZero)
{
    // Power 0 hides the Power indicator. The empty name still prints, because a text value is
    // never treated as zero.
    game.power = 0;
    game.name = "";
    const Prints shown = RenderAll();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].rfind("LivesNormal", 0), 0u);
    EXPECT_EQ(shown[1].rfind("Progress", 0), 0u);
    EXPECT_EQ(shown[2], "Name text  at 0,0");
    game.progress = 0.0f;
    game.power = 1;
    // Power back at 1 brings all four prints back, including progress at 0.0.
    EXPECT_EQ(RenderAll().size(), 4u) << "a float 0 is shown where the state does not hide";
}

TEST_F(Hud, PagesFollowTheirDelaysAndNextPages)
{
    CScopedLogCapture log;
    CInfoPager pager(game, Fixture("GameScreenPanel.xml"));
    ASSERT_EQ(pager.GetPageCount(), 4u);
    std::string shown;
    // Each frame prints one page line whose alias ends in the page number. "000110001100" shows
    // page 0 for three frames, then page 1 for two, then page 0 again.
    for (int frame = 0; frame < 12; ++frame) {
        pager.Render();
        const Prints printed = game.Printed();
        ASSERT_EQ(printed.size(), 1u);
        shown += printed[0].back();
    }
    EXPECT_EQ(shown, "000110001100");
    // A page whose next page does not exist goes on itself.
    EXPECT_TRUE(pager.RequestPage(3, true));
    shown.clear();
    for (int frame = 0; frame < 5; ++frame) {
        pager.Render();
        shown += game.Printed()[0].back();
    }
    EXPECT_EQ(shown, "33333");
    EXPECT_TRUE(log.Contains("Error: Pager page's 3 next_page 7 is invalid!"));
}

TEST_F(Hud, RequestsRespectPriorityUnlessForcedAndProlongTheShownPage)
{
    CInfoPager pager(game, Fixture("GameScreenPanel.xml"));
    EXPECT_TRUE(pager.RequestPage(2, false));
    EXPECT_EQ(pager.GetActivePage(), 2u);
    // A request below the shown page's priority still returns true but leaves page 2 showing.
    EXPECT_TRUE(pager.RequestPage(1, false)) << "refused, but not an error";
    EXPECT_EQ(pager.GetActivePage(), 2u);
    // Page 2's delay is 4, and asking for the shown page again adds another 4, giving 8.
    EXPECT_EQ(pager.GetTimeLeft(), 4);
    EXPECT_TRUE(pager.RequestPage(2, false));
    EXPECT_EQ(pager.GetTimeLeft(), 8) << "the shown page is prolonged by its delay";
    EXPECT_TRUE(pager.RequestPage(1, true));
    EXPECT_EQ(pager.GetActivePage(), 1u);
    CScopedLogCapture log;
    // Page 4 is out of range among four pages, so the request fails, logs an error, and page 1
    // stays.
    EXPECT_FALSE(pager.RequestPage(4, true));
    EXPECT_TRUE(log.Contains("Error: Trying to switch to invalid pager page 4!"));
    EXPECT_EQ(pager.GetActivePage(), 1u);
}

// A page asked for again and again (one bonus after another) is prolonged
// each time, up to the int's end; its time never turns negative, which would
// turn the page at the next frame.
TEST_F(Hud, APageProlongedAgainAndAgainStaysAtTheLongestTime)
{
    CInfoPager pager(game, Fixture("LongPage.xml"));
    ASSERT_EQ(pager.GetTimeLeft(), 1000000);
    // 3000 requests of 1000000 each would give 3001000000, more than the int maximum of
    // 2147483647. The time stops at the maximum, and one Render takes off one frame without
    // turning the page.
    for (int request = 0; request < 3000; ++request)
        ASSERT_TRUE(pager.RequestPage(0, false));
    EXPECT_EQ(pager.GetTimeLeft(), std::numeric_limits<int>::max());
    pager.Render();
    EXPECT_EQ(pager.GetActivePage(), 0u);
    EXPECT_EQ(pager.GetTimeLeft(), std::numeric_limits<int>::max() - 1);
}

TEST_F(Hud, WhilePausedThePageStaysButStillDraws)
{
    CInfoPager pager(game, Fixture("GameScreenPanel.xml"));
    game.paused = true;
    // While paused, ten renders all print Page0 and page 0's time stays at 3. The first unpaused
    // render takes it to 2.
    for (int frame = 0; frame < 10; ++frame)
        pager.Render();
    EXPECT_EQ(game.Printed(), Prints(10, "Page0"));
    EXPECT_EQ(pager.GetTimeLeft(), 3);
    game.paused = false;
    pager.Render();
    EXPECT_EQ(pager.GetTimeLeft(), 2);
}

TEST_F(Hud, APagerWithoutPagesDrawsAndCountsNothing)
{
    // With no pages, Render and Tick print nothing, and even page 0 is an invalid request.
    CInfoPager pager(game, Fixture("NoPages.xml"));
    pager.Render();
    pager.Tick();
    EXPECT_TRUE(game.prints.empty());
    CScopedLogCapture log;
    EXPECT_FALSE(pager.RequestPage(0, true));
    EXPECT_TRUE(log.Contains("invalid pager page 0"));
}

TEST_F(Hud, TheScoreGlowShowsOnlyWhileTheScoreBlinksOn)
{
    CXMLFile dialogs(Fixture("Dialogs.xml"));
    CGamePanels panels(game, Fixture("GameScreenPanel.xml"));
    ASSERT_TRUE(panels.Load(dialogs.SelectNode("//Dialogs/WithGlow")));
    // The WithGlow panel loads four indicators.
    EXPECT_EQ(panels.GetIndicators().size(), 4u);
    CBaseControl* glow = panels.GetControl(CGamePanels::kLivesSubstrate);
    ASSERT_NE(glow, nullptr);
    struct Case {
        // The glow is visible only while the score is both blinking and visible.
        bool blinking, visible, shown;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        game.score_blinking = c.blinking;
        game.score_visible = c.visible;
        panels.Render();
        EXPECT_EQ(glow->IsVisible(), c.shown) << c.blinking << c.visible;
    }
    // Indicators first, then the pager's page: page 0 for three frames, then page 1.
    EXPECT_EQ(game.Printed().back(), "Page1");
    // A negative page is refused. After ClearControls drops the indicators, page 0 is refused as
    // well.
    EXPECT_TRUE(panels.RequestPage(1, true));
    EXPECT_FALSE(panels.RequestPage(-1, true));
    panels.ClearControls();
    EXPECT_TRUE(panels.GetIndicators().empty());
    EXPECT_FALSE(panels.RequestPage(0, true));
}

TEST_F(Hud, APanelWithoutTheGlowSaysSoOnceAndStillDraws)
{
    CXMLFile dialogs(Fixture("Dialogs.xml"));
    CGamePanels panels(game, Fixture("GameScreenPanel.xml"));
    CScopedLogCapture log;
    ASSERT_TRUE(panels.Load(dialogs.SelectNode("//Dialogs/WithoutGlow")));
    for (int frame = 0; frame < 3; ++frame)
        panels.Render();
    size_t missing = 0;
    // The missing glow control is logged once across three frames, and drawing continues at five
    // prints a frame.
    for (const auto& entry : log.Entries())
        missing += entry.text.find("ID_LIVES_SUBSTRATE") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(game.Printed().size(), 15u);
}

} // namespace
