// The menu's notice that saves failed since the player last heard of it:
// what was not saved (progress, settings or both) and why, in the words of
// the labels. OK, Enter or Escape close it (result 1).
#pragma once

#include <vector>

#include "gui/base_dialog.h"
#include "profiles/save_failures.h"

// The label alias that says why a save failed.
const char* SaveFaultLabel(SaveFault fault);

class CSaveNoticeDialog : public CBaseDialog {
public:
    // Opens the notice for the failures of the profile database and of the
    // settings file (at least one of them not empty).
    void Activate(const std::vector<SaveFailure>& progress, const std::vector<SaveFailure>& settings);
    void OnClick(CBaseControl* control) override;
    void OnKeyDown(int virtual_key) override;
};
