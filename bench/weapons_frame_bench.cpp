// CPU cost of one game frame of the weapons on the recording device: 500
// bullets of one gun, 20 sliver bursts of 10 fragments and 30 sprite
// explosions, each updated and drawn once per frame. One iteration is one
// frame: the CPU column is the CPU time per frame (target: 0.5 ms).
//   build/normal/bench/weapons_frame_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/recording_device.h"
#include "sprites/polygon.h"
#include "sprites/sprite_device.h"
#include "weapons/cannon.h"
#include "weapons/explosion.h"
#include "weapons/game_links.h"
#include "weapons/slivers.h"

namespace {

// The shipped data folder.
const std::filesystem::path kData = VANTREL_DATA_DIR;

// The frame loop keeps these counts topped up, so each frame updates the same load however many
// bullets or explosions the previous update removed.
constexpr int kBullets = 500;
constexpr int kBursts = 20;
constexpr size_t kExplosions = 30;

// One object answers both as the game clock and as the enemy targets the weapons reach through
// GameLinks; time moves only when the frame loop raises tick, and the clock never reports a pause.
struct BenchGame : IGameClock, IEnemyTargets {
    uint32_t GetTimer() const override { return tick; }
    bool IsPaused() const override { return false; }
    // Enemies far off: every bullet is tested, none hits.
    bool HitUnits(float, const CPolygon* polygon) override { return polygon->Intersects(enemy); }
    uint32_t tick = 1;
    CPolygon enemy;
};

ShellDesc Bullet()
{
    ShellDesc desc;
    desc.graphics.texture = (kData / "Textures/Sprites/orb.tga").string();
    desc.graphics.width = desc.graphics.height = 12;
    desc.graphics.animation_file = "default";
    desc.graphics.frames = 4;
    desc.graphics.speed = 3;
    desc.graphics.color = 0xFFFFFFFF;
    desc.max_width = 12;
    desc.damage = 10;
    desc.health = 10;
    return desc;
}

// Each minimum equals its maximum, so every burst gets exactly 10 fragments, all with the same
// slow speed and the same ttl of 1 << 30.
SliversDesc Fragments()
{
    SliversDesc desc;
    desc.owner_type = -1;
    desc.count_min = desc.count_max = 10;
    desc.speed_min = desc.speed_max = 0.01f;
    desc.ttl_min = desc.ttl_max = 1 << 30;
    desc.shell.graphics.texture = (kData / "Textures/Explosions/sliver.tga").string();
    desc.shell.graphics.width = desc.shell.graphics.height = 6;
    desc.shell.graphics.animation_file = "default";
    desc.shell.graphics.frames = 4;
    desc.shell.graphics.speed = 3;
    return desc;
}

void WeaponsFrame(benchmark::State& state)
{
    const auto previous_dir = std::filesystem::current_path();
    // The working folder becomes the data folder for the run and goes back to the previous one at
    // the end, so names relative to the data folder resolve.
    std::filesystem::current_path(kData);
    platform::CRecordingDevice device{platform::PresentParameters{}};
    device.SetVertexFormat(platform::kSpriteVertexFormat);
    device.BeginScene();
    // Every sprite draws on the recording device until the previous source is restored after the
    // weapons are gone.
    const auto previous = SetSpriteDeviceSource([&device] { return &device; });
    BenchGame game;
    // A small triangle at (-100,-100), off the area where bullets are shot, so every hit test runs
    // and none succeeds.
    game.enemy.SetVertices({{-100, -100}, {-90, -100}, {-90, -90}});
    {
        CExplosion explosions;
        explosions.Load();
        GameLinks links;
        links.clock = &game;
        links.enemies = &game;
        links.explosions = &explosions;
        SetGameLinks(links);

        CCannon gun;
        gun.Init(Bullet(), 0);
        std::vector<std::unique_ptr<CSlivers>> bursts;
        for (int i = 0; i < kBursts; ++i) {
            bursts.push_back(std::make_unique<CSlivers>());
            bursts.back()->Init(Fragments());
            bursts.back()->Start(float(40 + i * 36), 200);
        }
        for (auto _ : state) {
            ++game.tick;
            // Positions vary with the bullet count: n = 0 shoots at (20, 40), n = 1 at (57, 93); x
            // stays in 20..779 and y in 40..559.
            while (gun.GetBulletCount() < kBullets) {
                const int n = gun.GetBulletCount();
                gun.Shoot(float(20 + (n * 37) % 760), float(40 + (n * 53) % 520), 0, -0.01f, 0, 0, 0, 1 << 30);
            }
            // n restarts at 0 each frame, so new sparks go to x = 30, 55, 80 and on, at y 400.
            for (int n = 0; explosions.GetSpriteCount() < kExplosions; ++n) {
                explosions.CreateExplosion("Spark", float(30 + n * 25), 400);
            }
            gun.Update();
            for (auto& burst : bursts) {
                burst->Update();
            }
            explosions.Update();
            // Dropping the recorded draws each frame keeps the record from growing across
            // iterations.
            device.ClearRecord();
        }
        // The links point at locals of this block, so they are cleared before those locals are
        // destroyed.
        SetGameLinks(GameLinks{});
    }
    SetSpriteDeviceSource(previous);
    std::filesystem::current_path(previous_dir);
}
BENCHMARK(WeaponsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
