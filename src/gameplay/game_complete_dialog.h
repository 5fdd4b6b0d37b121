// The dialog of a won game: "ID_CONTINUE" goes on (result 1), "ID_EXIT"
// opens the final statistics page, whose "ID_OK" ends the game (result 2,
// passed on as this dialog's).
#pragma once

#include "gameplay/final_statistics_dialog.h"
#include "gui/base_dialog.h"

class CGameCompleteDialog final : public CBaseDialog {
public:
    explicit CGameCompleteDialog(c3DGame* game = nullptr) : _final(game) {}

    // The controls, and the final page from //Dialogs/FinalStatDialog of
    // Settings\Dialogs.xml.
    bool Load(const CXMLNode& node) override;
    void OnShow() override;
    void OnClick(CBaseControl* control) override;
    // One frame: the final page while it is open (its result becomes this
    // dialog's), otherwise this dialog.
    void Update();

    bool IsFinalPageOpen() const { return _final_open; }
    CFinalStatisticsDialog& GetFinalPage() { return _final; }

private:
    CFinalStatisticsDialog _final;
    bool _final_open = false;
};
