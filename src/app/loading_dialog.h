// The dialog of the episode loading screen: the episode's page with its
// mission pictures (grey while not yet open to the player) and their stars, a
// progress bar counting the loader's steps and, once loading is done, a
// pulsing prompt in place of the two labels. The mark frames the picture of
// the mission being loaded, which is in colour whatever the profile says (a
// game resumed or started from the command line may fly a mission the pilot
// has not opened); without a picture for that mission the mark hides.
//
// Element "//Dialogs/LoadingDialog" of Settings\Dialogs.xml; controls:
//   ID_LOADING, ID_WAITING         labels (the waiting label's caption is the prompt)
//   ID_LOAD_PROGRESS               progress bar
//   ID_MIS_PAGES                   page control, one page per episode
//   ID_MISSION_<n>                 pictures, 0, 1, ... as long as they exist
//   ID_MISS_<n>_STARS_<k>          pictures shown when episode n has k stars (0..3)
//   ID_MISSION_MARK                any control, placed where it frames ID_MISSION_0:
//                                  moved by the same offset to the loaded mission's picture
#pragma once

#include "engine/game_math.h"
#include "gui/animated_label.h"
#include "gui/base_dialog.h"

class CMenuLabel;
class CMenuProgressBar;
namespace PROFILES {
class CUserProfiles;
}

class CLoadingDialog : public CBaseDialog {
public:
    explicit CLoadingDialog(PROFILES::CUserProfiles& profiles) : _profiles(profiles) {}

    bool Load(const CXMLNode& node) override;
    // Shows the episode's page, the loading label and the bar at pos of max.
    void Setup(int episode, int max, int pos);
    // The labels give way to the pulsing prompt.
    void ShowPrompt();
    // Draws the dialog; the bar moves one step on until the prompt shows.
    void Step();

    bool IsPromptShown() const { return _prompt_shown; }
    CMenuProgressBar* GetProgressBar() const { return _progress; }

private:
    // The mark onto the picture of `episode` of the `missions` pictures.
    void MarkMission(int episode, int missions);

    PROFILES::CUserProfiles& _profiles;
    CMenuLabel* _loading = nullptr;
    CMenuLabel* _waiting = nullptr;
    CMenuProgressBar* _progress = nullptr;
    bool _prompt_shown = false;
    CAnimatedLabel _prompt;
    CVector _mark_offset; // from a mission's picture to the mark's corner
};
