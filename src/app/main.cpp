// Program entry point: the single-instance guard, the settings and start-up
// keys, the engine core and the profile store, then the application object's
// run; at the end the first-run mark of the settings is cleared. Every step
// that can fail is guarded; a failure is logged and ends the run in order.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_game.h"
#include "app/command_line.h"
#include "app/instance_guard.h"
#include "app/menu_wiring.h"
#include "app/program_start.h"
#include "app/report_exception.h"
#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/seh_translator.h"
#include "engine/system_report.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_hero_world.h"
#include "gui/language_keeper.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/language_selector.h"
#include "profiles/user_profiles.h"
#include "sprites/cursor.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"

namespace {

// The settings keeper chooses languages through the text layer's keeper.
class CLanguageKeeperSelector final : public ILanguageSelector {
public:
    int FindLanguage(int primary_id) override { return GetLanguageKeeper()->FindLanguage(primary_id); }
    void SelectLanguage(unsigned index) override { GetLanguageKeeper()->SelectLanguage(index); }
};

// The player's input with keyboard pausing in front of it, until the in-game
// dialogs are built: Escape or Pause pauses; while paused, Pause (or P, or
// Enter) goes on and Escape ends the program, the game kept as the suspended
// one (with the menu on, it goes back to the menu instead). Everything else is
// the player's input (ship controllers, fire, demos).
class CKeyboardPause final : public IPlayerInput {
public:
    CKeyboardPause(c3DGame& game, IGameDialog& pause_dialog, std::unique_ptr<IPlayerInput> player, bool to_menu)
        : _game(game), _pause(pause_dialog), _player(std::move(player)), _to_menu(to_menu)
    {
    }
    void OnKeyDown(int key) override
    {
        const bool paused = _game.GetCurrentState() == gsPause;
        if (key == VK_ESCAPE || key == VK_PAUSE || (paused && (key == 'P' || key == VK_RETURN))) {
            if (paused && key == VK_ESCAPE && _to_menu)
                _pause.SetResult(1);
            else if (paused && key == VK_ESCAPE)
                platform::CEventPump::RequestQuit();
            else if (paused)
                _pause.SetResult(2);
            else
                _game.ChangeGameState(gsPause);
            return;
        }
        if (!paused)
            _player->OnKeyDown(key);
    }
    void ProcessInput() override { _player->ProcessInput(); }
    bool SetDemoMode(bool demo, bool record) override { return _player->SetDemoMode(demo, record); }
    void RecordDemoTick() override { _player->RecordDemoTick(); }
    void SaveDemoInfo() override { _player->SaveDemoInfo(); }
    void SelectController(int index) override { _player->SelectController(index); }
    float GetControllerX() override { return _player->GetControllerX(); }
    float GetControllerY() override { return _player->GetControllerY(); }

private:
    c3DGame& _game;
    IGameDialog& _pause;
    std::unique_ptr<IPlayerInput> _player;
    bool _to_menu;
};

void CreateLongLivedObjects()
{
    // Work that would otherwise run in static constructors, in their order:
    // the texture cache, the engine core with its sound keeper, the game
    // object, the profile store, the difficulty list, the settings keeper and
    // the save folder.
    CTextureKeeper::Instance();
    g_EngineCore = &CEngineCore::Instance();
    GetGame();
    (void)g_profiles;
    (void)g_difficulties;
    (void)g_GameStateKeeper;
    CSaveDir::Instance().Init();
}

} // namespace

int main(int argc, char** argv)
{
    InstallSEHTranslator();
    CreateLongLivedObjects();
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, "Running game...");
    // Without a display the game would run unseen until something kills it.
    // Tests and tools that want a headless window choose the driver themselves.
    if (platform::VideoFellBackToHeadless()) {
        std::fputs("Error: no display is available (set DISPLAY or WAYLAND_DISPLAY, or choose a video driver "
                   "with SDL_VIDEODRIVER)\n",
                   stderr);
        log.Print(LOG_ERROR, "Error: no display is available!");
        return 1;
    }

    CInstanceGuard guard;
    if (!guard.Acquire(CSaveDir::Instance().GetPath()))
        return 0;

    CLanguageKeeperSelector languages;
    g_GameStateKeeper.SetLanguageSelector(&languages);
    CEngineCore& core = CEngineCore::Instance();
    std::unique_ptr<CVantrel3> app;
    bool windowed = false;
    bool run_menu = false;
    bool started = false;
    try {
        GameSettings settings;
        if (!g_GameStateKeeper.LoadGameSettings(settings))
            throw std::runtime_error("Fatal error!");
        windowed = settings.windowed;
        run_menu = settings.run_menu;
        g_DebugKeys = settings.keys;
        ReadStartupKeys(g_GameStateKeeper.UserConfigPath());
        ReadPlayfieldBounds();
        started = true;
    } catch (...) {
        ReportException("WinMain");
    }

    if (started) {
        LogSystemInfo();
        if (g_DebugKeys) {
            StartPosition position{g_StartEpisode, g_StartLevel, g_StartTickArg};
            ParseStartPosition(std::vector<std::string>(argv + 1, argv + argc), CountEpisodes(), position);
            g_StartEpisode = position.episode;
            g_StartLevel = position.level;
            g_StartTickArg = position.tick;
        }
        try {
            if (!core.Init(windowed))
                throw std::runtime_error("Failed to initialize core!");
            g_profiles.Init();
        } catch (...) {
            ReportException("WinMain");
            started = false;
        }
    }

    if (started) {
        core.GetRenderDevice()->SetActivationHandler([&core](bool active) {
            // A running level pauses when the window comes back; outside one
            // only the core learns of it.
            if (GetGame()->GetCurrentState() != gsNone)
                GetGame()->Activate(active);
            else
                core.SetActive(active);
        });
        SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        // Textures live on the device: they go before it at exit.
        core.AddReleaseAtExit([] {
            if (CTextureKeeper* textures = CTextureKeeper::Instance())
                textures->ReleaseAll();
        });
        core.AttachCursor(&CCursor::Instance());
        core.SetCallback(CEngineCore::CCB_MODE_CHANGED, [] { OnDisplayModeSwitched(); });
        GameSettings settings;
        if (g_GameStateKeeper.LoadGameSettings(settings))
            g_profiles.SetActivePlayer(static_cast<unsigned>(settings.player));

        c3DGame& game = *GetGame();
        GameParts parts;
        parts.pause_dialog = std::make_unique<IGameDialog>();
        // The hero and its controllers; unarmed until the weapon slots are handed over.
        AddPlayerParts(game, parts);
        parts.input = std::make_unique<CKeyboardPause>(game, *parts.pause_dialog, std::move(parts.input), run_menu);
        CVantrel3::Services services;
        std::unique_ptr<ProgramMenu> menu = AddMenuParts(parts, services);
        game.SetParts(std::move(parts));
        CGameAdapter adapter(game);
        services.game = &adapter;
        try {
            app = std::make_unique<CVantrel3>(std::move(services));
            RunApplication(app, g_GameStateKeeper);
        } catch (...) {
            ReportException("WinMain");
        }
        app.reset();
        menu.reset();
        core.AttachCursor(nullptr);
    }
    g_GameStateKeeper.SetLanguageSelector(nullptr);
    log.Print(LOG_INFO, "Game Finished.");
    return 0;
}
