// The menu scene: loop, panels, logo, background and music.
#include "app/game_menu.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>

#include "app/outside_programs.h"
#include "app/save_folder_check.h"
#include "app/startup_globals.h"
#include "engine/engine_core.h"
#include "engine/input_devices.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/sound_keeper.h"
#include "engine/xml_file.h"
#include "gameplay/background_desc.h"
#include "gameplay/game_display_parts.h"
#include "gui/control_kinds.h"
#include "gameplay/game_world_parts.h"
#include "app/load_progress.h"
#include "platform/clock.h"
#include "platform/crt_random.h"
#include "platform/event_pump.h"
#include "platform/process_spawn.h"
#include "platform/system_event_queue.h"
#include "platform/virtual_keys.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"

namespace {

// Virtual key codes compared in OnKeyDown: the first starts the demo from the main panel, the
// second restarts the game music.
constexpr int kVkD = 68;
constexpr int kVkF7 = 118;
// The notice of a screenshot not saved: centred across the logical 800x600
// screen, in the band at its foot below every panel (FootBandMiddle). The
// game's title stands at its top on every panel.
constexpr float kScreenshotNoticeX = 400.0f;
// Only the starting height: CreatePanels moves the notice to FootBandMiddle of the loaded panels
// and keeps this X.
constexpr float kScreenshotNoticeY = 587.0f;

// The time of the last menu frame, kept across visits.
bool g_frame_clock_started = false;
// Lives at namespace scope, so frame pacing carries over from one menu visit or instance to the
// next. StartLoop sets it once, and RunPass sets it before each frame.
uint32_t g_last_frame = 0;

// Milliseconds as uint32_t. Callers subtract with unsigned arithmetic, so a wrap of the tick still
// gives the right elapsed time for spans under 2^32 ms.
uint32_t Now()
{
    return platform::Clock().TickMs();
}

// A key that repeats while held since before the panel came to the top (the
// Enter or Escape that closed a notice) presses nothing on it.
bool IsRepeatHeldBack(const platform::SystemEvent& event)
{
    // The key code is in the low 16 bits. Events that are not repeats, and codes at or beyond
    // kVirtualKeyCount, are never held back.
    const unsigned key = unsigned(event.virtual_key & 0xFFFF);
    if (!event.repeat || key >= unsigned(platform::kVirtualKeyCount))
        return false;
    // With no engine or no keyboard, nothing is held back.
    IKeyboardController* keyboard = g_EngineCore ? g_EngineCore->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsHeldBack(key);
}

// Each service the caller left null or empty is filled with the program's global or default one.
// Services that were supplied are kept as given.
CGameMenu::Services WithDefaults(CGameMenu::Services s)
{
    if (!s.profiles)
        s.profiles = &g_profiles;
    if (!s.settings)
        s.settings = &g_GameStateKeeper;
    if (!s.save_dir)
        s.save_dir = &CSaveDir::Instance();
    if (!s.difficulties)
        s.difficulties = &g_difficulties;
    if (!s.pump)
        s.pump = &platform::EventPump();
    if (!s.make_background)
        s.make_background = [] { return std::make_unique<IGameBackground>(); };
    if (!s.open_link)
        s.open_link = [] { return OpenWebsiteLink(); };
    if (!s.publisher_program)
        s.publisher_program = [] { return g_PublisherProgram; };
    if (!s.labels)
        s.labels = MakeKeeperLabels();
    return s;
}

// The middle of the band between the lowest edge of any control of the
// panels (a panel's frame, a button, the main panel's logo) and the foot of
// the screen: a line there crosses none of them, whichever panel shows. The
// rectangles are the description file's; a label's is its anchor only, so
// no label is laid out to reach into the band.
float FootBandMiddle(std::initializer_list<const CBaseDialog*> panels, float screen_height)
{
    // Starts at 0, and a negative height counts as 0, so each control contributes at least its own
    // Y.
    float lowest = 0.0f;
    for (const CBaseDialog* panel : panels) {
        for (const std::shared_ptr<CBaseControl>& control : panel->GetControls())
            lowest = std::max(lowest, control->GetY() + std::max(control->GetHeight(), 0.0f));
    }
    // Lowest edge 560 on a 600-high screen gives (560 + 600) / 2 = 580. An edge below the screen,
    // such as 650, is clamped to 600, so the line lands on the foot itself.
    return (std::min(lowest, screen_height) + screen_height) / 2.0f;
}

// A separator row in the log, written around initialization and destruction.
void Rule()
{
    GetLog().Print(LOG_INFO, "--------------------------------");
}

} // namespace

