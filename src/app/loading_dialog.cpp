// The episode loading screen's dialog.
#include "app/loading_dialog.h"

#include <string>

#include "app/episode_marks.h"
#include "gui/menu_label.h"
#include "gui/menu_page_control.h"
#include "gui/menu_progress_bar.h"

bool CLoadingDialog::Load(const CXMLNode& node)
{
    // The base load runs first so the lookups below can find the controls; its result is returned
    // even when they are missing.
    const bool loaded = CBaseDialog::Load(node);
    _loading = GetControlAs<CMenuLabel>("ID_LOADING");
    _waiting = GetControlAs<CMenuLabel>("ID_WAITING");
    _progress = GetControlAs<CMenuProgressBar>("ID_LOAD_PROGRESS");
    _prompt_shown = false;
    // The description places the mark on the first mission's picture.
    if (HasControl("ID_MISSION_MARK") && HasControl("ID_MISSION_0")) {
        const CBaseControl* mark = GetControl("ID_MISSION_MARK");
        const CBaseControl* first = GetControl("ID_MISSION_0");
        // A mark at 110, 50 over a first picture at 100, 40 stores the offset 10, 10.
        _mark_offset = CVector(mark->GetX() - first->GetX(), mark->GetY() - first->GetY());
    }
    return loaded;
}

void CLoadingDialog::Setup(int episode, int max, int pos)
{
    CBaseDialog::OnShow();
    if (auto* pages = GetControlAs<CMenuPageControl>("ID_MIS_PAGES"))
        pages->SetActivePage(episode);
    if (_waiting)
        _waiting->SetVisible(false);
    if (_loading)
        _loading->SetVisible(true);
    if (_progress) {
        _progress->setMax(max);
        _progress->setPos(pos);
    }
    // Counts ID_MISSION_0, 1, ... up to the first missing number; the loaded episode stays enabled
    // even if the profile has not opened it.
    int missions = 0;
    for (;; ++missions) {
        const std::string id = "ID_MISSION_" + std::to_string(missions);
        if (!HasControl(id))
            break;
        GetControl(id)->SetEnabled(missions == episode || IsEpisodeOpen(_profiles, missions));
    }
    // The count found bounds the stars shown and the mark.
    ShowEpisodeStars(*this, _profiles, missions);
    MarkMission(episode, missions);
    _prompt_shown = false;
}

void CLoadingDialog::MarkMission(int episode, int missions)
{
    if (!HasControl("ID_MISSION_MARK"))
        return;
    CBaseControl* mark = GetControl("ID_MISSION_MARK");
    // An episode outside the pictures found, such as 3 when only 0 to 2 exist, hides the mark.
    if (episode < 0 || episode >= missions) {
        mark->SetVisible(false);
        return;
    }
    const CBaseControl* picture = GetControl("ID_MISSION_" + std::to_string(episode));
    mark->SetPosition(picture->GetX() + _mark_offset.x, picture->GetY() + _mark_offset.y);
    mark->SetVisible(true);
}

void CLoadingDialog::ShowPrompt()
{
    if (_waiting) {
        _waiting->SetVisible(false);
        _prompt.Init(_waiting->GetX(), _waiting->GetY(), _waiting->GetCaption(), -1.0f, 3.0f, 0.05f);
    }
    if (_loading)
        _loading->SetVisible(false);
    // Without a waiting label no prompt is made, and Step goes on moving the bar.
    _prompt_shown = _waiting != nullptr;
}

void CLoadingDialog::Step()
{
    Render(false);
    // Once the prompt shows, it is drawn instead of the bar moving; before that, each frame sets
    // the bar to its target plus one.
    if (_prompt_shown)
        _prompt.Draw();
    else if (_progress)
        _progress->setPos(_progress->getTarget() + 1);
}
