// Records the shipped input of a demonstration: runs each level of demo n
// through the whole game as the program assembles it (armed hero, enemies,
// background, display, dialogs), steered by a fixed script on the keyboard
// (a weaving flight, the fire key held in long bursts, the secondary gun now
// and then), and lets the game save its recording where shipped recordings
// are read. Beside each recording goes its golden trace (Level_0.trace: the
// hero's position and the score every tick, the final score, kills and end
// state), which the replay tests compare against:
//   record_demo <data folder> [demo number]
// The engine runs on the recording render device; set SDL_AUDIODRIVER=dummy
// to keep it quiet. An existing recording and trace are replaced.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/program_start.h"
#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_assembly.h"
#include "gameplay/game_hero_world.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gui/language_keeper.h"
#include "gameplay/player_input.h"
#include "gameplay/replay_trace.h"
#include "gameplay/scripted_devices.h"
#include "platform/recording_device.h"
#include "profiles/difficulty_list.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"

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

// Records the level, then replays the new recording: the replay's trace is
// the golden one, as the tests replay it. A replay that strays from the
// recorded play is reported (the recording then does not show what was
// played) and fails the run.
bool RecordLevel(c3DGame& game, CPlayerInput& input, CScriptedDevices& devices, CLevelDescr& level,
                 const GameStateDesc& start, const fs::path& trace_file)
{
    bool recording = false;
    const auto steer = [&](int frame) {
        if (frame == 0) {
            recording = game.IsRecordingDemo();
            input.SelectController(1); // the keyboard
        }
        if (!recording)
            return;
        devices.keyboard.held = ArrowsAt(frame);
        if (frame % 120 < 100)
            devices.keyboard.held.insert(kLeftCtrl);
        if (frame % 240 == 200) {
            devices.keyboard.held.insert(kLeftShift);
            game.OnKeyDown(kLeftShift);
        }
    };
    const int frame_limit = level.demo_duration + 600;
    CReplayTrace played;
    if (!PlayDemoLevel(game, level, start, frame_limit, steer, played) || !recording) {
        std::fprintf(stderr, "level %d did not start recording\n", level.level);
        return false;
    }
    const size_t positions = input.GetDemoInfo().positions.size();
    devices.keyboard.held.clear();
    CReplayTrace replayed;
    if (!PlayDemoLevel(game, level, start, frame_limit, {}, replayed) || game.IsRecordingDemo()) {
        std::fprintf(stderr, "level %d: the new recording does not replay\n", level.level);
        return false;
    }
    if (const std::string difference = played.FirstDifference(replayed); !difference.empty()) {
        std::fprintf(stderr, "level %d: the replay strays from the play: %s\n", level.level, difference.c_str());
        return false;
    }
    if (!replayed.Save(trace_file.string()))
        return false;
    std::printf("level %d: %zu frames, %zu positions; score %d, kills %d, exit code %d, state %d\n", level.level,
                replayed.samples.size(), positions, replayed.end.score, replayed.end.kills, replayed.end.exit_code,
                replayed.end.state);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: record_demo <data folder> [demo number]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const int demo_number = argc == 3 ? std::atoi(argv[2]) : 0;
    fs::current_path(data);

    CEngineCore::Services services;
    services.make_render_system = [] { return std::make_unique<platform::CRecordingRenderSystem>(); };
    CEngineCore core(std::move(services));
    if (!core.Init(true)) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    g_EngineCore = &core;
    // Shots and units outside the playfield count as gone: its bounds first.
    ReadPlayfieldBounds();
    // The display's labels take their fonts from the selected language.
    GetLanguageKeeper()->SelectLanguage(0);
    // Scores and enemy guns follow the difficulty the demo is played at.
    g_difficulties.Load();
    // Units without their sprites would not fly: textures go on the core's device.
    SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });

    CLevelLoader loader;
    CEpisodeDescr demo;
    if (!loader.LoadDemo(demo_number, demo)) {
        std::fprintf(stderr, "demo %d does not load\n", demo_number);
        return 1;
    }
    int result = 0;
    {
        c3DGame game;
        GameParts parts;
        auto devices = std::make_shared<CScriptedDevices>();
        const auto weapon_links = AddGameParts(game, parts, devices);
        auto* input = static_cast<CPlayerInput*>(parts.input.get());
        input->SetSaveFolder(data.string() + "/");
        game.SetParts(std::move(parts));
        game.Init();
        game.StartGameTimer();
        game.StartEpisode(demo);
        for (size_t i = 0; i < demo.levels.size() && result == 0; ++i) {
            CLevelDescr& level = demo.levels[i];
            std::string file = level.demo_file;
            for (char& c : file)
                c = c == '\\' ? '/' : c;
            fs::remove(data / file); // a recording there would be replayed
            if (!RecordLevel(game, *input, *devices, level, DemoStartState(loader.GetDemoPowerups(), i),
                             data / CReplayTrace::PathBeside(level.demo_file)))
                result = 1;
            else if (!fs::exists(data / file))
                result = 1;
        }
        game.Destroy();
    }
    if (CTextureKeeper* textures = CTextureKeeper::Instance())
        textures->ReleaseAll();
    SetSpriteDeviceSource(nullptr);
    g_EngineCore = nullptr;
    return result;
}
