// The application object over a scripted game and menu, with a real profile
// database and settings keeper in a temporary save folder, and the small
// campaign of tests/fixtures/app (with the profile schema of
// tests/fixtures/profiles and the shipped difficulty list) as the content folder (two episodes of two
// and one levels, a demo of two levels).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "engine/save_dir.h"
#include "engine/startup_options.h"
#include "gameplay/level_descr.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "support/test_support.h"

namespace app_test {

using Journal = std::vector<std::string>;

// Plays levels by handing out the next scripted exit code.
class ScriptedGame final : public IAppGame {
public:
    explicit ScriptedGame(Journal& journal) : _journal(journal) {}

    bool Init() override { return Note("init"), true; }
    bool Destroy() override { return Note("destroy"), true; }
    void GetNewGameState(GameStateDesc& out) override
    {
        Note("new state");
        out = GameStateDesc();
        out.lives = 3;
    }
    bool setGameState(const GameStateDesc& in) override
    {
        state = in;
        return true;
    }
    bool getGameState(GameStateDesc& out) override
    {
        out = state;
        out.episode = _episode;
        out.level = _level;
        out.level_timer = 640;
        return true;
    }
    void StartGameTimer() override {}
    void StartEpisode(const CEpisodeDescr&) override {}
    bool InitLevel(CLevelDescr* level, bool last_level, unsigned episodes_left, bool demo) override
    {
        _episode = level->episode;
        _level = level->level;
        Note(std::string(demo ? "demo " : "level ") + std::to_string(_episode) + "/" + std::to_string(_level) +
             (last_level ? " last" : "") + " left " + std::to_string(episodes_left) + " tick " +
             std::to_string(g_StartTick));
        if (in_init_level)
            in_init_level();
        return true;
    }
    int MessageLoop() override
    {
        if (throw_in_loop)
            throw std::runtime_error("broken level");
        if (in_loop)
            in_loop();
        if (codes.empty())
            throw std::logic_error("the test scripted too few levels");
        const int code = codes.front();
        codes.pop_front();
        return code;
    }
    void DestroyLevel() override { Note("destroy level"); }
    int GetEpisode() override { return _episode; }
    int GetLevel() override { return _level; }
    int GetScore() override { return score; }
    unsigned GetGameTime() override { return game_time_ms; }
    void StopEpisodeTimer() override {}
    void EndGame() override { Note("end game"); }

    std::deque<int> codes;
    bool throw_in_loop = false;
    // What a level's start and its play do besides (they may throw).
    std::function<void()> in_init_level;
    std::function<void()> in_loop;
    int score = 0;
    unsigned game_time_ms = 0;
    GameStateDesc state;

private:
    void Note(const std::string& entry) { _journal.push_back(entry); }
    Journal& _journal;
    int _episode = 0;
    int _level = 0;
};

// Answers each visit with the next scripted choice.
class ScriptedMenu final : public IAppMenu {
public:
    explicit ScriptedMenu(Journal& journal) : _journal(journal) {}
    bool Init() override { return true; }
    void PrepareMenu(const MenuOpenParams& params) override
    {
        visits.push_back(params);
        _journal.push_back("menu");
    }
    int MessageLoop() override
    {
        if (choices.empty())
            return MENU_EXIT;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    // The next scripted mission, 0 when none is left.
    int GetSelectedMission() override
    {
        if (missions.empty())
            return 0;
        const int mission = missions.front();
        missions.pop_front();
        return mission;
    }

    std::deque<int> choices;
    std::deque<int> missions;
    std::vector<MenuOpenParams> visits;

private:
    Journal& _journal;
};

// The application's services over the game and the menu (none: games follow
// each other without one), with these settings and profiles.
inline CVantrel3::Services TestServices(IAppGame& game, IAppMenu* menu, CGameStateKeeper& settings,
                                        PROFILES::CUserProfiles& profiles)
{
    CVantrel3::Services services;
    services.game = &game;
    services.menu = menu;
    services.settings = &settings;
    services.profiles = &profiles;
    services.version = [] { return std::string("test"); };
    return services;
}

class AppRig : public testing::Test {
protected:
    AppRig()
    {
        namespace fs = std::filesystem;
        fs::copy(test_support::Fixture("app"), content.Path(), fs::copy_options::recursive);
        fs::copy_file(test_support::Fixture("profiles/Profiles.xml"), content.Path() / "Settings" / "Profiles.xml");
        fs::copy_file(test_support::ShippedData("Settings/Difficulty.xml"),
                      content.Path() / "Settings" / "Difficulty.xml");
        g_StartEpisode = kStartNotGiven;
        g_StartLevel = 0;
        g_StartTickArg = kStartNotGiven;
        g_StartTick = 0;
    }

    void SetUp() override
    {
        profiles.Init();
        ASSERT_TRUE(profiles.AddPlayer("Tamsin"));
        ASSERT_TRUE(profiles.SetActivePlayer(profiles.GetPlayerCount() - 1));
        player = profiles.GetActivePlayer();
    }

    // The application with the menu when `with_menu`, else without one.
    std::unique_ptr<CVantrel3> MakeApp(bool with_menu = false)
    {
        return std::make_unique<CVantrel3>(TestServices(game, with_menu ? &menu : nullptr, settings, profiles));
    }

    // Sets run_menu in the shipped settings.
    void ShipWithMenu()
    {
        const auto path = content.Path() / "Config.xml";
        std::string text = test_support::ReadFile(path);
        text.replace(text.find("run_menu=\"0\""), 12, "run_menu=\"1\"");
        std::ofstream(path, std::ios::binary) << text;
    }

    bool HasSuspendedGame(GameStateDesc& out) { return profiles.GetPlayerSuspendedGame(player, out); }

    test_support::ScopedDataHome home;
    test_support::TempDir content;
    test_support::ScopedWorkingDir in_content{content.Path()};
    CSaveDir save_dir;
    CGameStateKeeper settings{&save_dir};
    PROFILES::CUserProfiles profiles{&save_dir};
    Journal journal;
    ScriptedGame game{journal};
    ScriptedMenu menu{journal};
    unsigned player = 0;
};

} // namespace app_test
