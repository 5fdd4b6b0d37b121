// CPU cost of one busy frame of the whole game: the game object as the
// program assembles it (armed hero with its display, enemies with their ship
// guns, background, explosions, dialogs) on the recording render device,
// with a silent sound keeper and a clock moved by hand, 16 ms per frame.
// The level is the shipped one with the most troops and units, the last of
// the first episode, Episode_0/Level_2 (14 troops, over 80 units over their
// cycles, the dreadnought at the end). The hero weaves across the bottom with
// the fire key held, as a scripted keyboard tells it; the game runs forward
// to the busiest stretch of the level, where gun pits, carriers, a minelayer
// and its mines, spinners and wasps are on screen together (units, their
// bullets, the hero's shots and the explosions of kills); then
// each iteration is one UpdateFrame (update and batches) followed by clearing
// the device's record. The CPU column is the CPU time per frame; the target
// is 2 ms. Counters: draw calls and quads of one measured frame.
//   build/normal/bench/busy_frame_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <set>

#include "app/headless_game_engine.h"
#include "gameplay/c3d_game.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/player_input.h"
#include "gameplay/scripted_game.h"
#include "platform/clock.h"
#include "platform/recording_device.h"
#include "support/silent_sound_keeper.h"

#include "headless_bench_main.h"

namespace {

const char* const kLevel = "Levels/Episode_0/Level_2.xml";
constexpr int kEpisode = 0;
constexpr int kLevelNumber = 2;

constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kLeftCtrl = 162;
constexpr uint32_t kFrameMs = 16;
// Frames run before measuring: the troops of the middle of the level have
// come in one after another and fill the screen.
constexpr int kRunForwardFrames = 1450;
// Frames measured per run, a little over three seconds of play while the
// screen is at its fullest.
constexpr int kMeasuredFrames = 200;

// Fire held throughout; left and right in turns of 90 frames.
void Steer(CScriptedDevices& devices, int frame)
{
    devices.keyboard.held = {kLeftCtrl, (frame / 90) % 2 == 0 ? kLeft : kRight};
}

void BusyFrame(benchmark::State& state)
{
    platform::CManualClock clock;
    platform::CScopedClock scoped_clock(clock);
    CHeadlessGameEngine engine(std::make_unique<SilentSoundKeeper>());
    if (!engine.Ok()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    auto* device = static_cast<platform::CRecordingDevice*>(engine.Core().GetRenderDevice()->GetDevice());
    {
        CScriptedGame run;
        c3DGame& game = run.game;
        CLevelLoader loader;
        CLevelDescr level;
        level.episode = kEpisode;
        level.level = kLevelNumber;
        GameStateDesc start;
        start.difficulty = 2;
        start.lives = 99; // the hero flies through the whole run
        game.setGameState(start);
        if (!loader.LoadLevel(kLevel, level) || !game.InitLevel(&level, false, 1, false)) {
            state.SkipWithError("the level did not start");
        } else {
            run.input->SelectController(1); // the keyboard
            int frame = 0;
            const auto step = [&] {
                Steer(*run.devices, frame++);
                if (game.GetCurrentState() == gsHint)
                    game.CloseHints();
                clock.AdvanceMs(kFrameMs);
                game.UpdateFrame();
            };
            for (int f = 0; f < kRunForwardFrames; ++f) {
                step();
                device->ClearRecord();
            }
            step();
            size_t quads = 0;
            for (const auto& draw : device->Draws())
                quads += draw.vertices.size() / 6;
            state.counters["draws"] = double(device->Draws().size());
            state.counters["quads"] = double(quads);
            device->ClearRecord();
            for (auto _ : state) {
                step();
                device->ClearRecord();
            }
            game.DestroyLevel();
        }
    }
}
BENCHMARK(BusyFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::HeadlessMain(argc, argv, "vantrel_busy_frame_bench");
}
