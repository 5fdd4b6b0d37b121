// The offer to resume the player's suspended game: its mission and level
// (counted from 1), Load (result 1) or Back (result 3, the game is dropped).
#pragma once

#include "gui/base_dialog.h"
#include "profiles/game_state_desc.h"

class CLoadSuspendedDialog : public CBaseDialog {
public:
    void Activate(const GameStateDesc& game);
    void OnClick(CBaseControl* control) override;
};
