// The notice of failed saves.
#include "app/save_notice_dialog.h"

#include "gui/menu_label.h"
#include "platform/virtual_keys.h"

namespace {

void SetLabelCaption(CBaseDialog& dialog, const char* id, const char* alias)
{
    if (auto* label = dialog.HasControl(id) ? dialog.GetControlAs<CMenuLabel>(id) : nullptr)
        label->SetCaption(alias);
}

} // namespace

const char* SaveFaultLabel(SaveFault fault)
{
    switch (fault) {
    case SaveFault::ReadOnly:
        return "SaveReasonReadOnly";
    case SaveFault::DiskFull:
        return "SaveReasonDiskFull";
    case SaveFault::Locked:
        return "SaveReasonLocked";
    case SaveFault::Other:
        break;
    }
    return "SaveReasonOther";
}

void CSaveNoticeDialog::Activate(const std::vector<SaveFailure>& progress, const std::vector<SaveFailure>& settings)
{
    CBaseDialog::OnShow();
    const char* what = progress.empty() ? "SaveNoticeSettings" : settings.empty() ? "SaveNoticeProgress"
                                                                                  : "SaveNoticeBoth";
    SetLabelCaption(*this, "ID_NOTICE_WHAT", what);
    // The first failure names the cause; those after it mostly follow from it.
    const SaveFailure& first = progress.empty() ? settings.front() : progress.front();
    SetLabelCaption(*this, "ID_NOTICE_WHY", SaveFaultLabel(first.fault));
}

void CSaveNoticeDialog::OnClick(CBaseControl* control)
{
    if (control->GetId() == "ID_OK")
        SetResult(1);
}

void CSaveNoticeDialog::OnKeyDown(int virtual_key)
{
    CBaseDialog::OnKeyDown(virtual_key);
    if (virtual_key == VK_ESCAPE || virtual_key == VK_RETURN)
        SetResult(1);
}
