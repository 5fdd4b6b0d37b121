// The in-game dialogs with the shipped Dialogs.xml on the recording device:
// each dialog's results for the controls the player clicks (handed to the
// dialog as its controls report them) and the keys, the volumes and hint
// settings they store, the statistics with their stars, counters and clicks,
// and the counters themselves.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/log_capture.h"
#include "engine/save_dir.h"
#include "engine/xml_file.h"
#include "gameplay/game_state_indicator.h"
#include "gameplay/hints_dialog.h"
#include "gameplay/hud_fakes.h"
#include "gui/label_format.h"
#include "gui/language_keeper.h"
#include "gameplay/pause_dialog.h"
#include "gameplay/statistics_dialog.h"
#include "gui/dialog_rig.h"
#include "gui/menu_button.h"
#include "gui/menu_check_box.h"
#include "gui/menu_label.h"
#include "gui/menu_page_control.h"
#include "gui/menu_track_bar.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"

namespace {

class InGameDialogs : public DialogRig {
protected:
    test_support::ScopedDataHome home;
    CSaveDir save_dir;
    CGameStateKeeper settings{&save_dir};

    void Click(CBaseDialog& dialog, const char* id) { dialog.OnClick(dialog.GetControl(id)); }
    GameSettings Stored()
    {
        GameSettings stored;
        CGameStateKeeper reread(&save_dir);
        EXPECT_TRUE(reread.LoadGameSettings(stored));
        return stored;
    }
    int Plays(const std::vector<std::string>& notes) const
    {
        return int(std::count(notes.begin(), notes.end(), "play Num_ctr_upd"));
    }
};

} // namespace

TEST_F(InGameDialogs, PauseDialogAnswersEachButtonAndTheExitConfirmation)
{
    struct Case {
        std::vector<const char*> pause_clicks;
        const char* exit_click; // in the confirmation, after the pause clicks
        int result;
    };
    const Case cases[] = {
        {{"ID_GAME"}, nullptr, 2},
        {{"ID_SUSPEND"}, nullptr, 4},
        {{"ID_HELP"}, nullptr, 5},
        {{"ID_MENU"}, nullptr, 0},
        {{"ID_MENU"}, "ID_YES", 1},
        // "No" resumes the game at once rather than going back to the pause dialog.
        {{"ID_MENU"}, "ID_NO", 2},
    };
    CPauseDialog pause(&settings);
    LoadShipped(pause, "PauseDialog");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pause_clicks[0]) + " " + (c.exit_click ? c.exit_click : ""));
        pause.OnShow();
        EXPECT_FALSE(pause.IsExitConfirmationOpen());
        for (const char* id : c.pause_clicks)
            Click(pause, id);
        if (c.exit_click)
            Click(pause.GetExitConfirmation(), c.exit_click);
        FrameOf([&] { pause.Update(); });
        EXPECT_EQ(pause.GetResult(), c.result);
    }
}

TEST_F(InGameDialogs, PauseDialogKeysGoToTheConfirmationWhileItIsOpen)
{
    CPauseDialog pause(&settings);
    LoadShipped(pause, "PauseDialog");
    pause.OnKeyDown(VK_DOWN);
    const int pause_focus = pause.GetFocus();
    EXPECT_NE(pause_focus, -1);
    Click(pause, "ID_MENU");
    pause.OnKeyDown(VK_DOWN);
    EXPECT_EQ(pause.GetFocus(), pause_focus);
    EXPECT_NE(pause.GetExitConfirmation().GetFocus(), -1);
}