// Empty Services, so WithDefaults supplies every service.
CGameMenu::CGameMenu() : CGameMenu(Services{}) {}

// Members are initialized in declaration order, so this relies on _s being declared ahead of the
// panels that dereference its pointers.
CGameMenu::CGameMenu(Services services)
    : _s(WithDefaults(std::move(services))),
      _main(*_s.profiles),
      _options(*_s.settings, *_s.difficulties),
      _mission(*_s.profiles),
      _profile(*_s.profiles),
      _screenshot_notice(*_s.labels, kScreenshotNoticeX, kScreenshotNoticeY)
{
    // Without a given publisher, _publish keeps whatever it has by itself.
    if (_s.publisher)
        _publish.SetPublisher(_s.publisher);
}

CGameMenu::~CGameMenu()
{
    // Destroy checks _destroyed, so after an explicit Destroy this call does nothing.
    Destroy();
}

bool CGameMenu::Init()
{
    GetLog().PrintBold(LOG_INFO, "Initializing GAME MENU...");
    // Seeds the C random generator with the tick, so the background InitBackground picks differs
    // between runs.
    platform::CrtSrand(Now());
    LoadMenuResources();
    Rule();
    return true;
}

bool CGameMenu::Destroy()
{
    if (_destroyed)
        return true;
    _destroyed = true;
    Rule();
    GetLog().PrintBold(LOG_INFO, "Destroying GAME MENU...");
    GetLog().Print(LOG_INFO, "Menu panels...");
    DestroyPanels();
    GetLog().Print(LOG_INFO, "Other resources...");
    // ReleaseMenu destroys the background and calls DestroyPanels a second time. By then Panels is
    // empty, so only _back_dialog is cleared again.
    ReleaseMenu();
    _logo.reset();
    _back.reset();
    Rule();
    return true;
}

// Only the music entry is read here; the background description is read from the same file later,
// by InitBackground.
void CGameMenu::LoadMenuResources()
{
    CXMLFile file("Settings\\Menu.xml");
    GetLog().Print(LOG_INFO, "Creating dynamic background...");
    _back = _s.make_background();
    _logo = std::make_unique<CSplashScreens>();
    GetLog().Print(LOG_INFO, "Loading music...");
    const CXMLNode music = file.SelectNode("//MainMenu/Music");
    if (music.IsValid()) {
        // No alias attribute leaves the alias empty.
        _music_alias = music.GetAttribute("alias", "");
        // A track of the music list, or -999 for none.
        _music_track = music.GetAttributeInt("track", 0, -999, 65535);
    } else {
        // A missing Music node means no track at all.
        _music_track = -999;
    }
}

