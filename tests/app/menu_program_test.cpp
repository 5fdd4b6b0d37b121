// The application object with the real menu scene over a scripted game: a
// first start without pilots adds one, chooses a mission and plays; the game
// is suspended back to the menu, which offers it again and resumes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "app_rig.h"
#include "frame_script.h"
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

    CVantrel3::Services services;
    services.game = &game;
    services.menu = menu.get();
    services.settings = &settings;
    services.profiles = &profiles;
    services.version = [] { return std::string("test"); };
    CVantrel3 app(std::move(services));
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

} // namespace
