// The main panel.
#include "app/main_dialog.h"

#include "app/label_print.h"
#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "gui/menu_progress_bar.h"
#include "profiles/user_profiles.h"

namespace {

// A channel level of 0..32768 as a percentage.
int LevelPercent(int level)
{
    return int(double(level) / 32768.0 * 100.0);
}

} // namespace

void CMainDialog::Activate(const std::string& music_alias)
{
    CBaseDialog::OnShow();
    _music_alias = music_alias;
    if (g_EngineCore) {
        g_EngineCore->GetMouse()->Reset();
        g_EngineCore->GetMouse()->SetPosition(g_EngineCore->GetScreenWidth() / 2,
                                              g_EngineCore->GetScreenHeight() / 2, 0);
    }
    if (auto* user = GetControlAs<CMenuLabel>("ID_SELECTED_USER"))
        user->PrintName(_profiles.GetPlayerName(_profiles.GetActivePlayer()));
    _menu_result = kNone;
    SetResult(0);
}

void CMainDialog::Update()
{
    Render(false);
    ISoundKeeper* sounds = g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr;
    int left = 0;
    int right = 0;
    if (!sounds || !sounds->GetMusicLevel(_music_alias, &left, &right))
        return;
    const std::pair<const char*, int> meters[] = {{"ID_MUSIC_LEVEL_LEFT", LevelPercent(left)},
                                                  {"ID_MUSIC_LEVEL_RIGHT", LevelPercent(right)},
                                                  {"ID_MUSIC_LEVEL_CENTER", LevelPercent((left + right) / 2)}};
    for (const auto& [id, percent] : meters) {
        if (HasControl(id)) {
            if (auto* bar = GetControlAs<CMenuProgressBar>(id))
                bar->setPos(percent);
        }
    }
}

void CMainDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_START")
        _menu_result = RESULT_START;
    else if (id == "ID_OPTIONS")
        _menu_result = RESULT_OPTIONS;
    else if (id == "ID_EXIT")
        _menu_result = RESULT_EXIT;
    else if (id == "ID_SELECT_PROFILE")
        _menu_result = RESULT_PROFILES;
    else if (id == "ID_LOGO")
        _menu_result = RESULT_LOGO;
}