// The order is: hide the cursor, background, panels, music, then one first panel. Each stage
// advances the progress display when it exists, five steps in all.
void CGameMenu::PrepareMenu(const MenuOpenParams& params)
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, " ");
    log.PrintBold(LOG_INFO, "Creating MENU elements...");
    std::unique_ptr<CLoadProgress> progress;
    // Without a progress display, step does nothing.
    if (params.show_progress)
        progress = std::make_unique<CLoadProgress>();
    auto step = [&progress] {
        if (progress)
            progress->Step();
    };
    if (g_EngineCore)
        g_EngineCore->GetMouse()->ShowCursor(false);
    step();
    InitBackground();
    step();
    CreatePanels();
    step();
    PlayMusic();
    step();

    bool publishing = false;
    // A score of -999 means there is nothing to publish.
    if (params.publish_score != -999)
        publishing = ActivatePublishDialog(_s.profiles->GetPlayerName(_s.profiles->GetActivePlayer()),
                                           params.publish_score);
    // The first panel is chosen in this order: publishing when it could start, then profiles when
    // no pilot is selected, then the mission selector after a game over, and the main panel
    // otherwise.
    if (!publishing) {
        if (!_s.profiles->IsPlayerSelected())
            ActivateProfilesDialog();
        else if (params.game_over)
            ActivateMissionDialog();
        else
            ActivateMainDialog();
    }
    step();
    // Clears any earlier exit code and restarts the idle-demo countdown from now.
    _exit_code = MENU_NONE;
    _last_input_tick = Now();
    log.PrintBold(LOG_INFO, "MENU elements created.");
    log.Print(LOG_INFO, " ");
    // Runs after the panel is activated; it selects the episode last flown.
    _mission.SelectMission(params.last_episode);
}

void CGameMenu::InitBackground()
{
    // Only logs when no background exists; the check below then returns without reading anything.
    LOG_ASSERT(_back.get());
    CXMLFile file("Settings\\Menu.xml");
    // One background is chosen at random; the rest are never read.
    const CXMLNodeList backgrounds = file.SelectNodes("//MainMenu/Background", GUI::kMaxKindItems);
    if (!_back || !backgrounds.IsValid() || backgrounds.GetCount() == 0)
        return;
    // With 3 backgrounds and a random value of 7, 7 % 3 = 1 picks the second one.
    const int chosen = platform::CrtRand() % backgrounds.GetCount();
    BackgroundDesc desc;
    // Falls back to the logical 800x600 when there is no engine.
    const int width = g_EngineCore ? g_EngineCore->GetScreenWidth() : 800;
    const int height = g_EngineCore ? g_EngineCore->GetScreenHeight() : 600;
    ReadBackground(backgrounds[chosen], desc, width, height);
    _back->Create(desc, 0);
}

void CGameMenu::CreatePanels()
{
    CLogFile& log = GetLog();
    log.Print(LOG_INFO, "Creating menu panels...");
    CXMLFile file("Settings\\Dialogs.xml");
    log.Print(LOG_INFO, "MenuBack panel...");
    // _back_dialog is not one of the Panels; RenderBackground draws it beneath whichever panel is
    // active.
    _back_dialog.Load(file.SelectNode("//Dialogs/BackDialog"));
    log.Print(LOG_INFO, "Main panel...");
    _main.Load(file.SelectNode("//Dialogs/MainDialog"));
    log.Print(LOG_INFO, "Options panel...");
    _options.Load(file.SelectNode("//Dialogs/OptionsDialog"));
    log.Print(LOG_INFO, "Mission selector panel...");
    _mission.Load(file.SelectNode("//Dialogs/MissionDialog"));
    log.Print(LOG_INFO, "Profile panel...");
    // The profile panel receives the whole Dialogs node rather than a single child.
    _profile.Load(file.SelectNode("//Dialogs"));
    log.Print(LOG_INFO, "LoadSuspended panel...");
    _load_suspended.Load(file.SelectNode("//Dialogs/LoadSuspendedDialog"));
    log.Print(LOG_INFO, "Publish panel...");
    _publish.Load(file.SelectNode("//Dialogs/PublishDialog"));
    log.Print(LOG_INFO, "SaveNotice panel...");
    // Without it failed saves are only in the log and on standard error.
    _save_notice_loaded = _save_notice.Load(file.SelectNode("//Dialogs/SaveNoticeDialog"));
    log.Print(LOG_INFO, "UnsavedStart panel...");
    _unsaved_start_loaded = _unsaved_start.Load(file.SelectNode("//Dialogs/UnsavedStartDialog"));
    // OnKeyDown indexes this list with nActiveWindow, so the order must match the PANEL_
    // numbering.
    Panels = {&_main, &_options, &_mission, &_profile, &_load_suspended, &_publish, &_save_notice, &_unsaved_start};
    const float height = g_EngineCore ? float(g_EngineCore->GetScreenHeight()) : 600.0f;
    // The profile panel's name entry is included because its controls also reach down toward the
    // foot band.
    _screenshot_notice.SetPosition(kScreenshotNoticeX,
                                   FootBandMiddle({&_main, &_options, &_mission, &_profile, &_profile.GetNameEntry(),
                                                   &_load_suspended, &_publish, &_save_notice, &_unsaved_start},
                                                  height));
}

