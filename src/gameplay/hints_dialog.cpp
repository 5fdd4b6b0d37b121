// The hints dialog; see hints_dialog.h.
#include "gameplay/hints_dialog.h"

#include "gameplay/base_statistics_dialog.h"
#include "gui/menu_check_box.h"
#include "gui/menu_page_control.h"
#include "profiles/game_state_keeper.h"

// Without a keeper given, the program-wide g_GameStateKeeper is used; the reference is bound once,
// so that keeper must outlive the dialog.
CHintsDialog::CHintsDialog(CGameStateKeeper* settings) : _settings(settings ? *settings : g_GameStateKeeper) {}

bool CHintsDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    // The base load runs first so that ID_PAGES exists; _pages may still be null, and every use of
    // it below checks for that.
    _pages = GetControlAs<CMenuPageControl>("ID_PAGES");
    UpdateArrows();
    return loaded;
}

void CHintsDialog::UpdateArrows()
{
    // With no page control, page and count are both 0, so both arrows are disabled. For example,
    // with 3 pages on page 2, Backward is enabled and Forward is not, since 2 < 2 is false.
    const int page = _pages ? _pages->GetActivePage() : 0;
    const int count = _pages ? int(_pages->GetPageCount()) : 0;
    if (HasControl("ID_FORWARD"))
        GetControl("ID_FORWARD")->SetEnabled(page < count - 1);
    if (HasControl("ID_BACKWARD"))
        GetControl("ID_BACKWARD")->SetEnabled(page > 0);
}

void CHintsDialog::OnShow()
{
    CBaseDialog::OnShow();
    CenterMouse();
}

void CHintsDialog::Render(bool no_input)
{
    UpdateArrows();
    CBaseDialog::Render(no_input);
}

void CHintsDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_DONT_SHOW") {
        GameSettings settings;
        // Settings are written only when the control is a check box and the stored settings load.
        // A ticked box means hints off, so show_hints is stored as the inverse of the check.
        auto* box = dynamic_cast<CMenuCheckBox*>(control);
        if (box && _settings.LoadGameSettings(settings)) {
            settings.show_hints = !box->IsChecked();
            _settings.SaveGameSettings(settings);
        }
        return;
    }
    if (id == "ID_BACK") {
        SetResult(3);
        return;
    }
    // Forward and Backward check the bounds again themselves, so a click that arrives before the
    // arrows refresh cannot leave the range. For example, on the last of 4 pages (page 3), Forward
    // does nothing.
    if (_pages && id == "ID_FORWARD" && _pages->GetActivePage() < int(_pages->GetPageCount()) - 1)
        _pages->SetActivePage(_pages->GetActivePage() + 1);
    else if (_pages && id == "ID_BACKWARD" && _pages->GetActivePage() > 0)
        _pages->SetActivePage(_pages->GetActivePage() - 1);
    // Runs after any other click too, since another control may have changed the page.
    UpdateArrows();
}
