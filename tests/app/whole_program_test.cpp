// The program as the entry point assembles it (the application object, the
// menu with its background and loading screens, the whole game) on the
// recording render device, run headless from a first start: the clock only
// moves when a loop waits for it, and every presented frame gets its input
// from a script (menu clicks, typed text, the pause key) and from a pilot
// that flies the hero with the keyboard through every level it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_game.h"
#include "app/menu_wiring.h"
#include "app/program_start.h"
#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "engine/save_dir.h"
#include "gameplay/background.h"
#include "gameplay/c3d_game.h"
#include "gameplay/end_mission_stats.h"
#include "gameplay/game_assembly.h"
#include "gameplay/in_game_dialogs.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/pause_dialog.h"
#include "gameplay/statistics_dialog.h"
#include "gui/dialog_rig.h"
#include "platform/clock.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "frame_script.h"
#include "support/log_capture.h"
#include "support/silent_sound_keeper.h"
#include "support/test_support.h"

namespace {

// The idle demonstration's end: score and kills of its recorded play.
constexpr int kDemoScore = 7803;
constexpr int kDemoKills = 19;

// A runaway program (a dialog that never closes, a level that never ends) is
// asked to quit after this many frames.
constexpr int kFrameLimit = 100000;

// The pilot's flight: across the playfield and back every 300 ticks, a short
// way up or down now and then, the fire key always held.
std::set<SDL_Keycode> KeysAt(unsigned tick)
{
    std::set<SDL_Keycode> keys{SDLK_LCTRL};
    const unsigned sweep = tick % 300;
    keys.insert(sweep < 75 || sweep >= 225 ? SDLK_LEFT : SDLK_RIGHT);
    const unsigned bob = tick % 500;
    if (bob < 20)
        keys.insert(SDLK_UP);
    else if (bob >= 250 && bob < 270)
        keys.insert(SDLK_DOWN);
    return keys;
}

struct LevelSeen {
    int episode;
    int level;
    unsigned first_tick;
    int first_score;
};

// Every wait of a loop moves the clock on by a whole game frame: the loops
// pace their frames by it, so each frame follows a single wait (and a single
// look at the window's events) instead of sixteen.
class CFrameClock final : public platform::CManualClock {
public:
    void Sleep(uint32_t milliseconds) override { AdvanceMs(std::max(milliseconds, c3DGame::kFrameStepMs)); }
};

class WholeProgram : public DialogRig {
protected:
    CFrameClock clock;
    platform::CScopedClock clock_in_force{clock};
    app_test::FrameScript script;

    std::unique_ptr<c3DGame> game;
    std::unique_ptr<CWeaponLinks> weapon_links;
    std::unique_ptr<ProgramMenu> program_menu;
    std::unique_ptr<CGameAdapter> adapter;
    std::unique_ptr<CVantrel3> app;
    int last_level = 0; // of the first episode
    CPauseDialog* pause = nullptr;
    CStatisticsDialog* statistics = nullptr;

    // What the frames showed.
    int frames = 0;
    std::vector<LevelSeen> levels; // every level started, in order
    int demo_score = -1;
    int demo_kills = -1;
    int demo_frames = 0;
    int last_game_score = 0;

    std::unique_ptr<ISoundKeeper> MakeSoundKeeper() override { return std::make_unique<SilentSoundKeeper>(); }

