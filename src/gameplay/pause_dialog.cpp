// The pause dialog; see pause_dialog.h.
#include "gameplay/pause_dialog.h"

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "engine/xml_file.h"
#include "gameplay/base_statistics_dialog.h"
#include "gui/menu_track_bar.h"
#include "profiles/game_state_keeper.h"

// A null keeper falls back to g_GameStateKeeper; profiles go on to the exit confirmation.
CPauseDialog::CPauseDialog(CGameStateKeeper* settings, const PROFILES::CProfiles* profiles)
    : _settings(settings ? *settings : g_GameStateKeeper), _exit(profiles)
{
}

bool CPauseDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    // Volumes are set once the controls exist. The exit confirmation loads from its own file, and
    // only the base load decides the result.
    RefreshVolumes();
    CXMLFile dialogs("Settings\\Dialogs.xml");
    _exit.Load(dialogs.SelectNode("//Dialogs/ExitGameDialog"));
    return loaded;
}

// The values set here reach OnValueChanged, which applies them; they are
// stored only once the refresh is over.
void CPauseDialog::RefreshVolumes()
{
    // While this runs _volumes_loaded is false, so OnValueChanged applies the bar values but does
    // not save them. If the settings cannot be read it stays false, and later moves are applied
    // but not stored.
    _volumes_loaded = false;
    GameSettings settings;
    if (!_settings.LoadGameSettings(settings))
        return;
    if (HasControl("ID_SOUND"))
        if (auto* sound = GetControlAs<CMenuTrackBar>("ID_SOUND"))
            sound->SetValue(settings.snd_vol);
    if (HasControl("ID_MUSIC"))
        if (auto* music = GetControlAs<CMenuTrackBar>("ID_MUSIC"))
            music->SetValue(settings.mus_vol);
    _volumes_loaded = true;
}

void CPauseDialog::OnShow()
{
    // Each show resets the result to 0, rereads the volumes and starts with the confirmation
    // closed.
    SetResult(0);
    CenterMouse();
    RefreshVolumes();
    _exit_open = false;
}

void CPauseDialog::OnValueChanged(CBaseControl*)
{
    GameSettings settings;
    if (!_settings.LoadGameSettings(settings))
        return;
    auto value = [this](const char* id) {
        // A missing bar counts as volume 0.
        auto* bar = HasControl(id) ? GetControlAs<CMenuTrackBar>(id) : nullptr;
        return bar ? bar->GetValue() : 0;
    };
    settings.snd_vol = value("ID_SOUND");
    settings.mus_vol = value("ID_MUSIC");
    if (g_EngineCore) {
        if (ISoundKeeper* sounds = g_EngineCore->GetSoundKeeper())
            sounds->SetVolumes(settings.mus_vol, settings.snd_vol);
        // Gamma is applied from the stored settings; this dialog does not change it.
        g_EngineCore->SetGamma(settings.gamma);
    }
    if (_volumes_loaded)
        _settings.SaveGameSettings(settings);
}

void CPauseDialog::OnClick(CBaseControl* control)
{
    const std::string id = control->GetId();
    if (id == "ID_MENU") {
        // ID_MENU sets no result here: it opens the confirmation, and from then on keys and frames
        // go to it.
        _exit.OnShow();
        _exit_open = true;
    } else if (id == "ID_GAME") {
        SetResult(2);
    } else if (id == "ID_SUSPEND") {
        SetResult(4);
    } else if (id == "ID_HELP") {
        SetResult(5);
    }
}

void CPauseDialog::OnKeyDown(int virtual_key)
{
    if (_exit_open)
        _exit.OnKeyDown(virtual_key);
    else
        CBaseDialog::OnKeyDown(virtual_key);
}

void CPauseDialog::Update()
{
    if (_exit_open) {
        _exit.Render(false);
        // The confirmation's result is copied into this dialog on every frame while it is open.
        SetResult(_exit.GetResult());
    } else {
        Render(false);
    }
}
