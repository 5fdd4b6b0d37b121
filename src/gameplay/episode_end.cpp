// The end of an episode; see episode_end.h.
#include "gameplay/episode_end.h"

#include <cstdint>

#include "engine/log_file.h"
#include "engine/whole_numbers.h"
#include "gameplay/c3d_game.h"
#include "gameplay/statistics_dialog.h"
#include "profiles/user_profiles.h"

namespace {

// Bonus arithmetic is done wide and kept in the int range (ClampToInt), so
// no goal or count from a file can overflow it.
int32_t Scaled(int32_t value, float factor)
{
    return ClampToInt(int64_t(double(value) * double(factor)));
}

// The goal is reached when the value is at least the goal; the bonus grows
// with the square of the margin.
void ScorePercent(int percent, int goal, int32_t& reached, int32_t& bonus)
{
    reached = 0;
    bonus = 0;
    if (unsigned(percent) < unsigned(goal))
        return;
    reached = 1;
    const int64_t margin = int64_t(percent) - goal;
    bonus = ClampToInt(margin * margin * CEpisodeEnd::kPercentBonusFactor);
}

} // namespace

CEpisodeEnd::CEpisodeEnd(c3DGame& game, CStatisticsDialog& dialog, PROFILES::CUserProfiles* profiles)
    : _game(game), _dialog(dialog), _profiles(profiles ? *profiles : g_profiles)
{
}

bool CEpisodeEnd::CollectEndMissionStatistics(EndMissionStats& out)
{
    out = EndMissionStats{};
    out.total_units = _game.GetCounter(GameStateDesc::TOTAL_UNITS);
    out.killed_units = _game.GetCounter(GameStateDesc::KILLED_UNITS);
    out.spare_1 = _game.GetCounter(2);
    out.spare_2 = _game.GetCounter(3);
    out.bullets_shot = _game.GetCounter(GameStateDesc::BULLETS_SHOT);
    out.bullets_hit = _game.GetCounter(GameStateDesc::BULLETS_HIT);
    out.standing_goal = _game.GetStandingGoal();
    out.casualty_goal = _game.GetCasualtyGoal();
    out.accuracy_goal = _game.GetAccuracyGoal();
    out.score = _game.GetScore();
    out.seconds = int32_t(_game.GetMissionTime() / 1000);

    if (unsigned(out.seconds) <= unsigned(out.standing_goal)) {
        out.standing_reached = 1;
        out.standing_bonus = ClampToInt((int64_t(out.standing_goal) - out.seconds) * kStandingBonusPerSecond);
    }
    ScorePercent(WholePercent(out.bullets_hit, out.bullets_shot), out.accuracy_goal, out.accuracy_reached,
                 out.accuracy_bonus);
    ScorePercent(WholePercent(out.killed_units, out.total_units), out.casualty_goal, out.casualty_reached,
                 out.casualty_bonus);
    out.total = ClampToInt(int64_t(out.score) + out.casualty_bonus + out.accuracy_bonus + out.standing_bonus);
    return true;
}

void CEpisodeEnd::AddMissionBonus(const EndMissionStats& stats)
{
    _game.AddScore(ClampToInt(int64_t(stats.total) - _game.GetScore()));
}

void CEpisodeEnd::OnEpisodeFinished()
{
    EndMissionStats stats;
    LogVerifyCheck(CollectEndMissionStatistics(stats), "CollectEndMissionStatistics( stats )", __FILE__, __LINE__);
    AddMissionBonus(stats);
    // The dialog shows the bonuses as they were paid, and a total that is the
    // whole of the record times the factor.
    const float factor = _game.GetScoreFactor();
    stats.accuracy_bonus = Scaled(stats.accuracy_bonus, factor);
    stats.casualty_bonus = Scaled(stats.casualty_bonus, factor);
    stats.standing_bonus = Scaled(stats.standing_bonus, factor);
    stats.total = Scaled(stats.total, factor);
    StoreEpisodeStatistics(stats);
    UpdatePlayerRank();
    _dialog.SetStatistics(stats, _game.GetEpisode());
}

void CEpisodeEnd::StoreEpisodeStatistics(const EndMissionStats& stats)
{
    const unsigned player = _profiles.GetActivePlayer();
    const int episode = _game.GetEpisode();
    _profiles.UpdateEpisodeStanding(player, episode, stats.seconds);
    _profiles.UpdateEpisodeAccuracy(player, episode, WholePercent(stats.bullets_hit, stats.bullets_shot));
    _profiles.UpdateEpisodeCasualty(player, episode, WholePercent(stats.killed_units, stats.total_units));
    _profiles.UpdateEpisodeStars(player, episode,
                                 stats.accuracy_reached + stats.casualty_reached + stats.standing_reached);
}

void CEpisodeEnd::UpdatePlayerRank()
{
    const unsigned player = _profiles.GetActivePlayer();
    int stars = 0;
    if (!LogVerifyCheck(_profiles.GetPlayerStars(player, stars), "g_profiles.GetPlayerStars( active_player, total_stars )",
                        __FILE__, __LINE__))
        stars = 0;
    const float rank = _profiles.ComputeRank(_game.GetScore(), stars);
    if (_profiles.UpdatePlayerRank(player, rank))
        _game.SetPlayerRank(rank);
}

void CEpisodeEnd::FinishEpisode()
{
    const unsigned left = _game.GetEpisodesLeft();
    // Compared as signed numbers: a rank table of fewer than two ranks lets
    // every player on.
    const bool high_enough = float(int(_profiles.GetRankCount()) - 2) <= _game.GetPlayerRank();
    if (left > 1 || (left == 1 && high_enough))
        _game.SetExitCode(GAME_EXIT_LEVEL_DONE);
    else
        _game.ChangeGameState(gsGameWon);
}
