// CPU cost of one busy frame of the whole game: the game object as the
// program assembles it (armed hero with its display, enemies with their ship
// guns, background, explosions, dialogs) on the recording render device,
// with a silent sound keeper and a clock moved by hand, 16 ms per frame.
// The hero weaves across the bottom with the fire key held, as a scripted
// keyboard tells it, with lives enough to fly through the whole level.
//
// One benchmark per mission: its last level, the one with the most troops.
// A pre-pass plays the level through once and counts, frame by frame, the
// units on screen, the bullets drawn (sprites of the shells' pictures) and
// the quads drawn; the busiest stretch is the run of kMeasuredFrames frames
// in which the three together are highest (BusiestStretch). A second game
// then plays the same way up to that stretch,
// and each iteration is one UpdateFrame (update and batches) in it. The CPU
// column is the CPU time per frame (the target is 2 ms); the label names the
// level and the stretch's first tick, and the counters give the stretch's
// first tick and the mean units, bullets, draw calls and quads of the
// measured frames.
//   build/normal/bench/busy_frame_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/headless_game_engine.h"
#include "app/startup_globals.h"
#include "engine/base_graphics.h"
#include "engine/xml_file.h"
#include "gameplay/c3d_game.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/player_input.h"
#include "gameplay/scripted_game.h"
#include "platform/clock.h"
#include "platform/recording_device.h"
#include "sprites/texture_keeper.h"
#include "support/silent_sound_keeper.h"
#include "weapons/game_links.h"
#include "weapons/unit_coords.h"

#include "headless_bench_main.h"

namespace {

constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kLeftCtrl = 162;
constexpr uint32_t kFrameMs = 16;
// Frames measured per run, a little over three seconds of play.
constexpr int kMeasuredFrames = 200;
// More frames than any level lasts: a pre-pass that gets this far stops.
constexpr int kMaxFrames = 30000;

// Fire held throughout; left and right in turns of 90 frames.
void Steer(CScriptedDevices& devices, int frame)
{
    devices.keyboard.held = {kLeftCtrl, (frame / 90) % 2 == 0 ? kLeft : kRight};
}

// What one frame had on screen.
struct FrameCounts {
    unsigned tick = 0;
    int units = 0;
    int bullets = 0;
    int draws = 0;
    int quads = 0;
};

// The textures of every shell picture of ShellBase.xml, held for as long as
// this lives: a draw on one of them draws bullets.
class ShellTextures {
public:
    explicit ShellTextures(platform::IRenderDevice* device)
    {
        const CXMLFile file("Settings/ShellBase.xml");
        const CXMLNodeList shells = file.SelectNodes("//ShellBase/*/shell");
        for (int i = 0; i < shells.GetCount(); ++i) {
            const std::string texture = ReadBaseGraphics(shells[i]).texture;
            if (texture.empty())
                continue;
            CTexture* held = CTextureKeeper::Instance()->Load(device, texture.c_str());
            _held.push_back(held);
            if (held->GetD3DTexture())
                _textures.insert(held->GetD3DTexture().get());
        }
    }
    ~ShellTextures()
    {
        for (CTexture* texture : _held)
            CTextureKeeper::Instance()->Release(texture);
    }
    ShellTextures(const ShellTextures&) = delete;
    ShellTextures& operator=(const ShellTextures&) = delete;

    bool Contains(const platform::IRenderTexture* texture) const { return _textures.count(texture) != 0; }

private:
    std::vector<CTexture*> _held;
    std::set<const platform::IRenderTexture*> _textures;
};

FrameCounts CountFrame(const c3DGame& game, const platform::CRecordingDevice& device, const ShellTextures& shells)
{
    FrameCounts counts;
    counts.tick = game.GetTimer();
    std::vector<CUnitCoords> targets;
    if (IEnemyTargets* enemies = GetGameLinks().enemies)
        enemies->GetTargets(targets);
    counts.units = int(targets.size());
    counts.draws = int(device.Draws().size());
    for (const platform::RecordedDraw& draw : device.Draws()) {
        const int quads = int(draw.vertices.size() / 6);
        counts.quads += quads;
        if (shells.Contains(draw.texture))
            counts.bullets += quads;
    }
    return counts;
}

// One play of a mission's last level from its start, frame by frame.
class LevelPlay {
public:
    LevelPlay(CEpisodeDescr& episode, int episode_number, platform::CManualClock& clock)
        : _clock(clock)
    {
        CLevelDescr& level = episode.levels.back();
        _game.StartEpisode(episode);
        GameStateDesc start;
        start.episode = episode_number;
        start.level = int(episode.levels.size()) - 1;
        start.difficulty = 2;
        start.lives = 99; // the hero flies through the whole level
        _game.setGameState(start);
        // Played as a middle level: the end of an episode wants a stored player.
        _started = _game.InitLevel(&level, false, 1, false);
        if (_started)
            _run.input->SelectController(CPlayerInput::kKeyboard);
    }
    ~LevelPlay()
    {
        if (_started)
            _game.DestroyLevel();
    }
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    bool Started() const { return _started; }
    bool Over() const { return _game.GetExitCode() != 0; }
    const c3DGame& Game() const { return _game; }

