// The name entry.
#include "app/add_user_dialog.h"

#include <algorithm>

#include "app/player_name.h"
#include "app/save_notice_dialog.h"
#include "engine/log_file.h"
#include "gui/menu_edit.h"
#include "gui/menu_label.h"
#include "platform/virtual_keys.h"

namespace {

// The two lines under the field that tell a failed save.
const char* const kNotSavedLines[] = {"ID_NOT_SAVED", "ID_NOT_SAVED_WHY"};

} // namespace

// Every control is looked up with HasControl first, so a layout without the Back button or the
// notice lines still opens. Reopening empties both _name and the field and hides the notice a
// previous failed save showed.
void CAddUserDialog::Activate(bool hide_back)
{
    CBaseDialog::OnShow();
    _name.clear();
    if (HasControl("ID_BACK")) {
        CBaseControl* back = GetControl("ID_BACK");
        back->SetEnabled(!hide_back);
        back->SetVisible(!hide_back);
    }
    if (auto* field = GetControlAs<CMenuEdit>("ID_USER_NAME")) {
        field->SetEnabled(true);
        field->SetEditing(true);
        field->SetVisible(true);
        field->ClearText();
    }
    for (const char* id : kNotSavedLines) {
        if (HasControl(id))
            GetControl(id)->SetVisible(false);
    }
}

void CAddUserDialog::ShowNotSaved(SaveFault fault)
{
    // The reason is written only when that label exists; the lines are shown either way.
    if (auto* why = HasControl("ID_NOT_SAVED_WHY") ? GetControlAs<CMenuLabel>("ID_NOT_SAVED_WHY") : nullptr)
        why->SetCaption(SaveFaultLabel(fault));
    for (const char* id : kNotSavedLines) {
        if (HasControl(id))
            GetControl(id)->SetVisible(true);
    }
}

bool CAddUserDialog::TakeName()
{
    auto* field = GetControlAs<CMenuEdit>("ID_USER_NAME");
    if (!field)
        return false;
    // Editing is switched back on before the text is read, so in Update a refused or empty name
    // leaves the field editing and the next frame waits for Enter again instead of retrying.
    field->SetEditing(true);
    _name = field->GetText();
    if (_name.empty())
        return false;
    // A negative maximum length from the field is clamped to 0 before the rule sees it.
    if (!IsAcceptablePlayerName(_name, std::size_t(std::max(0, field->GetMaxTextLength())))) {
        GetLog().Print(LOG_WARNING, "Warning: the typed name is refused (control characters or too long).");
        // A refused name is cleared in both _name and the field, so GetName never returns it.
        _name.clear();
        field->ClearText();
        return false;
    }
    return true;
}

// The name is taken only once the field has left editing, which Enter does; while it is still
// editing, the frame only draws.
void CAddUserDialog::Update()
{
    Render(false);
    auto* field = GetControlAs<CMenuEdit>("ID_USER_NAME");
    if (!field || field->IsEditing())
        return;
    if (TakeName())
        SetResult(1);
}

void CAddUserDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_BACK") {
        // Clearing the name on Back lets the caller see an empty GetName with result 3.
        _name.clear();
        SetResult(3);
    } else if (id == "ID_OK") {
        if (TakeName())
            SetResult(1);
    }
}

void CAddUserDialog::OnKeyDown(int virtual_key)
{
    // The base dialog gets the key first; Escape then gives result 3.
    CBaseDialog::OnKeyDown(virtual_key);
    if (virtual_key == VK_ESCAPE)
        SetResult(3);
}
