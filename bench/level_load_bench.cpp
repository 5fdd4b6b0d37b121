// Time from a level file to the first frame of the level: the file read into
// its description, the game object's level start over it, one whole frame on
// the recording device, and the level's end. One benchmark per shipped level
// file (episodes and demonstrations); the target is 100 ms per level.
//   build/normal/bench/level_load_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "gameplay/c3d_game.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "platform/recording_device.h"

#include "headless_bench_main.h"

namespace fs = std::filesystem;

namespace {

// The shipped content, found beside this source in the tree.
const fs::path kData = VANTREL_DATA_DIR;

// The engine core on the recording device and one game object, for the whole run.
struct Rig {
    Rig()
    {
        core = std::make_unique<CEngineCore>(Services());
        core->Init(true);
        g_EngineCore = core.get();
        game.Init();
    }
    ~Rig() { g_EngineCore = nullptr; }

    static CEngineCore::Services Services()
    {
        CEngineCore::Services services;
        services.make_render_system = [] { return std::make_unique<platform::CRecordingRenderSystem>(); };
        return services;
    }

    std::unique_ptr<CEngineCore> core;
    c3DGame game;
};

void LevelToFirstFrame(benchmark::State& state, Rig* rig, const std::string& file, int episode, int level_index)
{
    CLevelLoader loader;
    for (auto _ : state) {
        CLevelDescr level;
        level.episode = episode;
        level.level = level_index;
        loader.LoadLevel(file, level);
        rig->game.InitLevel(&level, false, 1, false);
        rig->game.UpdateFrame();
        rig->game.DestroyLevel();
        static_cast<platform::CRecordingDevice*>(rig->core->GetRenderDevice()->GetDevice())->ClearRecord();
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::HeadlessMain(argc, argv, "vantrel_level_bench", [](int& count, char** args) {
        Rig rig;
        for (const auto& entry : fs::recursive_directory_iterator(kData / "Levels")) {
            int episode = 0;
            int level = 0;
            const std::string relative = fs::relative(entry.path(), kData).string();
            char kind[16] = {};
            // Level descriptions only: the recordings beside them share their names.
            if (entry.path().extension() == ".xml" &&
                std::sscanf(relative.c_str(), "Levels/%15[A-Za-z]_%d/Level_%d", kind, &episode, &level) == 3)
                benchmark::RegisterBenchmark(relative.c_str(), LevelToFirstFrame, &rig, relative, episode, level)
                    ->Unit(benchmark::kMillisecond);
        }
        bench::RunBenchmarks(count, args);
    });
}
