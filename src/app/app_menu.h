// What the application object asks of the menu scene: open it with what the
// last game left, run it until the player chooses, and read the episode
// chosen for a new game. The menu scene implements it; tests script it.
#pragma once

// What the menu shows when it opens.
struct MenuOpenParams {
    bool show_progress = false; // not the first visit of this run
    bool game_over = false;     // the last game ended by being lost or left
    int publish_score = -999;   // the last game's score when it beat the player's best
    int last_episode = 0;       // the episode the last game ended in
};

// Results of the menu's MessageLoop.
enum MenuExitCode : int {
    MENU_EXIT = 1,
    MENU_NEW_GAME = 2,
    MENU_RUN_DEMO = 3,
    MENU_RESUME_GAME = 4,
};

class IAppMenu {
public:
    virtual ~IAppMenu() = default;
    virtual bool Init() = 0;
    virtual void PrepareMenu(const MenuOpenParams& params) = 0;
    virtual int MessageLoop() = 0;
    virtual int GetSelectedMission() = 0;
};
