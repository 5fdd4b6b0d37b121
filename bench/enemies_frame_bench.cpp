// CPU cost of one game frame of the enemies on the recording device: a level
// of 20 troops of 8 units, every unit dancing in its formation and firing
// its shipped enemy weapon, moved, updated and drawn once per frame through
// the enemies container (bullets included). One iteration is one frame: the
// CPU column is the CPU time per frame (target: 1 ms).
//   build/normal/bench/enemies_frame_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "enemies/enemies_container.h"
#include "enemies/enemy_ship_guns.h"
#include "platform/recording_device.h"
#include "sprites/sprite_device.h"
#include "weapons/game_links.h"

namespace {

// The shipped data folder.
std::filesystem::path DataFolder()
{
    return VANTREL_DATA_DIR;
}

constexpr int kTroops = 20;
constexpr unsigned kUnits = 8;
// Frames flown before measuring, so that every troop is in formation.
constexpr int kSettleFrames = 400;

struct BenchClock : IGameClock {
    uint32_t GetTimer() const override { return tick; }
    bool IsPaused() const override { return false; }
    uint32_t tick = 0;
};

// Troop t: 8 units entering from the top and settling into a row of their
// own, dancing there for good while they fire every 20 ticks.
CTroopDescr DancingTroop(int t)
{
    CTroopDescr troop;
    troop.nUnitCount = kUnits;
    troop.main_delay = t * 5;
    troop.cycles_count = 1;
    troop.unit_type = 1;
    troop.appear_curve = "cv_swoop.xml";
    troop.appear_curve_speed = 3.0f;
    troop.arrange_count = 1;
    troop.arrange_speeds = {8.0f};
    troop.arrange_curves = {"cv_loop.xml"};
    troop.dance_times = {1 << 30};
    troop.cannons_dance = {0};
    troop.shoot_params[0] = EnemyShootParams{EnemyCannonDescr{20, 0, 1, 0, 0}, CVector()};
    std::vector<CVector> places;
    for (unsigned i = 0; i < kUnits; ++i) {
        troop.start_points.push_back(CVector(100.0f + 70.0f * float(i), -40.0f));
        places.push_back(CVector(80.0f + 80.0f * float(i), 30.0f + 27.0f * float(t)));
        troop.attack_delays.push_back(0);
    }
    troop.arrange_points = {places};
    troop.end_delays = {std::vector<int>(kUnits, 0)};
    return troop;
}

void EnemiesFrame(benchmark::State& state)
{
    const auto previous_dir = std::filesystem::current_path();
    std::filesystem::current_path(DataFolder());
    platform::CRecordingDevice device{platform::PresentParameters{}};
    device.SetVertexFormat(platform::kSpriteVertexFormat);
    device.BeginScene();
    const auto previous = SetSpriteDeviceSource([&device] { return &device; });
    BenchClock clock;
    GameLinks links;
    links.clock = &clock;
    SetGameLinks(links);
    InstallEnemyShipGuns();
    {
        CEnemiesContainer enemies;
        std::vector<CTroopDescr> troops;
        for (int t = 0; t < kTroops; ++t)
            troops.push_back(DancingTroop(t));
        EnemyCannonTable cannons{};
        enemies.LoadLevel(troops, cannons, 0);
        auto frame = [&] {
            ++clock.tick;
            enemies.Update();
            enemies.Render();
            device.ClearRecord();
        };
        for (int f = 0; f < kSettleFrames; ++f)
            frame();
        std::vector<CUnitCoords> targets;
        enemies.GetTargets(targets);
        state.counters["units"] = double(targets.size());
        // Quads of one frame: the units and their bullets in flight.
        ++clock.tick;
        enemies.Update();
        enemies.Render();
        size_t quads = 0;
        for (const auto& draw : device.Draws())
            quads += draw.vertices.size() / 6;
        device.ClearRecord();
        state.counters["quads"] = double(quads);
        for (auto _ : state)
            frame();
        enemies.Clear();
    }
    SetEnemyGunsMaker(nullptr);
    SetGameLinks(GameLinks{});
    SetSpriteDeviceSource(previous);
    std::filesystem::current_path(previous_dir);
}
BENCHMARK(EnemiesFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
