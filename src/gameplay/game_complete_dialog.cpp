// The game complete dialog; see game_complete_dialog.h.
#include "gameplay/game_complete_dialog.h"

#include "engine/xml_file.h"

bool CGameCompleteDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    // The final page is read from its own node in Dialogs.xml rather than from `node`, so it is
    // ready before "ID_EXIT" opens it.
    CXMLFile dialogs("Settings\\Dialogs.xml");
    _final.Load(dialogs.SelectNode("//Dialogs/FinalStatDialog"));
    return loaded;
}

void CGameCompleteDialog::OnShow()
{
    CBaseDialog::OnShow();
    // Each showing starts on this dialog, even if the final page was left open earlier.
    _final_open = false;
    CenterMouse();
}

void CGameCompleteDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_EXIT") {
        // Opening the page pays the bonuses, once for each click.
        _final.OnShow();
        _final_open = true;
    } else if (id == "ID_CONTINUE") {
        SetResult(1);
    }
}

void CGameCompleteDialog::Update()
{
    if (_final_open) {
        _final.Render(false);
        // The page's result is copied every frame, so this dialog's result is always the page's.
        SetResult(_final.GetResult());
    } else {
        Render(false);
    }
}
