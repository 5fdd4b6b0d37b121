// What a recorded play-through did, tick by tick: the hero's position and
// the score after every frame, then the final score, the kills and how the
// level ended. A trace is kept beside its input recording (Level_0.dat ->
// Level_0.trace) as text, one line a tick:
//   <tick> <hero x> <hero y> <score>
// and one closing line:
//   end <score> <kills> <exit code> <game state>
// Lines starting with '#' are comments. Positions are written in the
// shortest form that reads back to the same float, so a trace compares
// exactly. Replaying a recording and comparing the traces shows the first
// tick at which the game went another way.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "profiles/game_state_desc.h"

class c3DGame;
class CEpisodeDescr;
struct CLevelDescr;

class CReplayTrace {
public:
    struct Sample {
        unsigned tick = 0;
        float x = 0.0f;
        float y = 0.0f;
        int score = 0;
        bool operator==(const Sample&) const = default;
    };
    struct End {
        int score = 0;
        int kills = 0;
        int exit_code = 0;
        int state = 0;
        bool operator==(const End&) const = default;
    };

    std::vector<Sample> samples;
    End end;

    // The trace's file beside a level's recording (content path, '\' or '/').
    static std::string PathBeside(const std::string& recording);

    std::string Write() const;
    // Reads a written trace; a malformed line fails with its number in `error`.
    bool Read(const std::string& text, std::string& error);
    bool Save(const std::string& path) const;
    // Through the file opener; false (logged) if missing or malformed.
    bool Load(const std::string& path);

    // Empty when `actual` did what this trace did; otherwise names the first
    // tick at which the hero's position or the score differ, or the end that
    // differs.
    std::string FirstDifference(const CReplayTrace& actual) const;
};

// The game state a demonstration's level starts from: a fixed difficulty,
// lives, score and secondary ammunition, the level's primary gun power from
// the demo's `powerups` (CLevelLoader::GetDemoPowerups) when it has one.
GameStateDesc DemoStartState(const std::vector<PrimaryCannonType>& powerups, std::size_t level);

// Plays `level` as a demonstration from `start` through `game` (recorded if its
// recording is missing, replayed otherwise) until the game ends it or
// `frame_limit` frames ran, and traces it. `steer` runs before each frame
// with the frame's number (the recorder sets its input there). The demo
// ends at its length by the frame's own rule. The level is destroyed at the
// end, which saves a new recording.
// False if the level does not start.
bool PlayDemoLevel(c3DGame& game, CLevelDescr& level, const GameStateDesc& start, int frame_limit, const std::function<void(int)>& steer,
                   CReplayTrace& trace);

// The game state every recorded play-through of a level starts from: normal
// difficulty (1), 9 lives, score 0, 30 rounds for the first secondary gun,
// the primary gun at the level's max_powerup; the player's rank is 0.
GameStateDesc RecordedStartState(const CLevelDescr& level);

// Plays level `index` of `episode` from RecordedStartState under the normal
// rules with its input recorded (no recording yet) or replayed (from its
// demo_file) until the game ends it (exit code != 0), the episode ends (after
// its last level: the statistics or game-won state) or `frame_limit` frames
// ran, and traces it. The episode is started anew first (its goals, the
// mission's time), so every level plays the same alone or after others.
// `steer` and the saving of a new recording are as for PlayDemoLevel.
// False if there is no such level or it does not start.
bool PlayRecordedLevel(c3DGame& game, CEpisodeDescr& episode, std::size_t index, int frame_limit,
                       const std::function<void(int)>& steer, CReplayTrace& trace);
