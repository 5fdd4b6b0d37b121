// The statistics dialog; see statistics_dialog.h.
#include "gameplay/statistics_dialog.h"

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "gui/language_keeper.h"
#include "gui/menu_label.h"
#include "profiles/user_profiles.h"

namespace {

// Pairs each label id with the name of a counter that SetStatistics starts: the three bonuses and
// the total score.
constexpr CBaseStatisticsDialog::CountedLabel kCountedLabels[] = {
    {"ID_AWARD_STANDING", "standing_bonus"},
    {"ID_AWARD_CASUALTY", "casualty_bonus"},
    {"ID_AWARD_ACCURACY", "accuracy_bonus"},
    {"ID_SCORE_TOTAL_NUM", "total_score"},
};

} // namespace

// Without profiles given, the global ones are used. Only a reference is held, so the profiles must
// outlive the dialog.
CStatisticsDialog::CStatisticsDialog(PROFILES::CUserProfiles* profiles) : _profiles(profiles ? *profiles : g_profiles)
{
}

bool CStatisticsDialog::Load(const CXMLNode& node)
{
    const bool loaded = CBaseDialog::Load(node);
    // The labels are linked after the base load, whether it succeeded or not, and the base result
    // is returned unchanged.
    SetCountedLabels(*this, kCountedLabels);
    return loaded;
}

CStatisticsDialog::Best CStatisticsDialog::QueryBest(int episode, ChampionQuery champion, ValueQuery value,
                                                     const char* check)
{
    Best best;
    int champion_id = -1;
    // Both queries go through member pointers. When the episode has no champion, the result stays
    // at 0 and an empty name.
    if (!(_profiles.*champion)(episode, champion_id))
        return best;
    best.player = _profiles.GetPlayerNameByID(champion_id);
    // A failed value query is logged with the check text. The value falls back to 0, but the
    // champion's name is kept.
    if (!LogVerifyCheck((_profiles.*value)(champion_id, episode, best.value), check, __FILE__, __LINE__))
        best.value = 0;
    return best;
}

void CStatisticsDialog::SetStatistics(const EndMissionStats& stats, int episode)
{
    _stats = stats;
    // Result 0 keeps the dialog open; OnClick sets 1 for ID_OK.
    SetResult(0);
    using Profiles = PROFILES::CUserProfiles;
    _best_casualty = QueryBest(episode, &Profiles::GetEpisodeCasualtyChampion, &Profiles::GetEpisodeCasualtyByID,
                               "g_profiles.GetEpisodeCasualtyByID( champion_id, episode_index, _best_casualty )");
    _best_accuracy = QueryBest(episode, &Profiles::GetEpisodeAccuracyChampion, &Profiles::GetEpisodeAccuracyByID,
                               "g_profiles.GetEpisodeAccuracyByID( champion_id, episode_index, _best_accuracy )");
    _best_standing = QueryBest(episode, &Profiles::GetEpisodeStandingChampion, &Profiles::GetEpisodeStandingByID,
                               "g_profiles.GetEpisodeStandingByID( champion_id, episode_index, _best_standing )");
    _accuracy = WholePercent(stats.bullets_hit, stats.bullets_shot);
    _casualty = WholePercent(stats.killed_units, stats.total_units);
    _standing = stats.seconds;

    // Each star is shown only when its goal was reached. A layout without that star's id is left
    // alone.
    const std::pair<const char*, bool> stars[] = {{"ID_STAR_STANDING", stats.standing_reached != 0},
                                                  {"ID_STAR_ACCURACY", stats.accuracy_reached != 0},
                                                  {"ID_STAR_CASUALTY", stats.casualty_reached != 0}};
    for (const auto& [id, reached] : stars)
        if (HasControl(id))
            GetControl(id)->SetVisible(reached);

    CenterMouse();
    if (g_EngineCore && g_EngineCore->GetMouse())
        g_EngineCore->GetMouse()->Reset();

    // Each counter runs from 0 up to its value; DrawCounted draws the counters for the labels
    // linked in Load.
    Counter("accuracy_bonus").Set(0, stats.accuracy_bonus);
    Counter("casualty_bonus").Set(0, stats.casualty_bonus);
    Counter("standing_bonus").Set(0, stats.standing_bonus);
    Counter("total_score").Set(0, stats.total);

    // Times as minutes and seconds within the hour.
    auto minutes = [](int seconds) { return (seconds % 3600) / 60; };
    // For 3725 seconds, minutes gives (3725 % 3600) / 60 = 2 and secs gives 5, so the label shows
    // 2 and 5. Whole hours are dropped.
    auto secs = [](int seconds) { return seconds % 60; };
    PrintIntoLabel(*this, "ID_SCORE_NUM", stats.score);
    PrintIntoLabel(*this, "ID_STAND_ACCURACY", stats.accuracy_goal);
    PrintIntoLabel(*this, "ID_ACCURACY", _accuracy);
    PrintIntoLabel(*this, "ID_BEST_ACCURACY", _best_accuracy.value);
    PrintNameIntoLabel(*this, "ID_BEST_ACCURACY_PLAYER", _best_accuracy.player);
    PrintIntoLabel(*this, "ID_STAND_CASUALTY", stats.casualty_goal);
    PrintIntoLabel(*this, "ID_CASUALTY", _casualty);
    PrintIntoLabel(*this, "ID_BEST_CASUALTY", _best_casualty.value);
    PrintNameIntoLabel(*this, "ID_BEST_CASUALTY_PLAYER", _best_casualty.player);
    // Each time row shows the goal, this mission's time and the best time, in that order.
    PrintIntoLabel(*this, "ID_STAND_STANDING", minutes(stats.standing_goal), secs(stats.standing_goal));
    PrintIntoLabel(*this, "ID_STANDING", minutes(_standing), secs(_standing));
    PrintIntoLabel(*this, "ID_BEST_STANDING", minutes(_best_standing.value), secs(_best_standing.value));
    PrintNameIntoLabel(*this, "ID_BEST_STANDING_PLAYER", _best_standing.player);
}

void CStatisticsDialog::OnDrawText(CBaseControl* control, int, int x, int y, const std::string& alias)
{
    // Every text goes through DrawCounted by its alias; the index is ignored.
    DrawCounted(*control, x, y, alias);
}

void CStatisticsDialog::OnClick(CBaseControl* control)
{
    // Any other control's click leaves the dialog open.
    if (control->GetId() == "ID_OK")
        SetResult(1);
}

void CStatisticsDialog::Update()
{
    // The dialog is drawn each frame before the input is read.
    Render(false);
    int key = 0;
    // A button held down counts, not only a fresh click. Without an engine core or a device, that
    // input reads false.
    const bool mouse = g_EngineCore && g_EngineCore->GetMouse() && g_EngineCore->GetMouse()->IsAnyButtonDown();
    const bool keyboard =
        g_EngineCore && g_EngineCore->GetKeyboard() && g_EngineCore->GetKeyboard()->GetPressedKey(&key);
    if (mouse || keyboard)
        ShowAll();
}