void CGameMenu::DestroyPanels()
{
    _back_dialog.ClearControls();
    for (CBaseDialog* panel : Panels)
        panel->ClearControls();
    // Emptying the list makes any later DestroyPanels touch only _back_dialog.
    Panels.clear();
}

void CGameMenu::ReleaseMenu()
{
    if (_back)
        _back->Destroy();
    DestroyPanels();
}

void CGameMenu::PlayMusic()
{
    if (ISoundKeeper* sounds = g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr)
        sounds->PlayMusic(_music_alias, unsigned(_music_track));
}

void CGameMenu::FadeOutMusic()
{
    // Fades the menu track out over 1000 ms.
    if (ISoundKeeper* sounds = g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr)
        sounds->StopMusic(_music_alias, 1000);
}

void CGameMenu::Activate(bool active)
{
    _active = active ? 1 : 0;
    if (g_EngineCore)
        g_EngineCore->SetActive(active);
    // Restarting the idle timer means coming back to the window does not launch the demo at once.
    _last_input_tick = Now();
}

int CGameMenu::MessageLoop()
{
    StartLoop();
    while (RunPass()) {
    }
    return FinishLoop();
}

void CGameMenu::StartLoop()
{
    if (g_EngineCore) {
        // The reset callbacks are cleared, and a display mode change is routed to
        // OnDisplayModeSwitched.
        g_EngineCore->SetCallback(IEngineCore::CCB_BEFORE_RESET, nullptr);
        g_EngineCore->SetCallback(IEngineCore::CCB_AFTER_RESET, nullptr);
        g_EngineCore->SetCallback(IEngineCore::CCB_MODE_CHANGED, [] { OnDisplayModeSwitched(); });
    }
    // Only the first visit stamps the clock. Later visits keep the previous frame's time, so their
    // first frame is not held back.
    if (!g_frame_clock_started) {
        g_frame_clock_started = true;
        g_last_frame = Now();
    }
    // One event queue per loop; FinishLoop releases it.
    _queue = std::make_unique<platform::CSystemEventQueue>(*_s.pump);
}

bool CGameMenu::RunPass()
{
    // While active, pumping does not block. While inactive, it waits up to 100 ms so an idle
    // window does not spin.
    if (_active)
        _s.pump->Pump();
    else
        _s.pump->WaitAndPump(100);

    platform::SystemEvent event;
    bool taken = false;
    // Drains every queued event. Quit ends the loop at once with MENU_EXIT, ahead of any events
    // still queued.
    while (_queue->Take(event)) {
        taken = true;
        using Type = platform::SystemEvent::Type;
        if (event.type == Type::Quit) {
            _exit_code = MENU_EXIT;
            return false;
        }
        if (event.type == Type::Activated || event.type == Type::Deactivated)
            Activate(event.type == Type::Activated);
        else if (_active && event.type == Type::KeyDown && !IsRepeatHeldBack(event))
            OnKeyDown(event.virtual_key & 0xFFFF);
        // A key that set an exit code ends the pass before later events are handled.
        if (_exit_code != MENU_NONE)
            return false;
    }
    // No frame is drawn on a pass that took events, or while inactive. The loop simply comes round
    // again, so frames wait until the queue is empty.
    if (taken || !_active)
        return true;

    // Frames at least 10 ms apart; the last moments are waited without sleeping.
    for (;;) {
        // With a 10 ms frame: elapsed 7 sleeps 1 ms, since 9 < 10; elapsed 8 only yields, since 10
        // is not below 10.
        const uint32_t elapsed = Now() - g_last_frame;
        if (elapsed >= kFrameMs)
            break;
        if (elapsed + 2 < kFrameMs)
            platform::SleepMs(1);
        else
            platform::Clock().Yield();
    }
    g_last_frame = Now();
    RenderFrame();
    // Finished child processes are collected once per drawn frame.
    platform::ReapSpawnedChildren();
    // Idle time counts only on the main panel; every other panel keeps resetting it.
    if (nActiveWindow != PANEL_MAIN)
        _last_input_tick = Now();
    // On the main panel, kIdleDemoMs without any key or movement ends the menu with MENU_RUN_DEMO.
    if (Now() - _last_input_tick > kIdleDemoMs) {
        GetLog().Print(LOG_INFO, "Running demo ...");
        _exit_code = MENU_RUN_DEMO;
    }
    return _exit_code == MENU_NONE;
}

