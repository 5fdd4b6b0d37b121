// The end-of-episode statistics: the score, the accuracy, the enemies
// destroyed and the mission time against the episode's goals and the best
// pilots' results, a star for each goal reached, and the bonuses and the
// total counting up. A click or a key shows every count at once; "ID_OK"
// closes it (result 1).
#pragma once

#include <string>

#include "gameplay/base_statistics_dialog.h"
#include "gameplay/end_mission_stats.h"
#include "gui/base_dialog.h"

namespace PROFILES {
class CUserProfiles;
}

class CStatisticsDialog final : public CBaseDialog, public CBaseStatisticsDialog {
public:
    explicit CStatisticsDialog(PROFILES::CUserProfiles* profiles = nullptr);

    bool Load(const CXMLNode& node) override;
    void OnClick(CBaseControl* control) override;
    void OnDrawText(CBaseControl* control, int index, int x, int y, const std::string& alias) override;
    // Opens the dialog with the statistics of the episode.
    void SetStatistics(const EndMissionStats& stats, int episode);
    // One frame; any mouse button or key shows every count.
    void Update();

    const EndMissionStats& GetStatistics() const { return _stats; }

private:
    // The best value of the episode's champion and the champion's name;
    // 0 and "" when there is none.
    struct Best {
        int value = 0;
        std::string player;
    };
    using ChampionQuery = bool (PROFILES::CUserProfiles::*)(int, int&);
    using ValueQuery = bool (PROFILES::CUserProfiles::*)(int, int, int&);
    Best QueryBest(int episode, ChampionQuery champion, ValueQuery value, const char* check);

    PROFILES::CUserProfiles& _profiles;
    EndMissionStats _stats;
    int _casualty = 0;
    Best _best_casualty;
    int _accuracy = 0;
    Best _best_accuracy;
    int _standing = 0;
    Best _best_standing;
};