    void Step()
    {
        Steer(*_run.devices, _frame++);
        if (_game.GetCurrentState() == gsHint)
            _game.CloseHints();
        _clock.AdvanceMs(kFrameMs);
        _game.UpdateFrame();
    }

private:
    platform::CManualClock& _clock;
    CScriptedGame _run;
    c3DGame& _game = _run.game;
    bool _started = false;
    int _frame = 0;
};

// The first frame of the kMeasuredFrames frames that are busiest: a frame
// scores its units, bullets and quads, each as a share of its most in the
// level, so that a stretch full of units and their fire beats one that only
// draws much (a level's start with its titles and the whole background).
size_t BusiestStretch(const std::vector<FrameCounts>& frames)
{
    if (frames.size() <= size_t(kMeasuredFrames))
        return 0;
    FrameCounts most;
    for (const FrameCounts& f : frames) {
        most.units = std::max(most.units, f.units);
        most.bullets = std::max(most.bullets, f.bullets);
        most.quads = std::max(most.quads, f.quads);
    }
    const auto share = [](int count, int highest) { return highest > 0 ? double(count) / highest : 0.0; };
    std::vector<double> score;
    for (const FrameCounts& f : frames)
        score.push_back(share(f.units, most.units) + share(f.bullets, most.bullets) + share(f.quads, most.quads));
    double sum = 0;
    for (size_t f = 0; f < size_t(kMeasuredFrames); ++f)
        sum += score[f];
    double best = sum;
    size_t best_first = 0;
    for (size_t first = 1; first + kMeasuredFrames <= frames.size(); ++first) {
        sum += score[first + kMeasuredFrames - 1] - score[first - 1];
        if (sum > best) {
            best = sum;
            best_first = first;
        }
    }
    return best_first;
}

void BusyFrame(benchmark::State& state, int episode_number)
{
    platform::CManualClock clock;
    platform::CScopedClock scoped_clock(clock);
    CHeadlessGameEngine engine(std::make_unique<SilentSoundKeeper>());
    if (!engine.Ok()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    CLevelLoader loader;
    CEpisodeDescr episode;
    if (!loader.LoadEpisode(episode_number, episode) || episode.levels.empty()) {
        state.SkipWithError("the episode does not load");
        return;
    }
    // The recording device keeps the last frame's record only: what a frame
    // drew is read once it has been presented.
    auto* device = static_cast<platform::CRecordingDevice*>(engine.Core().GetRenderDevice()->GetDevice());
    const ShellTextures shells(device);

    std::vector<FrameCounts> frames;
    {
        LevelPlay pre_pass(episode, episode_number, clock);
        if (!pre_pass.Started()) {
            state.SkipWithError("the level did not start");
            return;
        }
        while (!pre_pass.Over() && frames.size() < size_t(kMaxFrames)) {
            pre_pass.Step();
            frames.push_back(CountFrame(pre_pass.Game(), *device, shells));
        }
    }
    const size_t first = BusiestStretch(frames);

    LevelPlay play(episode, episode_number, clock);
    if (!play.Started()) {
        state.SkipWithError("the level did not start again");
        return;
    }
    for (size_t f = 0; f < first; ++f)
        play.Step();
    struct {
        long long units = 0, bullets = 0, draws = 0, quads = 0;
    } total;
    for (auto _ : state) {
        play.Step();
        state.PauseTiming();
        const FrameCounts counts = CountFrame(play.Game(), *device, shells);
        total.units += counts.units;
        total.bullets += counts.bullets;
        total.draws += counts.draws;
        total.quads += counts.quads;
        state.ResumeTiming();
    }
    const double n = double(std::max<int64_t>(state.iterations(), 1));
    const unsigned tick = first < frames.size() ? frames[first].tick : 0;
    // The second play goes as the first did; should it not, the stretch
    // measured is not the one found, and the label says so.
    long long found_quads = 0;
    for (size_t f = first; f < std::min(frames.size(), first + size_t(kMeasuredFrames)); ++f)
        found_quads += frames[f].quads;
    const bool as_found = found_quads == total.quads;
    state.counters["tick"] = double(tick);
    state.counters["units"] = double(total.units) / n;
    state.counters["bullets"] = double(total.bullets) / n;
    state.counters["draws"] = double(total.draws) / n;
    state.counters["quads"] = double(total.quads) / n;
    char label[128];
    std::snprintf(label, sizeof label, "Episode_%d/Level_%zu, ticks %u.. of %zu frames%s", episode_number,
                  episode.levels.size() - 1, tick, frames.size(), as_found ? "" : " (played otherwise)");
    state.SetLabel(label);
}

// One benchmark per mission of Levels/Episodes.xml.
void RegisterAndRun(int& argc, char** argv)
{
    const int episodes = CountEpisodes();
    for (int e = 0; e < episodes; ++e) {
        benchmark::RegisterBenchmark(("BusyFrame/Episode_" + std::to_string(e)).c_str(),
                                     [e](benchmark::State& state) { BusyFrame(state, e); })
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
    }
    bench::RunBenchmarks(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::HeadlessMain(argc, argv, "vantrel_busy_frame_bench", RegisterAndRun);
}