int CGameMenu::FinishLoop()
{
    // The queue goes first, then the panels and background, then the music fade, and the exit code
    // is returned.
    _queue.reset();
    ReleaseMenu();
    FadeOutMusic();
    return _exit_code;
}

void CGameMenu::RenderFrame()
{
    // When BeginFrame fails, the whole frame is skipped, including input, splashes and the
    // screenshot notice.
    if (!g_EngineCore || !g_EngineCore->BeginFrame())
        return;
    ProcessInput();
    // While splashes show, the screen is cleared to the splash's colour; otherwise it is cleared
    // to 0.
    g_EngineCore->Clear(_show_logo && _logo ? _logo->GetBackColor() : 0);
    if (_show_logo)
        RenderLogo();
    else
        ProcessPanels();
    // The screenshot notice is drawn over both the splashes and the panels.
    _screenshot_notice.Process();
    // The optional hook runs after everything is drawn and before EndFrame.
    if (_s.frame_drawn)
        _s.frame_drawn();
    g_EngineCore->EndFrame();
}

void CGameMenu::RenderLogo()
{
    // Without splash screens, logo mode ends immediately.
    if (!_logo) {
        SkipLogo();
        return;
    }
    _logo->Update();
    // A splash that finished by itself passes through SkipLogo, which moves on to the next one.
    if (!_logo->IsShowing())
        SkipLogo();
}

void CGameMenu::SkipLogo()
{
    // Next moves to the following splash; while one still shows, logo mode stays on. Only after
    // the last one are the sprites released.
    if (_logo) {
        _logo->Next();
        if (_logo->IsShowing())
            return;
    }
    _show_logo = false;
    GetLog().Print(LOG_INFO, "Destroying Logo...");
    if (_logo)
        _logo->ReleaseSprites();
    _logo.reset();
}

void CGameMenu::ShowPointer()
{
    // The cursor stays hidden while splashes show.
    if (g_EngineCore && !_show_logo)
        g_EngineCore->GetMouse()->ShowCursor(true);
}

void CGameMenu::ProcessInput()
{
    IMouseController* mouse = g_EngineCore->GetMouse();
    // One splash per press: a held button does not run through them all.
    if (_show_logo && (mouse->IsButtonPressed(0) || mouse->IsButtonPressed(1) || mouse->IsButtonPressed(2)))
        SkipLogo();
    // Mouse or joystick movement counts as input for the idle-demo timer.
    if (mouse->IsMoved() || g_EngineCore->GetJoystick()->IsMoved())
        _last_input_tick = Now();
}

void CGameMenu::RenderBackground()
{
    if (_back) {
        // Low layers, then high layers, then the back dialog on top of both.
        _back->RenderLowLayers(true, 0);
        _back->RenderHighLayers(true, 0);
    }
    _back_dialog.Render(false);
}

