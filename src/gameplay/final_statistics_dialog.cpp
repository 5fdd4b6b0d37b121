// The final statistics page; see final_statistics_dialog.h.
#include "gameplay/final_statistics_dialog.h"

#include "gameplay/c3d_game.h"
#include "platform/float_to_int.h"
#include "gui/language_keeper.h"
#include "gui/menu_label.h"

namespace {

// Binds each bonus label to the counter alias that counts its bonus up; OnShow sets these counters
// and OnDrawText draws them.
constexpr CBaseStatisticsDialog::CountedLabel kCountedLabels[] = {
    {"ID_POWERUP_BONUS", "powerup_bon_n"},
    {"ID_LIVES_BONUS", "lives_bon_n"},
};

} // namespace

CFinalStatisticsDialog::CFinalStatisticsDialog(c3DGame* game) : _game(game ? *game : *GetGame()) {}

bool CFinalStatisticsDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    SetCountedLabels(*this, kCountedLabels);
    return loaded;
}

// Opening the page is what pays the bonuses.
void CFinalStatisticsDialog::OnShow()
{
    CBaseDialog::OnShow();
    _lives = _game.GetLives();
    _power_level = _game.GetHero()->GetPrimaryCannonType().power;
    // Example: 3 ships left give 3 * 5000 = 15000 points, and power level 2 gives 10000.
    _lives_bonus = _lives * kBonusPerLife;
    _powerup_bonus = _power_level * kBonusPerPowerLevel;
    // The score is read before and after the two additions, so the page can print both; each call
    // of OnShow adds the bonuses again.
    _score_before = _game.GetScore();
    _game.AddScore(_lives_bonus);
    _game.AddScore(_powerup_bonus);
    _score_after = _game.GetScore();
    const float factor = _game.GetScoreFactor();
    // The counters get the bonus scaled by the game's score factor and truncated, e.g. 15000 at
    // factor 1.5 gives 22500, while the two printed totals are the raw scores.
    Counter("lives_bon_n").Set(0, platform::TruncateToInt(float(_lives_bonus) * factor));
    Counter("powerup_bon_n").Set(0, platform::TruncateToInt(float(_powerup_bonus) * factor));
    PrintIntoLabel(*this, "ID_SCORE_NUM", _score_before);
    PrintIntoLabel(*this, "ID_SCORE_TOTAL_NUM", _score_after);
    PrintIntoLabel(*this, "ID_LIVES_COUNT", _lives);
    PrintIntoLabel(*this, "ID_POWERUP", _power_level);
}

void CFinalStatisticsDialog::OnDrawText(CBaseControl* control, int, int x, int y, const std::string& alias)
{
    DrawCounted(*control, x, y, alias);
}

void CFinalStatisticsDialog::OnClick(CBaseControl* control)
{
    if (control->GetId() == "ID_OK")
        SetResult(2);
}