// A game left is kept as the pilot's suspended game; while this run keeps
// its profiles in memory only, that lasts until the game ends, and the
// question says so, in every language, in words of its own. So from the
// moment another folder took the save folder's place, found first by a
// settings save: the profiles have written nothing since.
TEST_F(InGameDialogs, TheLeaveQuestionSaysAGameKeptInMemoryLastsUntilTheGameEnds)
{
    enum class Kept { OnDisk, InMemory, FolderReplaced };
    for (const Kept kept : {Kept::OnDisk, Kept::InMemory, Kept::FolderReplaced}) {
        save_dir.SetKeepsNothing(false);
        PROFILES::CUserProfiles profiles(&save_dir);
        profiles.Init();
        save_dir.HoldTheFolderFound();
        if (kept == Kept::InMemory)
            profiles.KeepInMemory("is in a save folder that keeps nothing of this run", SaveFault::ReadOnly);
        if (kept == Kept::FolderReplaced) {
            const std::filesystem::path folder = save_dir.GetPath();
            std::filesystem::rename(folder, home.Path() / "aside");
            std::filesystem::create_directory(folder);
            testing::internal::CaptureStderr();
            GameSettings options;
            ASSERT_TRUE(settings.LoadGameSettings(options));
            EXPECT_FALSE(settings.SaveGameSettings(options));
            testing::internal::GetCapturedStderr();
        }
        const bool in_memory = kept != Kept::OnDisk;
        ASSERT_EQ(profiles.IsKeptInMemory(), in_memory);
        const std::string expected = in_memory ? "ExitGameQuestionUntilQuit" : "ExitGameQuestion";
        GetLanguageKeeper()->LoadLanguages();
        ASSERT_EQ(GetLanguageKeeper()->GetLanguageCount(), 2u);
        for (unsigned language = 0; language < GetLanguageKeeper()->GetLanguageCount(); ++language) {
            SCOPED_TRACE(std::to_string(language) + (in_memory ? " in memory" : " on disk"));
            GetLanguageKeeper()->SelectLanguage(language);
            CPauseDialog pause(&settings, &profiles);
            LoadShipped(pause, "PauseDialog");
            Click(pause, "ID_MENU");
            FrameOf([&] { pause.Update(); });
            auto* question = pause.GetExitConfirmation().GetControlAs<CMenuLabel>("ID_QUESTION");
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->GetCaption(), expected);
            EXPECT_GT(question->GetStaticText().GetRectCount(), 0) << "printed";
            EXPECT_NE(GetLanguageKeeper()->GetLabel("ExitGameQuestionUntilQuit").text,
                      GetLanguageKeeper()->GetLabel("ExitGameQuestion").text);
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

TEST_F(InGameDialogs, MovingAVolumeStoresBothWhileOpeningStoresNothing)
{
    GameSettings start;
    ASSERT_TRUE(settings.LoadGameSettings(start));
    start.snd_vol = 11;
    start.mus_vol = 22;
    ASSERT_TRUE(settings.SaveGameSettings(start));

    CPauseDialog pause(&settings);
    LoadShipped(pause, "PauseDialog");
    auto* sound = pause.GetControlAs<CMenuTrackBar>("ID_SOUND");
    auto* music = pause.GetControlAs<CMenuTrackBar>("ID_MUSIC");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(sound->GetValue(), 11);
    EXPECT_EQ(music->GetValue(), 22);

    // Another program's change to the file shows that opening does not write.
    CGameStateKeeper other(&save_dir);
    GameSettings changed = start;
    changed.gamma = 3;
    ASSERT_TRUE(other.SaveGameSettings(changed));
    pause.OnShow();
    EXPECT_EQ(Stored().gamma, 3);
    EXPECT_EQ(Stored().snd_vol, 11);

    sound->SetValue(40);
    EXPECT_EQ(Stored().snd_vol, 40);
    EXPECT_EQ(Stored().mus_vol, 22);
}

TEST_F(InGameDialogs, HintsLeafThroughPagesKeptBetweenOpeningsWithArrowsOnlyWhereTheyLead)
{
    CHintsDialog hints(&settings);
    LoadShipped(hints, "HintsDialog");
    CMenuPageControl* pages = hints.GetPages();
    ASSERT_NE(pages, nullptr);
    ASSERT_GE(pages->GetPageCount(), 2u);
    const int last = int(pages->GetPageCount()) - 1;
    CBaseControl* forward = hints.GetControl("ID_FORWARD");
    CBaseControl* backward = hints.GetControl("ID_BACKWARD");
    EXPECT_TRUE(forward->IsEnabled());
    EXPECT_FALSE(backward->IsEnabled());

    for (int i = 0; i < last + 2; ++i)
        Click(hints, "ID_FORWARD");
    EXPECT_EQ(pages->GetActivePage(), last);
    EXPECT_FALSE(forward->IsEnabled());
    EXPECT_TRUE(backward->IsEnabled());

    Click(hints, "ID_BACKWARD");
    EXPECT_EQ(pages->GetActivePage(), last - 1);
    hints.OnShow();
    EXPECT_EQ(pages->GetActivePage(), last - 1);
    EXPECT_EQ(hints.GetResult(), 0);
    Click(hints, "ID_BACK");
    EXPECT_EQ(hints.GetResult(), 3);
}

// The close button goes back to play at once, so it stands apart from the
// arrows: they lie side by side, previous first, with no control between
// them, and the close button lies on none of the rows they take.
TEST_F(InGameDialogs, HintsKeepTheirCloseButtonApartFromThePageArrows)
{
    CHintsDialog hints(&settings);
    LoadShipped(hints, "HintsDialog");
    const CBaseControl* backward = hints.GetControl("ID_BACKWARD");
    const CBaseControl* forward = hints.GetControl("ID_FORWARD");
    const CBaseControl* close = hints.GetControl("ID_BACK");
    ASSERT_TRUE(backward && forward && close);
    EXPECT_EQ(backward->GetY(), forward->GetY());
    EXPECT_LT(backward->GetX() + backward->GetWidth(), forward->GetX());
    const float top = backward->GetY();
    const float bottom = top + backward->GetHeight();
    CXMLFile file("Settings\\Dialogs.xml");
    const CXMLNodeList described = file.SelectNodes("//Dialogs/HintsDialog/Control", 100);
    ASSERT_GT(described.GetCount(), 4);
    for (int i = 0; i < described.GetCount(); ++i) {
        const CBaseControl* control = hints.GetControl(described[i].GetAttribute("id", ""));
        ASSERT_NE(control, nullptr);
        if (control == backward || control == forward || control->GetId() == "ID_PANEL")
            continue;
        const bool on_the_row = control->GetY() < bottom && control->GetY() + control->GetHeight() > top;
        const bool between = control->GetX() < forward->GetX() &&
                             control->GetX() + control->GetWidth() > backward->GetX() + backward->GetWidth();
        EXPECT_FALSE(on_the_row && between) << control->GetId() << " stands between the arrows";
        if (control == close) {
            EXPECT_FALSE(on_the_row) << "the close button shares the arrows' row";
        }
    }
}

// The tabs leaf too: the open page's tab shows it, and the arrows follow from
// the next frame on.
TEST_F(InGameDialogs, HintsTabsShowTheOpenPageAndTheArrowsFollowThem)
{
    CHintsDialog hints(&settings);
    LoadShipped(hints, "HintsDialog");
    CMenuPageControl* pages = hints.GetPages();
    ASSERT_NE(pages, nullptr);
    const int count = int(pages->GetPageCount());
    ASSERT_GE(count, 3);
    const int open = CMenuPageControl::GetKind().open_button_kind;
    ASSERT_NE(open, 0);
    const auto open_tabs = [&] {
        std::vector<int> tabs;
        for (int i = 0; i < count; ++i) {
            if (pages->GetPageButton(unsigned(i))->GetKind() == open)
                tabs.push_back(i);
        }
        return tabs;
    };
    EXPECT_EQ(open_tabs(), std::vector<int>{0});
    Click(hints, "ID_FORWARD");
    EXPECT_EQ(open_tabs(), std::vector<int>{1});

    const struct {
        int tab;
        bool backward, forward;
    } cases[] = {{count - 1, true, false}, {0, false, true}, {1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        pages->OnClick(pages->GetPageButton(unsigned(c.tab)));
        EXPECT_EQ(open_tabs(), std::vector<int>{c.tab});
        Frame(hints);
        EXPECT_EQ(hints.GetControl("ID_BACKWARD")->IsEnabled(), c.backward);
        EXPECT_EQ(hints.GetControl("ID_FORWARD")->IsEnabled(), c.forward);
    }
}

TEST_F(InGameDialogs, DontShowBoxStoresTheOppositeOfItsTick)
{
    CHintsDialog hints(&settings);
    LoadShipped(hints, "HintsDialog");
    auto* box = hints.GetControlAs<CMenuCheckBox>("ID_DONT_SHOW");
    ASSERT_NE(box, nullptr);
    box->SetChecked(true);
    Click(hints, "ID_DONT_SHOW");
    EXPECT_FALSE(Stored().show_hints);
    box->SetChecked(false);
    Click(hints, "ID_DONT_SHOW");
    EXPECT_TRUE(Stored().show_hints);
}

TEST_F(InGameDialogs, StatisticsShowStarsForGoalsReachedAndCountUntilAClickShowsAll)
{
    PROFILES::CUserProfiles profiles(&save_dir);
    profiles.Init();
    CStatisticsDialog dialog(&profiles);
    LoadShipped(dialog, "StatisticsDialog");

    EndMissionStats stats;
    stats.total_units = 40;
    stats.killed_units = 30;
    stats.bullets_shot = 200;
    stats.bullets_hit = 150;
    stats.seconds = 250;
    stats.score = 12000;
    stats.standing_reached = 1;
    stats.accuracy_reached = 1;
    stats.standing_bonus = 5000;
    stats.accuracy_bonus = 1250;
    stats.total = 18250;
    stats.standing_goal = 300;
    stats.casualty_goal = 90;
    stats.accuracy_goal = 70;
    CScopedLogCapture log;
    dialog.SetStatistics(stats, 0);
    // Every label's text takes the values it is given.
    EXPECT_EQ(log.CountAt(LOG_ERROR) + log.CountAt(LOG_WARNING), 0u);
    EXPECT_TRUE(dialog.GetControl("ID_STAR_STANDING")->IsVisible());
    EXPECT_TRUE(dialog.GetControl("ID_STAR_ACCURACY")->IsVisible());
    EXPECT_FALSE(dialog.GetControl("ID_STAR_CASUALTY")->IsVisible());

    // The three bonuses and the total count one step per drawn frame; the
    // casualty counter (to 0) is silent.
    TakeSounds();
    FrameOf([&] { dialog.Update(); });
    EXPECT_EQ(Plays(TakeSounds()), 3);
    FrameOf([&] { dialog.Update(); }, {Key(true, SDLK_SPACE)});
    FrameOf([&] { dialog.Update(); }, {Key(false, SDLK_SPACE)});
    TakeSounds();
    FrameOf([&] { dialog.Update(); });
    EXPECT_EQ(Plays(TakeSounds()), 0);
    EXPECT_EQ(dialog.GetResult(), 0);
    Click(dialog, "ID_OK");
    EXPECT_EQ(dialog.GetResult(), 1);
}

TEST_F(InGameDialogs, CountersReachTheirEndInAHundredClicksAndSnapOtherwise)
{
    struct Case {
        int from;
        int to;
        int clicks; // samples played until the end is shown
        bool complaint;
    };
    const Case cases[] = {
        {0, 1000, 100, false},
        {0, 0, 0, false},
        {0, 7, 100, false},
        // Backwards: logged and shown at once.
        {10, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        CScopedLogCapture log;
        CBaseStatisticsDialog::NumberCounter counter;
        counter.Set(c.from, c.to);
        EXPECT_EQ(log.Contains("Assert failed: 'min_n <= max_n'"), c.complaint);
        TakeSounds();
        int shown = c.from;
        int updates = 0;
        while (updates < 1000 && (shown = counter.Update()) != c.to)
            ++updates;
        EXPECT_EQ(shown, c.to);
        EXPECT_LE(updates, 101);
        EXPECT_NEAR(Plays(TakeSounds()), c.clicks, 1);
        EXPECT_EQ(counter.Update(), c.to);
    }
    CBaseStatisticsDialog::NumberCounter counter;
    counter.Set(0, 500);
    EXPECT_EQ(counter.Update(), 5);
    counter.Finish();
    EXPECT_EQ(counter.Update(), 500);
}

namespace {

// The right edge of the rightmost letter of a printed text; 0 for none.
float RightEdgeOf(CTexturedRectsList& text)
{
    float right = 0.0f;
    for (int i = 0; i < text.GetRectCount(); ++i)
        right = std::max(right, text.GetRect(unsigned(i))->GetRect().right);
    return right;
}

} // namespace

// A champion's or the pilot's name as long as the entry takes, in the widest
// letters of both languages: the statistics keep each champion inside the
// panel's glass, and the display keeps the pilot inside the side panel and
// the pilot's page inside the playfield.
TEST_F(InGameDialogs, ALongNameStaysInsideTheStatisticsAndTheDisplay)
{
    const std::string names[] = {"Wwwwwwwwwwwwwwwww",
                                 "\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e\u0416"
                                 "\u0428\u0429\u042e\u0416"};
    CXMLFile display("Settings\\GameScreenPanel.xml");
    for (const std::string& name : names) {
        for (const unsigned language : {0u, 1u}) {
            SCOPED_TRACE(name + " in language " + std::to_string(language));
            GetLanguageKeeper()->SelectLanguage(language);
            PROFILES::CUserProfiles profiles(&save_dir);
            profiles.Init();
            ASSERT_TRUE(profiles.AddPlayer(name));
            const unsigned champion = profiles.GetPlayerCount() - 1;
            ASSERT_TRUE(profiles.UpdateEpisodeAccuracy(champion, 0, 100));
            ASSERT_TRUE(profiles.UpdateEpisodeCasualty(champion, 0, 100));
            ASSERT_TRUE(profiles.UpdateEpisodeStanding(champion, 0, 1));
            CStatisticsDialog statistics(&profiles);
            LoadShipped(statistics, "StatisticsDialog");
            statistics.SetStatistics(EndMissionStats(), 0);
            const CBaseControl* panel = statistics.GetControl("ID_PANEL");
            const float glass_right = panel->GetX() + panel->GetWidth() - 16.0f;
            for (const char* id : {"ID_BEST_ACCURACY_PLAYER", "ID_BEST_CASUALTY_PLAYER", "ID_BEST_STANDING_PLAYER"}) {
                auto* label = statistics.GetControlAs<CMenuLabel>(id);
                const float right = RightEdgeOf(label->GetStaticText());
                EXPECT_GT(right, label->GetX() + 60.0f) << id << " shows the name's head";
                EXPECT_LE(right, glass_right) << id;
            }
            ASSERT_TRUE(profiles.DeletePlayer(champion));

            // The pilot in the side panel (right of the playfield, to the
            // screen's edge) and on the pilot's page over the playfield.
            hud_test::FakeHud game;
            game.name = name;
            const CXMLNodeList shown = display.SelectNodes("//Indicator[@src_id='VAL_PLAYER_NAME']");
            ASSERT_EQ(shown.GetCount(), 2);
            for (int i = 0; i < shown.GetCount(); ++i) {
                CGameStateIndicator indicator(game);
                indicator.Load(shown[i]);
                indicator.Render();
                // "<alias> text <name> at <x>,<y>"
                ASSERT_EQ(game.prints.size(), 1u);
                const std::string print = game.prints.front();
                const size_t at = print.rfind(" at ");
                const std::string alias = print.substr(0, print.find(' '));
                const std::string value = print.substr(alias.size() + 6, at - alias.size() - 6);
                const float x = std::stof(print.substr(at + 4));
                const CLabelArg arg(value);
                const std::string text =
                    FormatLabel(GetLanguageKeeper()->GetLabel(alias).text, std::span<const CLabelArg>(&arg, 1)).text;
                const float right = x + float(GetLanguageKeeper()->MeasureText(alias, text));
                const float room_right = x < 650.0f ? 650.0f : 800.0f;
                EXPECT_GT(right, x + 60.0f) << alias << " shows the name's head";
                EXPECT_LE(right, room_right) << alias;
                game.prints.clear();
            }
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}
