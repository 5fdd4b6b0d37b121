// The application object with the real menu scene over a scripted game: a
// first start without pilots adds one, chooses a mission and plays; the game
// is suspended back to the menu, which offers it again and resumes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "app_rig.h"
#include "menu_rig.h"

namespace {

class MenuProgram : public menu_test::MenuRig {
protected:
    // Input given frame by frame while the menu runs: each step pushes the
    // events of one frame.
    std::deque<std::function<void()>> steps;

    void SetUp() override
    {
        MenuRig::SetUp();
        g_StartEpisode = kStartNotGiven;
        g_StartLevel = 0;
        g_StartTickArg = kStartNotGiven;
        frame_drawn = [this] {
            if (steps.empty())
                return;
            const std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            step();
        };
    }
    void Wait(int frames)
    {
        for (int i = 0; i < frames; ++i)
            steps.push_back([] {});
    }
    void Push(std::initializer_list<SDL_Event> events)
    {
        std::vector<SDL_Event> copy(events);
        steps.push_back([copy] {
            for (const SDL_Event& event : copy)
                test_support::Push(event);
        });
    }
    // A click on a control of a panel, looked up when the click starts.
    void ClickOn(std::function<CBaseDialog&()> panel, std::string id)
    {
        steps.push_back([panel, id] {
            CBaseControl* control = panel().GetControl(id);
            ASSERT_NE(control, nullptr) << id;
            for (const SDL_Event& event :
                 PointerAt(int(control->GetX() + control->GetWidth() / 2), int(control->GetY() + control->GetHeight() / 2)))
                test_support::Push(event);
        });
        Wait(1);
        Push({Mouse(true)});
        Push({Mouse(false)});
        Wait(2);
    }
    void TypeText(const std::string& text)
    {
        for (const char c : text) {
            const SDL_Keycode key = SDL_Keycode(std::tolower(static_cast<unsigned char>(c)));
            Push({DialogRig::Key(true, key), test_support::TextEvent(std::string(1, c))});
            Push({DialogRig::Key(false, key)});
        }
        Push({DialogRig::Key(true, SDLK_RETURN)});
        Push({DialogRig::Key(false, SDLK_RETURN)});
        Wait(2);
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
    Push({DialogRig::Key(true, SDLK_SPACE)});
    Push({DialogRig::Key(false, SDLK_SPACE)});
    Wait(30);
    TypeText("Nova");
    Wait(30);
    ClickOn([this]() -> CBaseDialog& { return menu->GetMainDialog(); }, "ID_START");
    Wait(30);
    ClickOn([this]() -> CBaseDialog& { return menu->GetMissionDialog(); }, "ID_OK");
    // Second visit, after the suspended level: start offers the game again.
    Wait(30);
    ClickOn([this]() -> CBaseDialog& { return menu->GetMainDialog(); }, "ID_START");
    Wait(30);
    ClickOn([this]() -> CBaseDialog& { return menu->GetLoadSuspendedDialog(); }, "ID_LOAD");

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
    EXPECT_LE(steps.size(), 2u) << "the menu saw every step up to the last click";
}

} // namespace
