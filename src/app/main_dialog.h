// The main panel of the menu: start, options, pilots, quit and the logo link,
// the active player's name and three level meters of the menu music. A click
// sets the menu result that the menu scene reads every frame:
//   0 ID_START, 1 ID_OPTIONS, 2 ID_EXIT, 3 ID_SELECT_PROFILE, 5 ID_LOGO
// (-1 while nothing was chosen).
#pragma once

#include <string>

#include "gui/base_dialog.h"

namespace PROFILES {
class CUserProfiles;
}

class CMainDialog : public CBaseDialog {
public:
    static constexpr int kNone = -1;
    enum MenuResult : int { RESULT_START = 0, RESULT_OPTIONS = 1, RESULT_EXIT = 2, RESULT_PROFILES = 3, RESULT_LOGO = 5 };

    explicit CMainDialog(PROFILES::CUserProfiles& profiles) : _profiles(profiles) {}

    // Opens the panel (instead of OnShow): pointer to the screen's centre,
    // the player's name printed.
    void Activate(const std::string& music_alias);
    // One frame: the controls, then the music meters.
    void Update();
    void OnClick(CBaseControl* control) override;

    int GetMenuResult() const { return _menu_result; }
    void SetMenuResult(int result) { _menu_result = result; }

private:
    PROFILES::CUserProfiles& _profiles;
    int _menu_result = kNone;
    std::string _music_alias;
};
