// The end of an episode (a mission): its statistics against the episode's
// goals, a star and a bonus for each goal reached (the bonus growing with the
// margin), the bonus added to the score, the results stored in the player's
// profile, the player's rank recomputed, and the statistics dialog opened.
// When the dialog closes, the next episode follows, or the game is won: the
// last episode is open only to a player whose rank is at least the second
// highest.
#pragma once

#include "gameplay/end_mission_stats.h"
#include "gameplay/game_rule_parts.h"

class c3DGame;
class CStatisticsDialog;
namespace PROFILES {
class CUserProfiles;
}

class CEpisodeEnd final : public IEpisodeEnd {
public:
    static constexpr int kStandingBonusPerSecond = 100;
    static constexpr int kPercentBonusFactor = 50;

    CEpisodeEnd(c3DGame& game, CStatisticsDialog& dialog, PROFILES::CUserProfiles* profiles = nullptr);

    void OnEpisodeFinished() override;
    void UpdatePlayerRank() override;
    void FinishEpisode() override;

    // The counters, goals, reached goals and bonuses of the episode so far.
    bool CollectEndMissionStatistics(EndMissionStats& out);
    // The three bonuses added to the score (times the difficulty's factor).
    void AddMissionBonus(const EndMissionStats& stats);
    // Time, accuracy, casualty and stars into the active player's profile,
    // which keeps each only when it is better than the stored one.
    void StoreEpisodeStatistics(const EndMissionStats& stats);

private:
    c3DGame& _game;
    CStatisticsDialog& _dialog;
    PROFILES::CUserProfiles& _profiles;
};
