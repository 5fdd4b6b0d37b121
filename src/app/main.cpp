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
#include "app/content_check.h"
#include "app/instance_guard.h"
#include "app/language_keeper_selector.h"
#include "app/long_lived_objects.h"
#include "app/menu_wiring.h"
#include "app/program_start.h"
#include "app/report_exception.h"
#include "app/save_folder_check.h"
#include "app/startup_globals.h"
#include "app/vantrel3.h"
#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/seh_translator.h"
#include "engine/system_report.h"
#include "gameplay/background.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_assembly.h"
#include "platform/message_box.h"
#include "platform/x11_display.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "sprites/cursor.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"

namespace {

// Runs from Xlib's handler when the display server goes away: the log and
// standard error only, nothing that would speak to the display.
void ReportDisplayLoss()
{
    std::fputs("Error: the connection to the display was lost\n", stderr);
    GetLog().Print(LOG_ERROR, "Error: the connection to the display was lost!");
}

// The display's protocol errors and the window's loss, one line each.
void ReportDisplayError(const char* line)
{
    std::fprintf(stderr, "%s\n", line);
    GetLog().Print(LOG_ERROR, "%s", line);
}

} // namespace

int main(int argc, char** argv)
{
    InstallSEHTranslator();
    // The lock comes before the log, whose opening empties it: a second copy
    // leaves the running one's log alone.
    CInstanceGuard guard;
    if (!guard.Acquire(CSaveDir::Instance().GetPath())) {
        std::fprintf(stderr, "%s\n", CInstanceGuard::kRefusal);
        return 1;
    }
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
    // Every description file is read once before anything is written: a
    // broken install ends here, not in the middle of play.
    if (const std::string reason = CheckDescriptionFiles(); !reason.empty()) {
        platform::ShowErrorBox("Error", reason);
        return 1;
    }

    CLongLivedObjects objects;
    CLanguageKeeperSelector languages;
    g_GameStateKeeper.SetLanguageSelector(&languages);
    CEngineCore& core = CEngineCore::Instance();
    std::unique_ptr<CVantrel3> app;
    bool windowed = false;
    bool started = false;
    // Why the program ends as a failure, shown when it ends.
    std::string failure;
    try {
        GameSettings settings;
        if (!g_GameStateKeeper.LoadGameSettings(settings))
            throw std::runtime_error("Fatal error!");
        windowed = settings.windowed;
        g_DebugKeys = settings.keys;
        ReadStartupKeys(g_GameStateKeeper.UserConfigPath());
        ReadPlayfieldBounds();
        started = true;
    } catch (...) {
        failure = "Error: " + ReportException("WinMain");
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
            // Before the video system starts, which keeps the handler it finds.
            static const platform::DisplayErrorReports display_errors{ReportDisplayLoss, ReportDisplayError};
            platform::SetDisplayErrorHandlers(&display_errors);
            if (!core.Init(windowed))
                throw std::runtime_error("Failed to initialize core!");
            g_profiles.Init();
            WarnWhenProgressIsNotSaved();
        } catch (...) {
            failure = "Error: " + ReportException("WinMain");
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
        const auto weapon_links = AddGameParts(game, parts);
        CVantrel3::Services services;
        std::unique_ptr<ProgramMenu> menu =
            AddMenuParts(parts, services, [] { return std::make_unique<CBackground>(); });
        game.SetParts(std::move(parts));
        CGameAdapter adapter(game);
        services.game = &adapter;
        try {
            app = std::make_unique<CVantrel3>(std::move(services));
            const platform::CWindowLossCloses window_loss_closes;
            if (!RunApplication(app, g_GameStateKeeper, &failure) && failure.empty())
                failure = "Error: the game cannot start (see the log)";
        } catch (...) {
            failure = "Error: " + ReportException("WinMain");
        }
        app.reset();
        menu.reset();
        core.AttachCursor(nullptr);
    }
    g_GameStateKeeper.SetLanguageSelector(nullptr);
    objects.End();
    platform::SetDisplayErrorHandlers(nullptr);
    log.Print(LOG_INFO, "Game Finished.");
    // A start or a game that failed says so to the player and to scripts as
    // well as in the log.
    return EndProgram(started, failure);
}