void CGameMenu::ProcessPanels()
{
    RenderBackground();
    // Save failures are looked at only while no notice is up, so notices never stack and each one
    // records a real panel to return to.
    if (!IsNoticeActive())
        ShowSaveFailures();
    switch (nActiveWindow) {
    case PANEL_MAIN:
        _main.Update();
        if (_main.GetMenuResult() != CMainDialog::kNone)
            OnMainDialogResult(_main.GetMenuResult());
        break;
    case PANEL_OPTIONS:
        _options.Render(false);
        if (_options.GetResult() == 3)
            ActivateMainDialog();
        break;
    case PANEL_MISSION:
        _mission.Update();
        if (_mission.GetResult() == 3)
            ActivateMainDialog();
        else if (_mission.GetResult() == 1)
            _exit_code = MENU_NEW_GAME;
        break;
    case PANEL_PROFILES:
        _profile.Update();
        // A deletion is final at once: the stored pilot follows it, not only
        // an OK.
        if (_profile.TakePlayersDeleted())
            StoreActivePlayer();
        // Result 1 stores the pilot again and returns to the main panel; result 3 returns without
        // storing.
        if (_profile.GetResult() == 1) {
            StoreActivePlayer();
            ActivateMainDialog();
        } else if (_profile.GetResult() == 3) {
            ActivateMainDialog();
        }
        break;
    case PANEL_LOAD_SUSPENDED:
        _load_suspended.Render(false);
        if (_load_suspended.GetResult() == 3) {
            const unsigned active_player = _s.profiles->GetActivePlayer();
            // A failed erase is only logged; the mission selector opens either way.
            LOG_VERIFY(_s.profiles->ErasePlayerSuspendedGame(active_player));
            ActivateMissionDialog();
        } else if (_load_suspended.GetResult() == 1) {
            _exit_code = MENU_RESUME_GAME;
        }
        break;
    case PANEL_PUBLISH:
        _publish.Render(false);
        // Any non-zero result returns to the main panel.
        if (_publish.GetResult() != 0)
            ActivateMainDialog();
        break;
    case PANEL_SAVE_NOTICE:
    case PANEL_UNSAVED_START: {
        // Both notices share one type and one way out.
        CSaveNoticeDialog& notice = nActiveWindow == PANEL_SAVE_NOTICE ? _save_notice : _unsaved_start;
        notice.Render(false);
        if (notice.GetResult() != 0) {
            // Goes back to the panel that was up when the notice opened.
            nActiveWindow = _panel_under_notice;
            ShowPointer();
        }
        break;
    }
    default:
        break;
    }
}

void CGameMenu::OnMainDialogResult(int result)
{
    switch (result) {
    case CMainDialog::RESULT_START:
        ActivateLoadSuspendedDialog();
        break;
    case CMainDialog::RESULT_OPTIONS:
        ActivateOptionsDialog();
        break;
    case CMainDialog::RESULT_EXIT:
        _exit_code = MENU_EXIT;
        GetLog().Print(LOG_INFO, "User pressed exit button...");
        break;
    case CMainDialog::RESULT_PROFILES:
        ActivateProfilesDialog();
        break;
    case CMainDialog::RESULT_LOGO:
        // The result is cleared first, so the link opens once and not again on the next frame.
        _main.SetMenuResult(CMainDialog::kNone);
        _s.open_link();
        break;
    default:
        break;
    }
}

void CGameMenu::ActivateMainDialog()
{
    nActiveWindow = PANEL_MAIN;
    _main.Activate(_music_alias);
    ShowPointer();
}

void CGameMenu::ActivateOptionsDialog()
{
    _options.OnShow();
    nActiveWindow = PANEL_OPTIONS;
    GetLog().Print(LOG_INFO, "Activating OptionsDialog...");
}

void CGameMenu::ActivateProfilesDialog()
{
    GetLog().Print(LOG_INFO, "Activating ProfilesDialog...");
    nActiveWindow = PANEL_PROFILES;
    _profile.OnShow();
    ShowPointer();
}

void CGameMenu::ActivateLoadSuspendedDialog()
{
    GameStateDesc game;
    // A player with no suspended game goes straight to the mission selector.
    if (!_s.profiles->GetPlayerSuspendedGame(_s.profiles->GetActivePlayer(), game)) {
        ActivateMissionDialog();
        return;
    }
    nActiveWindow = PANEL_LOAD_SUSPENDED;
    GetLog().Print(LOG_INFO, "Activating LoadSuspendedDialog...");
    _load_suspended.Activate(game);
}

