// The confirmation inside the pause dialog: "ID_YES" leaves the game
// (result 1), "ID_NO" goes back to it (result 2). A game left is kept as the
// pilot's suspended game; while the profiles live in memory only it is kept
// until the game ends, and the question "ID_QUESTION" says so in a text of
// its own (kUntilQuitCaption) in place of the one the dialog loads.
#pragma once

#include <string>

#include "gui/base_dialog.h"

namespace PROFILES {
class CProfiles;
}

class CExitGameDialog final : public CBaseDialog {
public:
    static constexpr const char* kUntilQuitCaption = "ExitGameQuestionUntilQuit";

    // The profiles that keep the game left; default: the program's own.
    explicit CExitGameDialog(const PROFILES::CProfiles* profiles = nullptr);

    bool Load(const CXMLNode& node) override;
    // Chooses the question's text for where the game will be kept.
    void OnShow() override;
    void OnClick(CBaseControl* control) override;

private:
    const PROFILES::CProfiles& _profiles;
    std::string _kept_caption;
};
