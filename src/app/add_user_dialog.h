// The name entry of the profile panel: an edit field for the new pilot's
// name, OK to take it (result 1 with a name that passes the name rule), Back
// or Escape to cancel (result 3). When the pilot could not be stored the
// entry stays open and says so, and why, under the field.
#pragma once

#include <string>

#include "gui/base_dialog.h"
#include "profiles/save_failures.h"

class CAddUserDialog : public CBaseDialog {
public:
    // Opens the entry; hide_back removes the way back (no player exists yet).
    void Activate(bool hide_back);
    // One frame; Enter in the field takes the name.
    void Update();
    void OnClick(CBaseControl* control) override;
    void OnKeyDown(int virtual_key) override;
    const std::string& GetName() const { return _name; }
    // Shows that the name just taken was not stored, for the reason given;
    // the next Activate hides it again.
    void ShowNotSaved(SaveFault fault);

private:
    // The field's text as the name; true when it is acceptable. The field is
    // back in editing mode either way.
    bool TakeName();

    std::string _name;
};
