// The hints dialog: pages of hints in the page control "ID_PAGES", leafed
// with "ID_FORWARD" and "ID_BACKWARD" (each enabled only where there is a
// page to go to) or by the page control's own tabs, the check box
// "ID_DONT_SHOW" that stores whether hints open at the start of a game, and
// "ID_BACK" that closes it (result 3; the game then goes on at once). The
// page shown stays where the player left it.
#pragma once

#include "gui/base_dialog.h"

class CGameStateKeeper;
class CMenuPageControl;

class CHintsDialog final : public CBaseDialog {
public:
    explicit CHintsDialog(CGameStateKeeper* settings = nullptr);

    bool Load(const CXMLNode& node) override;
    void OnShow() override;
    void OnClick(CBaseControl* control) override;
    // A tab leafs without telling the dialog: the arrows follow the page
    // shown before every frame.
    void Render(bool no_input) override;

    CMenuPageControl* GetPages() const { return _pages; }

private:
    void UpdateArrows();

    CGameStateKeeper& _settings;
    CMenuPageControl* _pages = nullptr;
};
