// The pause dialog, open while the game is paused. Results: 1 leave the game
// (confirmed in the embedded exit confirmation), 2 resume, 4 suspend the
// game and go to the menu, 5 resume and open the hints. Its track bars
// "ID_SOUND" and "ID_MUSIC" show the volumes of the settings; moving either
// applies and stores both.
#pragma once

#include "gameplay/exit_game_dialog.h"
#include "gui/base_dialog.h"

class CGameStateKeeper;
namespace PROFILES {
class CProfiles;
}

class CPauseDialog final : public CBaseDialog {
public:
    // Defaults: the program's settings, and its profiles, which keep a game
    // left (CExitGameDialog).
    explicit CPauseDialog(CGameStateKeeper* settings = nullptr, const PROFILES::CProfiles* profiles = nullptr);

    // The controls, the volumes, and the exit confirmation from
    // //Dialogs/ExitGameDialog of Settings\Dialogs.xml.
    bool Load(const CXMLNode& node) override;
    void OnShow() override;
    void OnClick(CBaseControl* control) override;
    void OnValueChanged(CBaseControl* control) override;
    void OnKeyDown(int virtual_key) override;
    // One frame: the confirmation while it is open (its result becomes this
    // dialog's), otherwise this dialog.
    void Update();

    bool IsExitConfirmationOpen() const { return _exit_open; }
    CExitGameDialog& GetExitConfirmation() { return _exit; }

private:
    void RefreshVolumes();

    CGameStateKeeper& _settings;
    CExitGameDialog _exit;
    bool _exit_open = false;
    bool _volumes_loaded = false;
};
