// The last page of a won game: the ships left and the gun's power level earn
// 5000 points each, added to the score when the page opens and counted up
// on it; "ID_OK" ends the game (result 2).
#pragma once

#include "gameplay/base_statistics_dialog.h"
#include "gui/base_dialog.h"

class c3DGame;

class CFinalStatisticsDialog final : public CBaseDialog, public CBaseStatisticsDialog {
public:
    static constexpr int kBonusPerLife = 5000;
    static constexpr int kBonusPerPowerLevel = 5000;

    explicit CFinalStatisticsDialog(c3DGame* game = nullptr);

    bool Load(const CXMLNode& node) override;
    void OnShow() override;
    void OnClick(CBaseControl* control) override;
    void OnDrawText(CBaseControl* control, int index, int x, int y, const std::string& alias) override;

    int GetScoreBefore() const { return _score_before; }
    int GetScoreAfter() const { return _score_after; }

private:

    c3DGame& _game;
    int _lives = 0;
    int _lives_bonus = 0;
    int _score_before = 0;
    int _score_after = 0;
    int _power_level = 0;
    int _powerup_bonus = 0;
};
