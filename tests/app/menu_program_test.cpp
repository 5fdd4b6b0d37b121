// The application object with the real menu scene over a scripted game: a
// first start without pilots adds one, chooses a mission and plays; the game
// is suspended back to the menu, which offers it again and resumes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "app_rig.h"
#include "frame_script.h"
#include "gui/menu_list_box.h"
#include "menu_rig.h"

namespace {

class MenuProgram : public menu_test::MenuRig {
protected:
    app_test::FrameScript script;

    void SetUp() override
    {
        MenuRig::SetUp();
        g_StartEpisode = kStartNotGiven;
        g_StartLevel = 0;
        g_StartTickArg = kStartNotGiven;
        frame_drawn = [this] { script.RunFrame(); };
    }
};

TEST_F(MenuProgram, NewPilotPlaysSuspendsAndResumes)
{
    while (profiles.GetPlayerCount() > 0)
        ASSERT_TRUE(profiles.DeletePlayer(0));
    app_test::Journal journal;
    app_test::ScriptedGame game(journal);
    game.codes = {GAME_EXIT_SUSPEND, GAME_EXIT_QUIT};

    // First visit: skip the logo, name the pilot, start, pick mission 1.
    script.Key(SDLK_SPACE);
    script.Wait(30);
    script.TypeText("Nova");
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return menu->GetMainDialog(); }, "ID_START");
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return menu->GetMissionDialog(); }, "ID_OK");
    // Second visit, after the suspended level: start offers the game again.
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return menu->GetMainDialog(); }, "ID_START");
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return menu->GetLoadSuspendedDialog(); }, "ID_LOAD");

    CVantrel3 app(app_test::TestServices(game, menu.get(), settings, profiles));
    ASSERT_TRUE(app.Init());
    app.Run();

    ASSERT_EQ(profiles.GetPlayerCount(), 1u);
    EXPECT_EQ(profiles.GetPlayerName(0), "Nova");
    const std::vector<std::string> levels = [&] {
        std::vector<std::string> played;
        for (const std::string& entry : journal)
            if (entry.rfind("level ", 0) == 0)
                played.push_back(entry.substr(0, entry.find(" left")));
        return played;
    }();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], "level 0/0");
    EXPECT_EQ(levels[1], "level 0/0") << "the suspended level again";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "new state"), 1) << "the second game was resumed";
    EXPECT_LE(script.Left(), 2u) << "the menu saw every step up to the last click";
}

// A pilot deleted on the pilots panel is final at once: however the panel is
// left, the next start makes the same pilot active (or the first pilot when
// the active one was deleted), and games write into that pilot's profile.
TEST_F(MenuProgram, ADeletedPilotLeavesTheSamePilotActiveAfterARestart)
{
    struct Case {
        unsigned deleted; // of Ada, Bo and Cy, Bo active
        const char* leave_by;
        std::string active; // after the restart
    };
    const Case cases[] = {
        {0, "ID_BACK", "Bo"},  {0, "escape", "Bo"}, {0, "ID_OK", "Bo"},  {1, "ID_BACK", "Ada"},
        {1, "escape", "Ada"}, {2, "escape", "Bo"},  {1, "ID_OK", "Ada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pilot " << c.deleted << " deleted, left by " << c.leave_by);
        while (profiles.GetPlayerCount() > 0)
            ASSERT_TRUE(profiles.DeletePlayer(0));
        for (const char* name : {"Ada", "Bo", "Cy"})
            ASSERT_TRUE(profiles.AddPlayer(name));
        ASSERT_TRUE(profiles.SetActivePlayer(1));
        GameSettings stored;
        ASSERT_TRUE(settings.LoadGameSettings(stored));
        stored.player = 1;
        ASSERT_TRUE(settings.SaveGameSettings(stored));

        menu->PrepareMenu({});
        menu->StartLoop();
        if (menu->IsLogoShowing())
            Key(SDLK_SPACE);
        Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
        CProfileDialog& pilots = menu->GetProfileDialog();
        pilots.GetControlAs<CMenuListBox>("ID_PROF_LIST")->SelectItem(c.deleted);
        Click(pilots, "ID_DELETE");
        if (std::string(c.leave_by) == "escape")
            Key(SDLK_ESCAPE);
        else
            Click(pilots, c.leave_by);
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        menu->FinishLoop();

        // The restart: the stored pilot is selected as the program's start does.
        CGameStateKeeper restarted_settings(&save_dir);
        PROFILES::CUserProfiles restarted(&save_dir);
        restarted.Init();
        ASSERT_TRUE(restarted_settings.LoadGameSettings(stored));
        restarted.SetActivePlayer(unsigned(stored.player));
        ASSERT_TRUE(restarted.IsPlayerSelected());
        EXPECT_EQ(restarted.GetPlayerName(restarted.GetActivePlayer()), c.active);

        // One game, left at once: its score goes to that pilot only.
        app_test::Journal journal;
        app_test::ScriptedGame game(journal);
        app_test::ScriptedMenu scripted(journal);
        game.codes = {GAME_EXIT_LEAVE};
        game.score = 4321;
        scripted.choices = {MENU_NEW_GAME, MENU_EXIT};
        g_StartEpisode = kStartNotGiven;
        CVantrel3(app_test::TestServices(game, &scripted, restarted_settings, restarted)).Run();
        for (unsigned i = 0; i < restarted.GetPlayerCount(); ++i) {
            int best = -1;
            EXPECT_TRUE(restarted.GetPlayerHiScore(i, best));
            EXPECT_EQ(best, restarted.GetPlayerName(i) == c.active ? 4321 : 0) << restarted.GetPlayerName(i);
        }
    }
}

} // namespace