    void SetUp() override
    {
        DialogRig::SetUp();
        g_StartEpisode = kStartNotGiven;
        g_StartLevel = 0;
        g_StartTickArg = kStartNotGiven;
        g_StartTick = 0;
        g_DebugKeys = true;
        ReadPlayfieldBounds();
        // A first start: no pilots in the database. (An earlier test of the
        // same process may have removed the save folder it found.)
        CSaveDir::Instance().Init();
        std::filesystem::create_directories(CSaveDir::Instance().GetPath());
        g_profiles.Init();
        while (g_profiles.GetPlayerCount() > 0)
            ASSERT_TRUE(g_profiles.DeletePlayer(0));
        // The pilot flies with the keyboard (the options' controller 1).
        GameSettings settings;
        ASSERT_TRUE(g_GameStateKeeper.LoadGameSettings(settings));
        settings.controller = 1;
        ASSERT_TRUE(g_GameStateKeeper.SaveGameSettings(settings));

        CLevelLoader loader;
        CEpisodeDescr episode;
        ASSERT_TRUE(loader.LoadEpisode(0, episode));
        last_level = int(episode.levels.size()) - 1;
        ASSERT_GE(last_level, 0);

        // Assembled as the entry point does it.
        game = std::make_unique<c3DGame>();
        game->SetEventPump(&pump);
        GameParts parts;
        weapon_links = AddGameParts(*game, parts);
        pause = &dynamic_cast<CGameDialogAdapter<CPauseDialog>&>(*parts.pause_dialog).Get();
        statistics = &dynamic_cast<CGameDialogAdapter<CStatisticsDialog>&>(*parts.statistics_dialog).Get();
        CVantrel3::Services services;
        program_menu = AddMenuParts(
            parts, services, [] { return std::make_unique<CBackground>(); }, &pump);
        game->SetParts(std::move(parts));
        adapter = std::make_unique<CGameAdapter>(*game);
        services.game = adapter.get();
        app = std::make_unique<CVantrel3>(std::move(services));

        Device().SetPresentHook([this] { OnFrame(); });
    }

    void TearDown() override
    {
        if (system && system->LastDevice())
            Device().SetPresentHook(nullptr);
        app.reset();
        adapter.reset();
        program_menu.reset();
        game.reset();
        weapon_links.reset();
        g_DebugKeys = false;
        DialogRig::TearDown();
    }

    CGameMenu& Menu() { return *program_menu->menu; }
    bool InLevel() const { return game->GetCurrentState() != gsNone && !game->IsDemo(); }
    bool InLevel(int episode, int level) const
    {
        return InLevel() && game->GetEpisode() == episode && game->GetLevel() == level;
    }
    // The menu's main panel after a game or the demonstration.
    bool OnMainPanel() const
    {
        return game->GetCurrentState() == gsNone && program_menu->menu->GetActivePanel() == CGameMenu::PANEL_MAIN;
    }
    static std::string ProfileDatabase()
    {
        return test_support::ReadFile(std::filesystem::path(CSaveDir::Instance().GetPath()) / "profile.db");
    }

    void OnFrame()
    {
        // Nobody reads the record; it would grow with every frame.
        Device().ClearRecord();
        if (++frames == kFrameLimit) {
            ADD_FAILURE() << "the program was still running after " << frames << " frames; state " << game->GetCurrentState() << " ep " << game->GetEpisode() << " lv " << game->GetLevel() << " timer " << game->GetTimer() << " lives " << game->GetLives() ;
            platform::CEventPump::RequestQuit();
        }
        Watch();
        Pilot();
        script.RunFrame();
    }

    void Watch()
    {
        if (game->GetCurrentState() == gsNone) {
            _between_levels = true;
            return;
        }
        if (game->IsDemo()) {
            ++demo_frames;
            demo_score = game->GetScore();
            demo_kills = game->GetEnemies()->GetKilledCount();
            return;
        }
        const unsigned timer = game->GetTimer();
        if (_between_levels || levels.back().episode != game->GetEpisode() || levels.back().level != game->GetLevel())
            levels.push_back({game->GetEpisode(), game->GetLevel(), timer, game->GetScore()});
        else if (timer < _last_tick) // the level's clock is set once the level is loaded
            levels.back() = {game->GetEpisode(), game->GetLevel(), timer, game->GetScore()};
        _between_levels = false;
        _last_tick = timer;
        if (game->GetCurrentState() == gsGameOver && !_game_over) {
            _game_over = true;
            ADD_FAILURE() << "the untouchable hero lost every life in episode " << game->GetEpisode() << ", level "
                          << game->GetLevel();
            platform::CEventPump::RequestQuit();
        }
        last_game_score = game->GetScore();
    }

