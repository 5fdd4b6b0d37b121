// The menu scene: at its first visit the logo sequence, then the menu's
// background with the back dialog and one panel at a time (main, options,
// missions, pilots, resume, publish), and over them the sign of a
// PrintScreen press that saved nothing (CScreenshotNotice). Its own loop
// draws a frame every 10 ms and ends with what the player chose
// (MenuExitCode). On the main panel 30
// seconds without input, or the D key, start the demonstration. Saves of the
// profiles or the settings that failed since the player last heard of it
// (in a game, or in the menu itself) are told by a notice over the panel
// at the next frame; its OK goes back to that panel. The start's warning
// that this run's progress will not be saved is told the same way, at the
// first frame a panel shows, by a notice of its own.
//
// Settings\Menu.xml:
//   <MainMenu>
//     <Background ...>...</Background>   one or more, one chosen at random per visit
//     <Music alias="menu" track="0"/>    optional
//   </MainMenu>
// Panels are the elements BackDialog, MainDialog, OptionsDialog,
// MissionDialog, ProfileDialog with AddUserDialog, LoadSuspendedDialog,
// PublishDialog, SaveNoticeDialog and UnsavedStartDialog of
// Settings\Dialogs.xml, loaded afresh at every visit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_menu.h"
#include "app/load_suspended_dialog.h"
#include "app/main_dialog.h"
#include "app/mission_selection_dialog.h"
#include "app/options_dialog.h"
#include "app/profile_dialog.h"
#include "app/publish_dialog.h"
#include "app/save_notice_dialog.h"
#include "app/splash_screens.h"
#include "gameplay/c3d_game.h"
#include "gameplay/screenshot_notice.h"
#include "gui/base_dialog.h"
#include "gui/event_holder.h"

class CDifficultyList;
class CGameStateKeeper;
class CSaveDir;
class IGameBackground;
namespace platform {
class CEventPump;
class CSystemEventQueue;
}

// Drawn behind every panel.
class CMenuBackDialog : public CBaseDialog {};

class CGameMenu : public CEventHolder, public CBaseGame, public IAppMenu {
public:
    enum Panel : int {
        PANEL_MAIN = 0,
        PANEL_OPTIONS,
        PANEL_MISSION,
        PANEL_PROFILES,
        PANEL_LOAD_SUSPENDED,
        PANEL_PUBLISH,
        PANEL_SAVE_NOTICE,
        PANEL_UNSAVED_START,
    };
    static constexpr int MENU_NONE = 0;
    static constexpr uint32_t kFrameMs = 10;
    static constexpr uint32_t kIdleDemoMs = 30000;

    struct Services {
        PROFILES::CUserProfiles* profiles = nullptr; // default: g_profiles
        CGameStateKeeper* settings = nullptr;        // default: g_GameStateKeeper
        CSaveDir* save_dir = nullptr;                // default: the process's
        CDifficultyList* difficulties = nullptr;     // default: g_difficulties
        platform::CEventPump* pump = nullptr;        // default: the process's
        // The menu's background; default: one that draws nothing.
        std::function<std::unique_ptr<IGameBackground>()> make_background;
        // Opens the project's page; default: website.url through xdg-open.
        std::function<bool()> open_link;
        // Starts the score publisher; default: the program of the settings.
        CPublishDialog::Publisher publisher;
        // The publisher setting; default: g_PublisherProgram.
        std::function<std::string()> publisher_program;
        // Runs after a frame is drawn, before it is shown (screenshots).
        std::function<void()> frame_drawn;
        // What the menu's own notices print through; default: the language keeper.
        std::shared_ptr<ILabelPrinter> labels;
    };

    CGameMenu();
    explicit CGameMenu(Services services);
    ~CGameMenu() override;
    CGameMenu(const CGameMenu&) = delete;
    CGameMenu& operator=(const CGameMenu&) = delete;

    // IAppMenu
    bool Init() override;
    void PrepareMenu(const MenuOpenParams& params) override;
    int MessageLoop() override;
    int GetSelectedMission() override { return _mission.GetSelectedMission(); }

    void Activate(bool active) override;
    bool Destroy();
    int GetExitCode() const { return _exit_code; }
    int GetActivePanel() const { return nActiveWindow; }
    bool IsLogoShowing() const { return _show_logo; }

    // MessageLoop in three steps, for tests that drive the scene pass by
    // pass: StartLoop, RunPass until it returns false, FinishLoop (which
    // returns the exit code). A pass takes the window's events, then draws a
    // frame once 10 ms have passed since the last one and applies the idle
    // rule.
    void StartLoop();
    bool RunPass();
    int FinishLoop();
    void OnKeyDown(int key);

    CMainDialog& GetMainDialog() { return _main; }
    COptionsDialog& GetOptionsDialog() { return _options; }
    CMissionSelectionDialog& GetMissionDialog() { return _mission; }
    CProfileDialog& GetProfileDialog() { return _profile; }
    CLoadSuspendedDialog& GetLoadSuspendedDialog() { return _load_suspended; }
    CPublishDialog& GetPublishDialog() { return _publish; }
    CSaveNoticeDialog& GetSaveNoticeDialog() { return _save_notice; }
    CSaveNoticeDialog& GetUnsavedStartDialog() { return _unsaved_start; }
    CSplashScreens* GetLogo() { return _logo.get(); }

private:
    void LoadMenuResources();
    void InitBackground();
    void CreatePanels();
    void DestroyPanels();
    void ReleaseMenu();
    void PlayMusic();
    void FadeOutMusic();
    void RenderFrame();
    void RenderLogo();
    void SkipLogo();
    void RenderBackground();
    void ProcessPanels();
    void ProcessInput();
    void OnMainDialogResult(int result);
    void ActivateMainDialog();
    void ActivateOptionsDialog();
    void ActivateProfilesDialog();
    void ActivateLoadSuspendedDialog();
    void ActivateMissionDialog();
    bool ActivatePublishDialog(const std::string& player_name, int score);
    // Opens a notice over the active panel: the start's warning while it
    // waits, else the notice of saves that failed since the last one.
    void ShowSaveFailures();
    // Whether a notice of ShowSaveFailures is the active panel.
    bool IsNoticeActive() const;
    void StoreActivePlayer();
    void ShowPointer();

    Services _s;
    int _active = 1;
    uint32_t _last_input_tick = 0;
    int nActiveWindow = PANEL_MAIN;
    int _exit_code = MENU_NONE;
    CMenuBackDialog _back_dialog;
    CMainDialog _main;
    COptionsDialog _options;
    CMissionSelectionDialog _mission;
    CProfileDialog _profile;
    CLoadSuspendedDialog _load_suspended;
    CPublishDialog _publish;
    CSaveNoticeDialog _save_notice;
    bool _save_notice_loaded = false;
    CSaveNoticeDialog _unsaved_start;
    bool _unsaved_start_loaded = false;
    int _panel_under_notice = PANEL_MAIN;
    std::vector<CBaseDialog*> Panels;
    std::unique_ptr<CSplashScreens> _logo;
    std::string _music_alias;
    int _music_track = -999;
    std::unique_ptr<IGameBackground> _back;
    bool _show_logo = true;
    std::unique_ptr<platform::CSystemEventQueue> _queue;
    bool _destroyed = false;
    // Over everything the menu draws, the logo too.
    CScreenshotNotice _screenshot_notice;
};
