// The confirmation inside the pause dialog: "ID_YES" leaves the game
// (result 1), "ID_NO" goes back to it (result 2).
#pragma once

#include "gui/base_dialog.h"

class CExitGameDialog final : public CBaseDialog {
public:
    void OnClick(CBaseControl* control) override;
};
