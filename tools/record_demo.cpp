// Records the shipped input of a demonstration: runs each level of demo n
// through the game object with the real hero and player input, steered by a
// fixed script on the keyboard (a weaving flight, the fire key held in long
// bursts, the secondary gun now and then), and lets the game save its
// recording where shipped recordings are read:
//   record_demo <data folder> [demo number]
// The engine runs on the recording render device; set SDL_AUDIODRIVER=dummy
// to keep it quiet. An existing recording is replaced.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_hero_world.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/scripted_keyboard.h"
#include "platform/recording_device.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kLeftShift = 160;
constexpr int kLeftCtrl = 162;

// A demo runs for its whole duration; the troops stay in flight until then,
// so the level does not end early for want of enemies.
class CTroopsInFlight final : public IGameEnemies {
public:
    bool AreTroopsFinished() override { return false; }
};

// Only the keyboard: no mouse button can end the run, no joystick drifts.
class CScriptedDevices final : public IGameInputDevices {
public:
    IMouseController* Mouse() override { return nullptr; }
    IKeyboardController* Keyboard() override { return &keyboard; }
    IJoystickController* Joystick() override { return nullptr; }

    CScriptedKeyboard keyboard;
};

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

bool RecordLevel(c3DGame& game, CPlayerInput& input, CScriptedDevices& devices, CLevelDescr& level)
{
    if (!game.InitLevel(&level, false, 0, true) || !game.IsRecordingDemo()) {
        std::fprintf(stderr, "level %d did not start recording\n", level.level);
        return false;
    }
    input.SelectController(1); // the keyboard
    const int limit = level.demo_duration + 600;
    int frame = 0;
    for (; frame < limit && game.GetExitCode() == 0; ++frame) {
        devices.keyboard.held = ArrowsAt(frame);
        if (frame % 120 < 100)
            devices.keyboard.held.insert(kLeftCtrl);
        if (frame % 240 == 200) {
            devices.keyboard.held.insert(kLeftShift);
            game.OnKeyDown(kLeftShift);
        }
        // The demo's time limit, as the game's loop applies it.
        if (game.GetTimer() > unsigned(level.demo_duration))
            game.ChangeGameState(gsNextLevel);
        game.UpdateFrame();
    }
    std::printf("level %d: %d frames, %zu positions, %zu primary and %zu secondary fire ticks\n", level.level,
                frame, input.GetDemoInfo().positions.size(), input.GetDemoInfo().primary_ticks.size(),
                input.GetDemoInfo().secondary_ticks.size());
    game.DestroyLevel();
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
        parts.enemies = std::make_unique<CTroopsInFlight>();
        AddPlayerParts(game, parts, {}, devices, 6.0f);
        auto* input = static_cast<CPlayerInput*>(parts.input.get());
        input->SetSaveFolder(data.string() + "/");
        game.SetParts(std::move(parts));
        game.Init();
        for (size_t i = 0; i < demo.levels.size() && result == 0; ++i) {
            CLevelDescr& level = demo.levels[i];
            std::string file = level.demo_file;
            for (char& c : file)
                c = c == '\\' ? '/' : c;
            fs::remove(data / file); // a recording there would be replayed
            if (!RecordLevel(game, *input, *devices, level))
                result = 1;
            else if (!fs::exists(data / file))
                result = 1;
        }
        game.Destroy();
    }
    g_EngineCore = nullptr;
    return result;
}
