// The exit confirmation; see exit_game_dialog.h.
#include "gameplay/exit_game_dialog.h"

void CExitGameDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_YES")
        SetResult(1);
    else if (id == "ID_NO")
        SetResult(2);
}