void CGameMenu::ActivateMissionDialog()
{
    GetLog().Print(LOG_INFO, "Activating MissionDialog...");
    nActiveWindow = PANEL_MISSION;
    _mission.OnShow();
    ShowPointer();
}

bool CGameMenu::ActivatePublishDialog(const std::string& player_name, int score)
{
    // Without a publisher program, nothing changes here and PrepareMenu falls back to its other
    // panels.
    if (_s.publisher_program().empty())
        return false;
    nActiveWindow = PANEL_PUBLISH;
    GetLog().Print(LOG_INFO, "Activating PublishDialog...");
    _publish.Activate(player_name, score);
    ShowPointer();
    return true;
}

bool CGameMenu::IsNoticeActive() const
{
    return nActiveWindow == PANEL_SAVE_NOTICE || nActiveWindow == PANEL_UNSAVED_START;
}

void CGameMenu::ShowSaveFailures()
{
    CSaveFailures& progress = _s.profiles->SaveFailures();
    CSaveFailures& settings = _s.settings->SaveFailures();
    // Runs on every panel pass while no notice shows.
    NoticeAReplacedSaveFolder(*_s.save_dir, *_s.settings);
    // Without its panel the warning stays on standard error and in the log.
    if (_unsaved_start_loaded) {
        // The start warnings of both stores go into one notice, which takes precedence over any
        // pending save failures.
        const std::optional<SaveFailure> progress_warning = progress.TakeStartWarning();
        const std::optional<SaveFailure> settings_warning = settings.TakeStartWarning();
        if (progress_warning || settings_warning) {
            GetLog().Print(LOG_INFO, "Activating UnsavedStartDialog...");
            _panel_under_notice = nActiveWindow;
            nActiveWindow = PANEL_UNSAVED_START;
            _unsaved_start.ActivateAtStart(progress_warning, settings_warning);
            ShowPointer();
            return;
        }
    }
    if (!_save_notice_loaded)
        return;
    // When neither store has anything pending, no notice opens.
    if (!progress.HasPending() && !settings.HasPending())
        return;
    GetLog().Print(LOG_INFO, "Activating SaveNoticeDialog...");
    _panel_under_notice = nActiveWindow;
    nActiveWindow = PANEL_SAVE_NOTICE;
    _save_notice.Activate(progress.Take(), settings.Take());
    ShowPointer();
}

void CGameMenu::StoreActivePlayer()
{
    GameSettings settings;
    // If the settings cannot be loaded, nothing is written. The result of the save is not checked.
    if (_s.settings->LoadGameSettings(settings)) {
        settings.player = int(_s.profiles->GetActivePlayer());
        _s.settings->SaveGameSettings(settings);
    }
    // Whenever the pilot is stored, the mission selection goes back to episode 0.
    _mission.SelectMission(0);
}

void CGameMenu::OnKeyDown(int key)
{
    _last_input_tick = Now();
    // During splashes only Escape and Space pass. They skip one splash and then go on to the panel
    // below.
    if (_show_logo) {
        if (key != VK_ESCAPE && key != VK_SPACE)
            return;
        SkipLogo();
    }
    // After setting the demo exit, the key still goes on to the F7 check and to the main panel.
    if (nActiveWindow == PANEL_MAIN && key == kVkD)
        _exit_code = MENU_RUN_DEMO;
    if (key == kVkF7) {
        // Kept on purpose: restarts the game music, holding the menu a second.
        if (ISoundKeeper* sounds = g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr) {
            sounds->StopMusic("MUS_GAME", 500);
            platform::SleepMs(1000);
            sounds->PlayMusic("MUS_GAME", 1);
        }
        return;
    }
    // Refuses the key when Panels is empty, as after DestroyPanels, or when the window index falls
    // outside it.
    if (!LOG_ASSERT((unsigned)nActiveWindow < Panels.size()))
        return;
    Panels[size_t(nActiveWindow)]->OnKeyDown(key);
}
