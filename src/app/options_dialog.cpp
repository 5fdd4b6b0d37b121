// The options panel.
#include "app/options_dialog.h"

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/sound_keeper.h"
#include "gui/language_keeper.h"
#include "gui/menu_check_box.h"
#include "gui/menu_track_bar.h"
#include "platform/virtual_keys.h"
#include "profiles/difficulty_list.h"

namespace {

CMenuTrackBar* OptionalBar(CBaseDialog& dialog, const char* id)
{
    return dialog.HasControl(id) ? dialog.GetControlAs<CMenuTrackBar>(id) : nullptr;
}

} // namespace

bool COptionsDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    LoadControls();
    return loaded;
}

void COptionsDialog::OnShow()
{
    CBaseDialog::OnShow();
    LoadControls();
}

void COptionsDialog::OnValueChanged(CBaseControl* /*control*/)
{
    ApplyControls();
}

void COptionsDialog::LoadControls()
{
    if (!_settings_keeper.LoadGameSettings(_settings))
        return;
    // Filling the controls raises value changes that must apply nothing.
    _loaded = false;
    // The language slider starts at the language in effect, which a change
    // left by Escape may have set apart from the stored one.
    CLanguageKeeper* languages = GetLanguageKeeper();
    const int in_effect = languages && languages->GetSelectedLanguage() >= 0 ? languages->GetSelectedLanguage()
                                                                            : _settings.language;
    _applied_language = in_effect;
    if (auto* bar = GetControlAs<CMenuTrackBar>("ID_SOUND"))
        bar->SetValue(_settings.snd_vol);
    if (auto* bar = GetControlAs<CMenuTrackBar>("ID_MUSIC"))
        bar->SetValue(_settings.mus_vol);
    if (auto* bar = GetControlAs<CMenuTrackBar>("ID_GAMMA")) {
        bar->SetMax(10);
        bar->SetValue(_settings.gamma);
    }
    if (CMenuTrackBar* bar = OptionalBar(*this, "ID_DIFF")) {
        bar->ClearCaptions();
        for (unsigned i = 0; i < _difficulties.GetCount(); ++i)
            bar->AddCaption(_difficulties.GetDifficulty(i).name);
        bar->SetMax(int(_difficulties.GetCount()) - 1);
        bar->SetValue(_settings.difficulty);
    }
    if (CMenuTrackBar* bar = OptionalBar(*this, "ID_CONTROLLER")) {
        bar->SetMax(1);
        bar->SetValue(_settings.controller);
    }
    if (CMenuTrackBar* bar = OptionalBar(*this, "ID_LANG")) {
        bar->ClearCaptions();
        const unsigned count = languages ? languages->GetLanguageCount() : 0;
        for (unsigned i = 0; i < count; ++i)
            bar->AddCaption(languages->GetLanguageName(i));
        bar->SetMax(int(count) - 1);
        bar->SetValue(in_effect);
    }
    if (auto* box = GetControlAs<CMenuCheckBox>("ID_WINDOWED"))
        box->SetChecked(_settings.windowed);
    if (g_EngineCore)
        _seen_fullscreen = g_EngineCore->IsFullscreen();
    _loaded = true;
    ApplyControls();
}

void COptionsDialog::ApplyControls()
{
    if (!_loaded)
        return;
    auto* sound = GetControlAs<CMenuTrackBar>("ID_SOUND");
    auto* music = GetControlAs<CMenuTrackBar>("ID_MUSIC");
    auto* gamma = GetControlAs<CMenuTrackBar>("ID_GAMMA");
    if (sound)
        _settings.snd_vol = sound->GetValue();
    if (music)
        _settings.mus_vol = music->GetValue();
    if (gamma)
        _settings.gamma = gamma->GetValue();
    if (g_EngineCore) {
        if (ISoundKeeper* sounds = g_EngineCore->GetSoundKeeper())
            sounds->SetVolumes(_settings.mus_vol, _settings.snd_vol);
        g_EngineCore->SetGamma(_settings.gamma);
    }
    if (CMenuTrackBar* bar = OptionalBar(*this, "ID_LANG")) {
        // Selecting a language reloads its fonts: only when it changes.
        if (bar->GetValue() != _applied_language) {
            _settings.language = bar->GetValue();
            if (CLanguageKeeper* languages = GetLanguageKeeper())
                languages->SelectLanguage(unsigned(_settings.language));
            if (g_EngineCore)
                g_EngineCore->InvalidateStaticTexts();
            _applied_language = _settings.language;
        }
    }
}

void COptionsDialog::Render(bool no_input)
{
    CBaseDialog::Render(no_input);
    if (!g_EngineCore)
        return;
    // The mode may change under the panel (Alt+Enter): the box follows it.
    const bool fullscreen = g_EngineCore->IsFullscreen();
    if (fullscreen == _seen_fullscreen)
        return;
    _seen_fullscreen = fullscreen;
    if (auto* box = GetControlAs<CMenuCheckBox>("ID_WINDOWED"); box && box->IsChecked() == fullscreen)
        box->SetChecked(!fullscreen);
}

void COptionsDialog::OnClick(CBaseControl* control)
{
    if (control->GetId() == "ID_BACK") {
        SaveControls();
        SetResult(3);
    }
}

void COptionsDialog::OnKeyDown(int virtual_key)
{
    CBaseDialog::OnKeyDown(virtual_key);
    if (virtual_key == VK_ESCAPE)
        SetResult(3);
}

void COptionsDialog::SaveControls()
{
    if (!_loaded)
        return;
    if (auto* bar = GetControlAs<CMenuTrackBar>("ID_SOUND"))
        _settings.snd_vol = bar->GetValue();
    if (auto* bar = GetControlAs<CMenuTrackBar>("ID_MUSIC"))
        _settings.mus_vol = bar->GetValue();
    if (auto* bar = GetControlAs<CMenuTrackBar>("ID_GAMMA"))
        _settings.gamma = bar->GetValue();
    // A slider the panel lacks leaves its setting as stored.
    if (CMenuTrackBar* bar = OptionalBar(*this, "ID_DIFF"))
        _settings.difficulty = bar->GetValue();
    if (CMenuTrackBar* bar = OptionalBar(*this, "ID_CONTROLLER"))
        _settings.controller = bar->GetValue();
    if (CMenuTrackBar* bar = OptionalBar(*this, "ID_LANG"))
        _settings.language = bar->GetValue();
    if (auto* box = GetControlAs<CMenuCheckBox>("ID_WINDOWED"))
        _settings.windowed = box->IsChecked();

    // The switch goes first so that a refused one is not stored as the mode.
    if (g_EngineCore && _settings.windowed != !g_EngineCore->IsFullscreen()) {
        if (!g_EngineCore->ToggleFullscreen())
            GetLog().Print(LOG_ERROR, "Error: failed to toggle windowed/fullscreen!");
        _settings.windowed = !g_EngineCore->IsFullscreen();
    }
    _settings_keeper.SaveGameSettings(_settings);
}