    // Flies the hero while a level is played; taps a key while the loading
    // screen waits for one (the game's clock stands still then, unpaused).
    // The flight is blind: the hero is made untouchable with the debug keys,
    // so that the levels' content can change without the script having to.
    void Pilot()
    {
        std::set<SDL_Keycode> keys;
        bool waiting = false;
        if (InLevel()) {
            const unsigned timer = game->GetTimer();
            const bool seen = _pilot_tick != ~0u;
            waiting = seen && timer == _pilot_tick && !game->IsPaused();
            // Keys pressed now reach the game's own loop (not the loading screen).
            const bool running = seen && timer == _pilot_tick + 1;
            _pilot_tick = timer;
            const int state = game->GetCurrentState();
            if (running && (state == gsDefault || state == gsDying || state == gsNextLevel)) {
                keys = KeysAt(timer);
                if (_invulnerable_in != levels.size()) {
                    _invulnerable_in = levels.size();
                    keys.insert(SDLK_F5);
                }
            }
        } else {
            _pilot_tick = ~0u;
        }
        if (waiting || _tapped) {
            test_support::Push(DialogRig::Key(!_tapped, SDLK_SPACE));
            _tapped = !_tapped;
        }
        for (SDL_Keycode key : _held)
            if (!keys.count(key))
                test_support::Push(DialogRig::Key(false, key));
        for (SDL_Keycode key : keys)
            if (!_held.count(key))
                test_support::Push(DialogRig::Key(true, key));
        _held = keys;
    }

