// The dialog of the episode loading screen: the episode's page with its
// mission pictures (grey while not yet open to the player) and their stars, a
// progress bar counting the loader's steps and, once loading is done, a
// pulsing prompt in place of the two labels.
//
// Element "//Dialogs/LoadingDialog" of Settings\Dialogs.xml; controls:
//   ID_LOADING, ID_WAITING         labels (the waiting label's caption is the prompt)
//   ID_LOAD_PROGRESS               progress bar
//   ID_MIS_PAGES                   page control, one page per episode
//   ID_MISSION_<n>                 pictures, 0, 1, ... as long as they exist
//   ID_MISS_<n>_STARS_<k>          pictures shown when episode n has k stars (0..3)
#pragma once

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
    PROFILES::CUserProfiles& _profiles;
    CMenuLabel* _loading = nullptr;
    CMenuLabel* _waiting = nullptr;
    CMenuProgressBar* _progress = nullptr;
    bool _prompt_shown = false;
    CAnimatedLabel _prompt;
};
