// The heads-up display; see game_panels.h.
#include "gameplay/game_panels.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"

CGamePanels::CGamePanels(IHudGame& game, std::string panel_file)
    : _game(game), _panel_file(std::move(panel_file))
{
}

CGamePanels::~CGamePanels() = default;

bool CGamePanels::Load(const CXMLNode& node)
{
    // The base dialog's controls load first so that GetControl can find the substrate among them.
    // The indicators and the pager are built even when that load fails, and Load still returns its
    // result.
    const bool loaded = CBaseDialog::Load(node);
    // Looked up once: a panel without the control logs it here and then
    // simply has nothing to show or hide.
    _lives_substrate = GetControl(kLivesSubstrate);
    LoadIndicators();
    _pager = std::make_shared<CInfoPager>(_game, _panel_file);
    return loaded;
}

void CGamePanels::LoadIndicators()
{
    // A second call without ClearControls would append another copy of every indicator, because
    // only ClearControls empties the list.
    LOG_ASSERT(_indicators.empty());
    CXMLFile file;
    // When the panel file cannot be loaded, the display has no indicators, but Load still makes
    // the pager from the same path.
    if (!file.TryLoad(_panel_file))
        return;
    const CXMLNodeList nodes = file.SelectNodes("//GameScreenPanel/Indicators/Indicator", content_limits::kMaxPanelItems);
    for (int i = 0; i < nodes.GetCount(); ++i) {
        auto indicator = std::make_shared<CGameStateIndicator>(_game);
        indicator->Load(nodes[i]);
        _indicators.push_back(std::move(indicator));
    }
}

void CGamePanels::ClearControls()
{
    CBaseDialog::ClearControls();
    // These are dropped together with the base controls, so Render never reaches a control that
    // the base dialog has cleared.
    _lives_substrate = nullptr;
    _indicators.clear();
    _pager.reset();
}

void CGamePanels::Render()
{
    CBaseDialog::Render(true);
    for (const auto& indicator : _indicators)
        indicator->Render();
    if (_lives_substrate)
        _lives_substrate->SetVisible(_game.IsScoreBlinking() && _game.IsScoreVisible());
    if (_pager)
        _pager->Render();
}

bool CGamePanels::RequestPage(int page, bool forced)
{
    if (!_pager)
        return false;
    // This rejects a negative page before the unsigned cast below turns it into a huge page
    // number.
    if (page < 0) {
        GetLog().Print(LOG_ERROR, "Error: Trying to switch to invalid pager page %d!", page);
        return false;
    }
    return _pager->RequestPage(unsigned(page), forced);
}