    // Pauses the running level and suspends it from the pause dialog.
    void SuspendFromPause()
    {
        script.Key(SDLK_ESCAPE);
        script.Until([this] { return game->GetCurrentState() == gsPause; });
        script.Wait(10);
        script.ClickOn([this]() -> CBaseDialog& { return *pause; }, "ID_SUSPEND");
    }

private:
    bool _game_over = false;
    bool _between_levels = true;
    unsigned _last_tick = 0;
    unsigned _pilot_tick = ~0u;
    bool _tapped = false;
    std::size_t _invulnerable_in = 0;
    std::set<SDL_Keycode> _held;
};

TEST_F(WholeProgram, FirstStartEpisodeSuspendResumeAndIdleDemonstration)
{
    CScopedLogCapture log;
    // First start: skip the logo, name the pilot.
    script.Wait(5);
    script.Key(SDLK_SPACE);
    script.Wait(30);
    script.TypeText("Nova");
    script.Wait(30);
    // On the main panel, untouched: the demonstration starts, plays to its
    // end and hands back to the menu without writing to the database (whose
    // new pilot has the lowest rank and no score: the demo's would beat it).
    std::string database_before;
    script.Do([&] { database_before = ProfileDatabase(); });
    script.Until([this] { return game->IsDemo() && game->GetCurrentState() != gsNone; });
    script.Until([this] { return OnMainPanel(); });
    std::string database_after;
    script.Wait(30);
    script.Do([&] { database_after = ProfileDatabase(); });
    // Start, take the first mission.
    script.ClickOn([this]() -> CBaseDialog& { return Menu().GetMainDialog(); }, "ID_START");
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return Menu().GetMissionDialog(); }, "ID_OK");

    // The first level is suspended soon after its start (a level whose waves
    // are all shot down may end early)...
    GameStateDesc suspended;
    int suspended_score = 0;
    script.Until([&] { return InLevel(0, 0) && game->GetTimer() > levels.back().first_tick + 100; });
    SuspendFromPause();
    script.Until([this] { return OnMainPanel(); });
    script.Do([&] {
        ASSERT_TRUE(g_profiles.GetPlayerSuspendedGame(g_profiles.GetActivePlayer(), suspended));
        suspended_score = last_game_score;
    });
    // ...and resumed from the menu's offer, then the episode is played to its end.
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return Menu().GetMainDialog(); }, "ID_START");
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return Menu().GetLoadSuspendedDialog(); }, "ID_LOAD");
    EndMissionStats shown;
    script.Until([this] { return game->GetCurrentState() == gsNextEpisode; });
    script.Wait(60);
    script.Do([&] { shown = statistics->GetStatistics(); });
    script.ClickOn([this]() -> CBaseDialog& { return *statistics; }, "ID_OK");
    // The next episode follows; it is suspended too, which ends the game.
    script.Until([&] { return InLevel(1, 0) && game->GetTimer() > levels.back().first_tick + 120; });
    SuspendFromPause();
    script.Until([this] { return OnMainPanel(); });
    script.Wait(30);
    script.ClickOn([this]() -> CBaseDialog& { return Menu().GetMainDialog(); }, "ID_EXIT");

    ASSERT_TRUE(RunApplication(app, g_GameStateKeeper));
    EXPECT_LE(script.Left(), 2u) << "the program ended before the script did";

    // The levels played: the first where it was left, then every level of
    // the episode, then the next episode's first level.
    std::vector<LevelSeen> expected = {{0, 0, 0, 0}, {0, 0, unsigned(suspended.level_timer), suspended.score}};
    for (int level = 1; level <= last_level; ++level)
        expected.push_back({0, level, 0, 0});
    expected.push_back({1, 0, 0, 0});
    ASSERT_EQ(levels.size(), expected.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(levels[i].episode, expected[i].episode);
        EXPECT_EQ(levels[i].level, expected[i].level);
    }
    EXPECT_EQ(suspended.episode, 0);
    EXPECT_EQ(suspended.level, 0);
    EXPECT_EQ(suspended.score, suspended_score);
    // The first frame drawn shows the resume position or the tick after it.
    EXPECT_GE(levels[1].first_tick, expected[1].first_tick) << "resumed where it was left";
    EXPECT_LE(levels[1].first_tick, expected[1].first_tick + 1) << "resumed where it was left";
    EXPECT_EQ(levels[1].first_score, suspended.score);

    // The episode's record in the database is what the statistics showed
    // (a resumed game counts its mission statistics from the resume on).
    ASSERT_EQ(g_profiles.GetPlayerCount(), 1u);
    const unsigned nova = 0;
    EXPECT_EQ(g_profiles.GetPlayerName(nova), "Nova");
    EXPECT_GT(shown.killed_units, 0);
    EXPECT_GT(shown.bullets_hit, 0);
    int value = -1;
    EXPECT_TRUE(g_profiles.GetEpisodeStanding(nova, 0, value));
    EXPECT_EQ(value, shown.seconds);
    EXPECT_TRUE(g_profiles.GetEpisodeAccuracy(nova, 0, value));
    EXPECT_EQ(value, WholePercent(shown.bullets_hit, shown.bullets_shot));
    EXPECT_TRUE(g_profiles.GetEpisodeCasualty(nova, 0, value));
    EXPECT_EQ(value, WholePercent(shown.killed_units, shown.total_units));
    const int stars = shown.accuracy_reached + shown.casualty_reached + shown.standing_reached;
    EXPECT_TRUE(g_profiles.GetEpisodeStars(nova, 0, value));
    EXPECT_EQ(value, stars);
    EXPECT_TRUE(g_profiles.GetPlayerStars(nova, value));
    EXPECT_EQ(value, stars);
    EXPECT_TRUE(g_profiles.GetEpisodeAvailability(nova, 1, value));
    EXPECT_EQ(value, 1) << "the next mission is open";
    // The game's end: its score is the pilot's hiscore and sets the rank.
    EXPECT_TRUE(g_profiles.GetPlayerHiScore(nova, value));
    EXPECT_EQ(value, last_game_score);
    std::vector<PROFILES::HiScoresRow> hiscores;
    g_profiles.GetHiScores(hiscores, 10);
    EXPECT_TRUE(std::any_of(hiscores.begin(), hiscores.end(), [&](const PROFILES::HiScoresRow& row) {
        return row.name == "Nova" && row.score == last_game_score;
    }));
    float rank = -1;
    EXPECT_TRUE(g_profiles.GetPlayerRank(nova, rank));
    // The database keeps the rank to a few digits.
    EXPECT_NEAR(rank, g_profiles.ComputeRank(last_game_score, stars), 1e-4);
    EXPECT_GT(rank, 0.0f);
    GameStateDesc left;
    ASSERT_TRUE(g_profiles.GetPlayerSuspendedGame(nova, left));
    EXPECT_EQ(left.episode, 1);
    EXPECT_EQ(left.level, 0);

    // The demonstration: its recorded end, and nothing stored.
    EXPECT_GT(demo_frames, 0);
    EXPECT_EQ(demo_score, kDemoScore);
    EXPECT_EQ(demo_kills, kDemoKills);
    EXPECT_FALSE(database_before.empty());
    EXPECT_TRUE(database_before == database_after) << "the demonstration changed the profile database";

    // Every label shown on the way, the levels' ends and the mission's
    // statistics among them, had the arguments its text takes.
    for (const CScopedLogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.text.find("asks for arguments"), std::string::npos) << entry.text;
}

} // namespace
