// The resume panel.
#include "app/load_suspended_dialog.h"

#include "app/label_print.h"

void CLoadSuspendedDialog::Activate(const GameStateDesc& game)
{
    CBaseDialog::OnShow();
    // The stored episode and level count from 0 and the labels count from 1, so level 0 prints as
    // 1.
    PrintIntoLabel(*this, "ID_MISSION", game.episode + 1);
    PrintIntoLabel(*this, "ID_LEVEL", game.level + 1);
}

// Any other control sets no result.
void CLoadSuspendedDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_BACK")
        SetResult(3);
    else if (id == "ID_LOAD")
        SetResult(1);
}
