// The pilots panel: the list of players (drawn by the panel itself), OK to
// make the selected one active (result 1), Back (result 3), New pilot to open
// the name entry in place of the list, Delete to remove the selected player
// at once, without asking (one press, one player: the rest of a double click,
// Enter held, or any press on Delete within a desktop's double-click time,
// presses nothing on the player the list selects after it).
// With no player at all the panel opens on the name entry. A typed name that
// a player already has selects that player instead of adding another; a new
// one that cannot be stored keeps the entry open with the reason under it.
//
// Loaded from the //Dialogs element: its children ProfileDialog and
// AddUserDialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/add_user_dialog.h"
#include "gui/base_dialog.h"

namespace PROFILES {
class CUserProfiles;
}

class CProfileDialog : public CBaseDialog {
public:
    // A press on Delete this soon after a click on it (by the game's clock)
    // is the rest of the same gesture and presses nothing: the time a desktop
    // gives a double click, longer than the game's own, counted anew from
    // every press it turns away, so the third click of a quick run is turned
    // away too. Nothing brings a deleted pilot back.
    static constexpr uint32_t kDeleteAgainMs = 500;

    explicit CProfileDialog(PROFILES::CUserProfiles& profiles) : _profiles(profiles) {}

    bool Load(const CXMLNode& node) override;
    void ClearControls() override;
    void OnShow() override;
    void OnPress(CBaseControl* control) override;
    void OnClick(CBaseControl* control) override;
    void OnSelChange(CBaseControl* /*control*/, int /*index*/) override {}
    void OnDrawText(CBaseControl* control, int index, int x, int y, const std::string& alias) override;
    void OnDoubleClick(CBaseControl* control, int index) override;
    void OnKeyDown(int virtual_key) override;

    void Update();
    void RefreshList();
    // True once after a pilot was deleted. The deletion is in the store at
    // once and moves the active pilot's index, so the owner stores the active
    // pilot again whichever way the panel is left.
    bool TakePlayersDeleted() { return std::exchange(_players_deleted, false); }
    bool IsAddMode() const { return _add_mode; }
    CAddUserDialog& GetNameEntry() { return _name_entry; }

private:
    PROFILES::CUserProfiles& _profiles;
    std::vector<std::string> _profiles_names;
    CAddUserDialog _name_entry;
    bool _add_mode = false;
    bool _players_deleted = false;
    // When Delete was last clicked, or a press on it last turned away (the
    // clock's milliseconds); none since OnShow.
    std::optional<uint32_t> _delete_gesture_at;
    // The press on Delete in progress was turned away: its click deletes nothing.
    bool _delete_press_turned_away = false;
};
