// The game object's side of an episode: its goals, its mission counters and
// the stopwatch of its playing time. The end of the episode is scored by the
// episode end (episode_end.h).
#include "gameplay/c3d_game.h"
#include "gameplay/level_descr.h"

void c3DGame::StartEpisode(const CEpisodeDescr& episode)
{
    ClearStatistics();
    // A goal below 0 is none at all.
    _standing_goal = episode.standing < 0 ? 0 : episode.standing;
    _casualty_goal = episode.casualty < 0 ? 0 : episode.casualty;
    _accuracy_goal = episode.accuracy < 0 ? 0 : episode.accuracy;
    _parts.mission_watch->Start();
}

void c3DGame::ClearStatistics()
{
    for (int counter : {GameStateDesc::TOTAL_UNITS, GameStateDesc::KILLED_UNITS, GameStateDesc::BULLETS_SHOT,
                        GameStateDesc::BULLETS_HIT})
        _counters[counter] = 0;
}
