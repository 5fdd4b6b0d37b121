// The heads-up display: the game dialog's own controls (panel frames and
// pictures from Dialogs.xml, "//Dialogs/GameDialog"), the indicators of
// GameScreenPanel.xml and its information pager. The image control
// "ID_LIVES_SUBSTRATE" is shown only while the score blinks after an extra
// life, blinking with it.
//
// Settings\GameScreenPanel.xml:
//   <GameScreenPanel>
//     <Params left_bound="0" right_bound="650"/>     playfield bounds
//     <Indicators> <Indicator src_id="...">...</Indicator>... </Indicators>
//     <Pager> <Page ...>...</Page>... </Pager>
//   </GameScreenPanel>
// (indicators: game_state_indicator.h; pages: info_pager.h)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gameplay/game_state_indicator.h"
#include "gameplay/info_pager.h"
#include "gui/base_dialog.h"

class CGamePanels final : public CBaseDialog {
public:
    static constexpr const char* kPanelFile = "Settings\\GameScreenPanel.xml";
    static constexpr const char* kLivesSubstrate = "ID_LIVES_SUBSTRATE";

    explicit CGamePanels(IHudGame& game, std::string panel_file = kPanelFile);
    ~CGamePanels() override;

    // The dialog's controls, then the indicators and the pager.
    bool Load(const CXMLNode& node) override;
    void LoadIndicators();
    void ClearControls() override;
    void Render();
    bool RequestPage(int page, bool forced);

    const std::vector<std::shared_ptr<CGameStateIndicator>>& GetIndicators() const { return _indicators; }
    CInfoPager* GetPager() { return _pager.get(); }

private:
    IHudGame& _game;
    std::string _panel_file;
    std::vector<std::shared_ptr<CGameStateIndicator>> _indicators;
    std::shared_ptr<CInfoPager> _pager;
    CBaseControl* _lives_substrate = nullptr;
};
