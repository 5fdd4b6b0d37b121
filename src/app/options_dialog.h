// The options panel: sound, music and brightness sliders, optional sliders
// for difficulty, ship controller and language, and the windowed box. Values
// apply at once while the panel is open; Back saves them into the settings,
// Escape leaves without saving (what was applied stays until the program
// ends). A setting whose slider the panel lacks keeps its stored value. The
// language slider shows the language in effect, not the stored one.
#pragma once

#include "gui/base_dialog.h"
#include "profiles/game_state_keeper.h"

class CDifficultyList;

class COptionsDialog : public CBaseDialog {
public:
    COptionsDialog(CGameStateKeeper& settings, CDifficultyList& difficulties)
        : _settings_keeper(settings), _difficulties(difficulties)
    {
    }

    bool Load(const CXMLNode& node) override;
    void OnShow() override;
    void OnValueChanged(CBaseControl* control) override;
    void OnClick(CBaseControl* control) override;
    void OnKeyDown(int virtual_key) override;
    // Keeps the windowed box in step with the mode (Alt+Enter switches it).
    void Render(bool no_input) override;

    void LoadControls();
    void ApplyControls();
    void SaveControls();
    const GameSettings& GetWorkingCopy() const { return _settings; }

private:
    CGameStateKeeper& _settings_keeper;
    CDifficultyList& _difficulties;
    bool _loaded = false;
    GameSettings _settings;
    // The language the keeper holds, as far as this panel knows.
    int _applied_language = -1;
    // The window mode the box last showed.
    bool _seen_fullscreen = false;
};
