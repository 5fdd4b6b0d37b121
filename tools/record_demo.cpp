// Records the shipped input of the levels: runs each level of demo n, then
// every level of every episode in Levels/Episodes.xml, through the whole game
// as the program assembles it (armed hero, enemies, background, display,
// dialogs), and lets the game save its recording where shipped recordings are
// read. A demonstration is flown by a fixed script on the keyboard (a weaving
// flight, the fire key held in long bursts, the secondary gun now and then)
// under the demonstration's rules; an episode level is played through under
// the normal rules by a pilot that holds fire, keeps under the nearest enemy
// and sidesteps enemies coming close. Beside each recording goes its golden
// trace (Level_0.trace: the hero's position and the score every tick, the
// final score, kills and end state), which the replay tests compare against:
//   record_demo <data folder> [demo number] [episode [level]]
// (with an episode given, only that episode's levels are recorded, or only
// the one level given, so that several can be recorded side by side).
// One line a level tells its frames, score, kills and end. The engine runs
// on the recording render device; set SDL_AUDIODRIVER=dummy to keep it quiet
// and XDG_DATA_HOME to an empty folder, so no profile of the machine plays a
// part. Existing recordings and traces are replaced.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/headless_game_engine.h"
#include "app/startup_globals.h"
#include "engine/sound_keeper.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_hero.h"
#include "gameplay/game_hero_world.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/player_input.h"
#include "gameplay/replay_trace.h"
#include "gameplay/scripted_game.h"
#include "platform/clock.h"
#include "profiles/user_profiles.h"
#include "weapons/game_links.h"
#include "weapons/unit_coords.h"
#include "tool_main.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kLeftShift = 160;
constexpr int kLeftCtrl = 162;

// The flight: (frames, arrow keys) steps, repeated.
struct Leg {
    int frames;
    std::set<int> keys;
};
const Leg kFlight[] = {
    {40, {kUp}},          {50, {kRight}},        {30, {}},          {70, {kLeft}},     {25, {kUp, kLeft}},
    {60, {kRight}},       {20, {kDown}},         {45, {kLeft}},     {35, {}},          {55, {kRight, kUp}},
    {30, {kDown, kLeft}}, {40, {kLeft}},         {50, {kRight}},    {25, {kDown}},     {30, {}},
};

std::set<int> ArrowsAt(int frame)
{
    int total = 0;
    for (const Leg& leg : kFlight)
        total += leg.frames;
    int at = frame % total;
    for (const Leg& leg : kFlight) {
        if (at < leg.frames)
            return leg.keys;
        at -= leg.frames;
    }
    return {};
}

// The whole game as the program assembles it, steered by the scripted
// keyboard; new recordings go to `data`. Every play runs in a game of its
// own, as the replay tests replay each level in a new game.
using Run = CScriptedGame;

// Holds the fire key down, and now and then the secondary gun's key.
void PressFireKeys(Run& run, int frame, bool bursts)
{
    std::set<int>& held = run.devices->keyboard.held;
    if (!bursts || frame % 120 < 100)
        held.insert(kLeftCtrl);
    if (frame % 240 == 200) {
        held.insert(kLeftShift);
        run.game.OnKeyDown(kLeftShift);
    }
}

// The demonstration's flight: the weaving script, fire in bursts.
std::function<void(int)> DemoFlight(Run& run)
{
    return [&run](int frame) {
        run.devices->keyboard.held = ArrowsAt(frame);
        PressFireKeys(run, frame, true);
    };
}

