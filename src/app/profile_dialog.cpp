// The pilots panel.
#include "app/profile_dialog.h"

#include <algorithm>
#include <utility>

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/control_math.h"
#include "gui/language_keeper.h"
#include "gui/menu_list_box.h"
#include "platform/clock.h"
#include "platform/virtual_keys.h"
#include "profiles/user_profiles.h"

// The panel comes from the ProfileDialog child and the name entry from AddUserDialog; the value
// returned is the panel's own load only. Add mode is off until OnShow decides it.
bool CProfileDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node.SelectNode("ProfileDialog"));
    _name_entry.Load(node.SelectNode("AddUserDialog"));
    _add_mode = false;
    return loaded;
}

void CProfileDialog::ClearControls()
{
    CBaseDialog::ClearControls();
    _name_entry.ClearControls();
}

// The Delete gesture is forgotten here, so the first press on Delete after the panel opens always
// counts. The list is owner-drawn, so OnDrawText prints each row's name. With no player at all,
// the panel opens straight into the name entry.
void CProfileDialog::OnShow()
{
    CBaseDialog::OnShow();
    _delete_gesture_at.reset();
    _delete_press_turned_away = false;
    if (g_EngineCore)
        g_EngineCore->GetMouse()->Reset();
    if (auto* list = GetControlAs<CMenuListBox>("ID_PROF_LIST"))
        list->SetOwnerDraw(1);
    RefreshList();
    _add_mode = _profiles.GetPlayerCount() == 0;
    if (_add_mode)
        _name_entry.Activate(true);
}

void CProfileDialog::RefreshList()
{
    auto* list = GetControlAs<CMenuListBox>("ID_PROF_LIST");
    // Every row gets the same alias "UserName". The name itself is kept by index in
    // _profiles_names, and OnDrawText fills it in, so both must be rebuilt together.
    _profiles_names.clear();
    if (list)
        list->ClearItems();
    for (unsigned i = 0; i < _profiles.GetPlayerCount(); ++i) {
        if (list)
            list->AddItem("UserName");
        _profiles_names.push_back(_profiles.GetPlayerName(i));
    }
    if (list && _profiles.GetPlayerCount() > 0 && _profiles.IsPlayerSelected())
        list->SelectItem(_profiles.GetActivePlayer());
    // Back and OK stay disabled until a player is selected, so the panel cannot be left with no
    // active pilot.
    const bool selected = _profiles.IsPlayerSelected();
    for (const char* id : {"ID_BACK", "ID_OK"}) {
        if (CBaseControl* button = GetControl(id))
            button->SetEnabled(selected);
    }
}

void CProfileDialog::OnDrawText(CBaseControl* control, int index, int x, int y, const std::string& alias)
{
    if (control->GetId() != "ID_PROF_LIST")
        return;
    // A row index outside the names kept by RefreshList prints nothing.
    if (!LOG_ASSERT(index >= 0 && (size_t)index < _profiles_names.size()))
        return;
    // The row ends where the list does.
    const int room = GUI::Whole(control->GetX() + control->GetWidth()) - x;
    // The room is clamped to at least 1 for a row that starts at or past the list's right edge.
    if (CLanguageKeeper* labels = GetLanguageKeeper())
        labels->PrintLabel(float(x), float(y), alias,
                           labels->FitArgument(alias, _profiles_names[size_t(index)], std::max(room, 1)));
}

// Outside add mode the panel only draws itself. In add mode the name entry is driven here: a
// result of 1 is a typed name and 3 is a cancel, which returns to the list.
void CProfileDialog::Update()
{
    if (!_add_mode) {
        Render(false);
        return;
    }
    _name_entry.Update();
    if (_name_entry.GetResult() == 1) {
        const std::string& name = _name_entry.GetName();
        for (unsigned i = 0; i < _profiles.GetPlayerCount(); ++i) {
            if (_profiles.GetPlayerName(i) == name) {
                _add_mode = false;
                _profiles.SetActivePlayer(i);
                RefreshList();
                SetResult(1);
                return;
            }
        }
        // A refusal here is a failure of the store (names were matched
        // above): the entry stays open and says why; the failure is told
        // there, not again by the menu's notice.
        _name_entry.SetResult(0);
        CSaveFailures& failures = _profiles.SaveFailures();
        // The report count is taken before the add. If it has grown after the failure, that report
        // is this add's own reason; otherwise the entry shows SaveFault::Other.
        const std::size_t reports = failures.GetReportCount();
        if (_profiles.AddPlayer(name)) {
            _add_mode = false;
            RefreshList();
            SetResult(1);
            return;
        }
        failures.Take();
        _name_entry.ShowNotSaved(failures.GetReportCount() != reports ? failures.GetLast().fault : SaveFault::Other);
    } else if (_name_entry.GetResult() == 3) {
        _add_mode = false;
        RefreshList();
    }
}

void CProfileDialog::OnPress(CBaseControl* control)
{
    if (control->GetId() != "ID_DELETE")
        return;
    // It is the press that counts: one let go after the time is still turned
    // away. The tick wraps, so the distance is taken without a sign.
    const uint32_t now = platform::Clock().TickMs();
    // Unsigned subtraction makes a wrapped tick still measure the true distance: with a gesture at
    // 4294967040 and now 100, the distance is 356, under 500, so the press is turned away. With
    // clicks at 1000, then presses at 1300 and 1700, both presses are turned away (each restarts
    // the count); a press at 2300 (600 later) counts.
    _delete_press_turned_away = _delete_gesture_at && now - *_delete_gesture_at < kDeleteAgainMs;
    if (_delete_press_turned_away)
        _delete_gesture_at = now;
}

void CProfileDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    auto* list = HasControl("ID_PROF_LIST") ? GetControlAs<CMenuListBox>("ID_PROF_LIST") : nullptr;
    if (id == "ID_BACK") {
        SetResult(3);
    } else if (id == "ID_OK") {
        // OK needs the list. Without it, the active player is left unchanged.
        if (LOG_ASSERT(list))
            _profiles.SetActivePlayer(list->GetSelection());
        SetResult(1);
    } else if (id == "ID_ADD") {
        _add_mode = true;
        _name_entry.Activate(false);
    } else if (id == "ID_DELETE") {
        // The flag is cleared as it is read, so only the click of the press that set it is
        // swallowed.
        if (std::exchange(_delete_press_turned_away, false))
            return;
        // A selection past the last player deletes nothing, but the list is refreshed anyway.
        if (list && list->GetSelection() < _profiles.GetPlayerCount() &&
            _profiles.DeletePlayer(list->GetSelection()))
            _players_deleted = true;
        RefreshList();
        // The list now selects another pilot: the second click of a double
        // click, or Enter held on Delete, must not delete that one too.
        HoldPressesInProgress();
        _delete_gesture_at = platform::Clock().TickMs();
    }
}

void CProfileDialog::OnDoubleClick(CBaseControl* control, int index)
{
    // A double click on no row (a negative index) does nothing.
    if (control->GetId() != "ID_PROF_LIST" || index < 0)
        return;
    _profiles.SetActivePlayer(unsigned(index));
    SetResult(1);
}

void CProfileDialog::OnKeyDown(int virtual_key)
{
    // In add mode every key goes to the name entry, so Escape there does not reach the panel.
    if (_add_mode) {
        _name_entry.OnKeyDown(virtual_key);
        return;
    }
    CBaseDialog::OnKeyDown(virtual_key);
    // Escape leaves as Back only when a player is selected, matching the disabled Back button.
    if (virtual_key == VK_ESCAPE && _profiles.IsPlayerSelected())
        SetResult(3);
}
