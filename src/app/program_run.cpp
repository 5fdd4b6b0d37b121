// The program's road from the entry point; see program_run.h.
#include "app/program_run.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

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
#include "engine/error_text.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/system_report.h"
#include "gameplay/background.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_assembly.h"
#include "platform/message_box.h"
#include "platform/standard_streams.h"
#include "platform/x11_display.h"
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
    GetLog().PrintToldOnStandardError(LOG_ERROR, "Error: the connection to the display was lost!");
}

// The display's protocol errors and the window's loss, one line each.
void ReportDisplayError(const char* line)
{
    platform::WriteToStandardError(line);
    GetLog().PrintToldOnStandardError(LOG_ERROR, line);
}

// A step of the road's end, taken when the road is left, in order or by an
// exception: what the road lent to the long-lived objects it takes back
// before they end.
class CAtRoadEnd {
public:
    explicit CAtRoadEnd(std::function<void()> end) : _end(std::move(end)) {}
    ~CAtRoadEnd() { _end(); }
    CAtRoadEnd(const CAtRoadEnd&) = delete;
    CAtRoadEnd& operator=(const CAtRoadEnd&) = delete;

private:
    std::function<void()> _end;
};

void Before(const StartStepHook& hook, StartStep step)
{
    if (hook)
        hook(step);
}

// The settings' windowed flag and debug keys, the start-up keys, the
// playfield, and the start position of the command line.
bool ReadStartSettings(const std::vector<std::string>& args)
{
    GameSettings settings;
    if (!g_GameStateKeeper.LoadGameSettings(settings))
        throw std::runtime_error("Fatal error!");
    g_DebugKeys = settings.keys;
    ReadStartupKeys(CSaveDir::Instance());
    ReadPlayfieldBounds();
    LogSystemInfo();
    if (g_DebugKeys) {
        StartPosition position{g_StartEpisode, g_StartLevel, g_StartTickArg};
        ParseStartPosition(args, CountEpisodes(), position);
        g_StartEpisode = position.episode;
        g_StartLevel = position.level;
        g_StartTickArg = position.tick;
    }
    return settings.windowed;
}

// The window's activation, the sprites' device, the textures' release
// before the device, and the mode switch's note in the settings.
void WireCore(CEngineCore& core)
{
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
    core.SetCallback(CEngineCore::CCB_MODE_CHANGED, [] { OnDisplayModeSwitched(); });
}

// The road from the check to the end of the run. False, with the reason in
// `failure`, when the check refuses the content; otherwise the run's own
// failure (if any) is in `failure`. Everything made here ends, in the
// reverse order of its making, when the road is left, however it is left.
bool RunRoad(const std::vector<std::string>& args, const StartStepHook& before_step, const CInstanceGuard& guard,
             std::string& failure)
{
    // Every description file is read once before anything is written: a
    // broken install ends here, not in the middle of play.
    Before(before_step, StartStep::Check);
    if (const std::string reason = CheckDescriptionFiles(); !reason.empty()) {
        failure = ErrorText(reason);
        return false;
    }

    Before(before_step, StartStep::Objects);
    CLongLivedObjects objects;
    CLanguageKeeperSelector languages;
    g_GameStateKeeper.SetLanguageSelector(&languages);
    const CAtRoadEnd languages_taken_back([] { g_GameStateKeeper.SetLanguageSelector(nullptr); });

    Before(before_step, StartStep::Settings);
    const bool windowed = ReadStartSettings(args);

    Before(before_step, StartStep::Core);
    // Before the video system starts, which keeps the handler it finds.
    static const platform::DisplayErrorReports display_errors{ReportDisplayLoss, ReportDisplayError};
    platform::SetDisplayErrorHandlers(&display_errors);
    CEngineCore& core = CEngineCore::Instance();
    if (!core.Init(windowed))
        throw std::runtime_error("Failed to initialize core!");
    g_profiles.Init();
    WarnWhenProgressIsNotSaved();
    RemoveLeftoverWrites(CSaveDir::Instance(), guard);

    Before(before_step, StartStep::Assembly);
    WireCore(core);
    core.AttachCursor(&CCursor::Instance());
    const CAtRoadEnd cursor_taken_back([&core] { core.AttachCursor(nullptr); });
    GameSettings settings;
    if (g_GameStateKeeper.LoadGameSettings(settings))
        g_profiles.SetActivePlayer(static_cast<unsigned>(settings.player));
    c3DGame& game = *GetGame();
    GameParts parts;
    const auto weapon_links = AddGameParts(game, parts);
    CVantrel3::Services services;
    const std::unique_ptr<ProgramMenu> menu =
        AddMenuParts(parts, services, [] { return std::make_unique<CBackground>(); });
    game.SetParts(std::move(parts));
    CGameAdapter adapter(game);
    services.game = &adapter;
    auto app = std::make_unique<CVantrel3>(std::move(services));

    Before(before_step, StartStep::Run);
    const platform::CWindowLossCloses window_loss_closes;
    if (!RunApplication(app, g_GameStateKeeper, &failure) && failure.empty()) {
        failure = "Error: the game cannot start (see the log)";
        GetLog().PrintToldOnStandardError(LOG_ERROR, failure);
    }
    return true;
}

} // namespace

int RunProgram(const std::vector<std::string>& args, const StartStepHook& before_step)
{
    // The log keeps its rows in memory until the start has looked at the
    // save folder (WarnWhenProgressIsNotSaved): one that keeps nothing of
    // this run keeps its last run's log as it was.
    HoldProcessLog();
    // The lock comes before the log, whose opening empties it: a second copy
    // leaves the running one's log alone. It holds the save folder too: the
    // folder there now is the one this run reads and writes into, whatever
    // takes its place before the start looks at it; the settings are read
    // and the profile database made in it.
    CInstanceGuard guard;
    if (!guard.Acquire(CSaveDir::Instance())) {
        std::fprintf(stderr, "%s\n", CInstanceGuard::kRefusal);
        return 1;
    }
    CLogFile& log = GetLog();
    // A second end signal that ends a stuck start at once writes the held
    // rows into the folder locked, not into one that took its place.
    log.WriteHeldRowsInto(CSaveDir::Instance());
    // The program's last word, however it ends from here: it follows the
    // counts of repeats and the row on dropped messages, and room is kept
    // for it however full the log gets.
    log.SetLastRow(LOG_INFO, "Game Finished.");
    log.Print(LOG_INFO, "Running game...");
    // Without a display the game would run unseen until something kills it.
    // Tests and tools that want a headless window choose the driver themselves.
    if (platform::VideoFellBackToHeadless()) {
        std::fputs("Error: no display is available (set DISPLAY or WAYLAND_DISPLAY, or choose a video driver "
                   "with SDL_VIDEODRIVER)\n",
                   stderr);
        log.Print(LOG_ERROR, "Error: no display is available!");
        log.Close();
        return 1;
    }

    // Why the program ends as a failure, shown when it ends.
    std::string failure;
    bool started = false;
    try {
        started = RunRoad(args, before_step, guard, failure);
    } catch (...) {
        failure = ErrorText(ReportException("WinMain"));
        log.PrintToldOnStandardError(LOG_ERROR, failure);
        started = false;
    }
    platform::SetDisplayErrorHandlers(nullptr);
    // Ended before a failure's box waits for the player, so the log is whole
    // however the program ends meanwhile; how the box ended goes in front of
    // its last row.
    log.Close();
    // A start or a game that failed says so to the player and to scripts as
    // well as in the log.
    return EndProgram(started, failure);
}