// The play-through pilot, on the arrow keys: below the nearest enemy ahead
// of the hero, low on the playfield, weaving a little against aimed fire;
// an enemy coming close makes it turn aside and drop back instead.
std::function<void(int)> Pilot(Run& run)
{
    return [&run](int frame) {
        std::set<int>& held = run.devices->keyboard.held;
        held.clear();
        const auto* hero = dynamic_cast<const CGameHero*>(run.game.GetHero());
        if (!hero)
            return;
        const PlayfieldBounds& field = GetGameLinks().playfield;
        const float hero_x = hero->GetCenterX();
        const float hero_y = hero->GetCenterY();
        float aim_x = (field.left + field.right) / 2.0f;
        float aim_y = field.screen_height * 0.8f;
        std::vector<CUnitCoords> targets;
        if (IEnemyTargets* enemies = GetGameLinks().enemies)
            enemies->GetTargets(targets);
        float nearest = 1e9f;
        bool danger = false;
        for (const CUnitCoords& target : targets) {
            if (target._pos.y < 0.0f || target._pos.x < field.left || target._pos.x > field.right)
                continue;
            const float dx = target._pos.x - hero_x;
            const float dy = target._pos.y - hero_y;
            if (std::fabs(dx) < 90.0f && dy > -170.0f && dy < 70.0f) {
                // Too close: away from it, and back.
                aim_x = hero_x + (dx < 0.0f ? 180.0f : -180.0f);
                aim_y = hero_y + 80.0f;
                danger = true;
                break;
            }
            const float distance = std::fabs(dx) + 0.5f * std::fabs(dy);
            if (dy < 0.0f && distance < nearest) {
                nearest = distance;
                aim_x = target._pos.x;
            }
        }
        if (!danger)
            aim_x += (frame / 25) % 2 == 0 ? 22.0f : -22.0f;
        aim_x = std::clamp(aim_x, field.left + 40.0f, field.right - 40.0f);
        aim_y = std::clamp(aim_y, field.screen_height * 0.45f, field.screen_height - 40.0f);
        constexpr float kDeadZone = 8.0f;
        if (aim_x < hero_x - kDeadZone)
            held.insert(kLeft);
        else if (aim_x > hero_x + kDeadZone)
            held.insert(kRight);
        if (aim_y < hero_y - kDeadZone)
            held.insert(kUp);
        else if (aim_y > hero_y + kDeadZone)
            held.insert(kDown);
        PressFireKeys(run, frame, false);
    };
}

// Makes the steering of a run.
using Flight = std::function<std::function<void(int)>(Run&)>;
// Plays a level in a run with the steering given and traces it.
using PlayLevel = std::function<bool(Run&, const std::function<void(int)>& steer, CReplayTrace& trace)>;

const char* EndName(const CReplayTrace::End& end)
{
    if (end.exit_code == GAME_EXIT_LEVEL_DONE)
        return "level done";
    if (end.exit_code == GAME_EXIT_LEAVE)
        return "game over";
    if (end.state == gsNextEpisode)
        return "episode done";
    if (end.state == gsGameWon)
        return "game won";
    return "frame limit";
}

// Records the level, then replays the new recording: the replay's trace is
// the golden one, as the tests replay it. A replay that strays from the
// recorded play is reported (the recording then does not show what was
// played) and fails the run. The recording there before is removed first,
// as it would be replayed.
bool RecordLevel(const fs::path& data, const CLevelDescr& level, const Flight& flight, const PlayLevel& play)
{
    std::string file = level.demo_file;
    std::replace(file.begin(), file.end(), '\\', '/');
    fs::remove(data / file);
    CReplayTrace played;
    size_t positions = 0;
    {
        Run run(data.string() + "/");
        bool recording = false;
        const std::function<void(int)> fly = flight(run);
        const auto steer = [&](int frame) {
            if (frame == 0) {
                recording = run.game.IsRecordingDemo();
                run.input->SelectController(CPlayerInput::kKeyboard);
            }
            if (recording)
                fly(frame);
        };
        if (!play(run, steer, played) || !recording || !fs::exists(data / file)) {
            std::fprintf(stderr, "%s: the level did not start recording\n", file.c_str());
            return false;
        }
        positions = run.input->GetDemoInfo().positions.size();
    }
    CReplayTrace replayed;
    {
        Run run(data.string() + "/");
        if (!play(run, {}, replayed) || run.game.IsRecordingDemo()) {
            std::fprintf(stderr, "%s: the new recording does not replay\n", file.c_str());
            return false;
        }
    }
    if (const std::string difference = played.FirstDifference(replayed); !difference.empty()) {
        std::fprintf(stderr, "%s: the replay strays from the play: %s\n", file.c_str(), difference.c_str());
        return false;
    }
    if (!replayed.Save((data / CReplayTrace::PathBeside(level.demo_file)).string()))
        return false;
    std::printf("%s: %zu frames, %zu positions; score %d, kills %d, end: %s (exit code %d, state %d)\n",
                file.c_str(), replayed.samples.size(), positions, replayed.end.score, replayed.end.kills,
                EndName(replayed.end), replayed.end.exit_code, replayed.end.state);
    std::fflush(stdout);
    return true;
}

