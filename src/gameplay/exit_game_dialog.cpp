// The exit confirmation; see exit_game_dialog.h.
#include "gameplay/exit_game_dialog.h"

#include "gui/menu_label.h"
#include "profiles/user_profiles.h"

namespace {

// Returns null when the loaded layout has no "ID_QUESTION" control, so Load and OnShow skip the
// caption work instead of asking for a control that is not there.
CMenuLabel* Question(CBaseDialog& dialog)
{
    constexpr const char* kQuestion = "ID_QUESTION";
    return dialog.HasControl(kQuestion) ? dialog.GetControlAs<CMenuLabel>(kQuestion) : nullptr;
}

} // namespace

CExitGameDialog::CExitGameDialog(const PROFILES::CProfiles* profiles) : _profiles(profiles ? *profiles : g_profiles)
{
}

bool CExitGameDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    const CMenuLabel* question = Question(*this);
    // Keeps the caption as loaded so that OnShow can put it back after a showing that used
    // kUntilQuitCaption; it stays empty when there is no question control.
    _kept_caption = question ? question->GetCaption() : "";
    return loaded;
}

void CExitGameDialog::OnShow()
{
    CBaseDialog::OnShow();
    CMenuLabel* question = Question(*this);
    if (!question)
        return;
    // The choice is made again at each showing, because whether the profiles stay in memory only
    // can differ from one showing to the next.
    const std::string caption = _profiles.IsKeptInMemory() ? kUntilQuitCaption : _kept_caption;
    if (question->GetCaption() != caption)
        question->SetCaption(caption);
}

void CExitGameDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_YES")
        SetResult(1);
    else if (id == "ID_NO")
        SetResult(2);
}