// Every level of demo n, as the idle demonstration plays them.
bool RecordDemo(const fs::path& data, int number)
{
    CLevelLoader loader;
    CEpisodeDescr demo;
    if (!loader.LoadDemo(number, demo)) {
        std::fprintf(stderr, "demo %d does not load\n", number);
        return false;
    }
    for (size_t i = 0; i < demo.levels.size(); ++i) {
        CLevelDescr& level = demo.levels[i];
        const GameStateDesc start = DemoStartState(loader.GetDemoPowerups(), i);
        const auto play = [&](Run& run, const std::function<void(int)>& steer, CReplayTrace& trace) {
            run.game.StartEpisode(demo);
            return PlayDemoLevel(run.game, level, start, level.demo_duration + 600, steer, trace);
        };
        if (!RecordLevel(data, level, DemoFlight, play))
            return false;
    }
    return true;
}

// A play-through runs to the level's end; this many frames (over eight
// minutes of play) mean the pilot got stuck.
constexpr int kPlayThroughFrames = 30000;

// Every level of every episode (or of the one episode given), each played
// through from its own start.
bool RecordEpisodes(const fs::path& data, int only, int only_level)
{
    const int episodes = CountEpisodes();
    if (episodes <= 0) {
        std::fprintf(stderr, "no episode in Levels/Episodes.xml\n");
        return false;
    }
    if (only >= episodes) {
        std::fprintf(stderr, "there is no episode %d\n", only);
        return false;
    }
    for (int e = only < 0 ? 0 : only; e < (only < 0 ? episodes : only + 1); ++e) {
        CLevelLoader loader;
        CEpisodeDescr episode;
        if (!loader.LoadEpisode(e, episode)) {
            std::fprintf(stderr, "episode %d does not load\n", e);
            return false;
        }
        for (size_t i = 0; i < episode.levels.size(); ++i) {
            if (only_level >= 0 && int(i) != only_level)
                continue;
            const auto play = [&](Run& run, const std::function<void(int)>& steer, CReplayTrace& trace) {
                return PlayRecordedLevel(run.game, episode, i, kPlayThroughFrames, steer, trace);
            };
            if (!RecordLevel(data, episode.levels[i], Pilot, play))
                return false;
        }
    }
    return true;
}

int RecordAll(int argc, char** argv)
{
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: record_demo <data folder> [demo number] [episode [level]]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const int demo_number = argc >= 3 ? std::atoi(argv[2]) : 0;
    // With an episode given only its levels are recorded, not the demo: the
    // episodes may then be recorded side by side.
    const int only_episode = argc >= 4 ? std::atoi(argv[3]) : -1;
    const int only_level = argc == 5 ? std::atoi(argv[4]) : -1;
    fs::current_path(data);

    // Time moves a frame step a frame, however long a frame takes here.
    platform::CManualClock clock;
    platform::CScopedClock clock_in_force(clock);
    CHeadlessGameEngine engine;
    if (!engine.Ok()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    // The end of an episode shows the players' best results and ranks: the
    // profiles are open, with a player playing.
    g_profiles.Init();
    if (g_profiles.GetPlayerCount() == 0 && !g_profiles.AddPlayer("Pilot")) {
        std::fprintf(stderr, "no player can be added to the profiles\n");
        return 1;
    }
    g_profiles.SetActivePlayer(0);
    if (only_episode >= 0)
        return RecordEpisodes(data, only_episode, only_level) ? 0 : 1;
    return RecordDemo(data, demo_number) && RecordEpisodes(data, -1, -1) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool("record_demo", [&] { return RecordAll(argc, argv); });
}
