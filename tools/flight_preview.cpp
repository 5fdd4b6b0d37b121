// Flies the troops of one level up to a game tick and draws the last frame,
// so a level's formations can be judged without playing it:
//   flight_preview <data folder> <level file> <tick> <output.tga>
// The level file is named as the game names it ("Levels\Episode_0\Level_0.xml").
// Enemy bullets are left out (the weapons are not wired here); the hero
// stands still at the bottom of the playfield. Runs headless with
// SDL_VIDEODRIVER=offscreen.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "enemies/enemies_container.h"
#include "engine/d3d_device.h"
#include "engine/screenshot.h"
#include "gameplay/level_loader.h"
#include "sprites/sprite_device.h"
#include "weapons/game_links.h"

namespace {

class CStepClock final : public IGameClock {
public:
    uint32_t GetTimer() const override { return tick; }
    bool IsPaused() const override { return false; }
    uint32_t tick = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: flight_preview <data folder> <level file> <tick> <output.tga>\n";
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(argv[4]);
    std::filesystem::current_path(argv[1]);
    const uint32_t last = uint32_t(std::strtoul(argv[3], nullptr, 10));
    CDirect3D d3d;
    CRenderDevice render;
    if (!d3d.Create() || !render.Init(d3d.GetDirect3D(), true)) {
        std::cerr << "flight_preview: no OpenGL device\n";
        return 1;
    }
    SetSpriteDeviceSource([&render] { return render.GetDevice(); });
    CStepClock clock;
    GameLinks links;
    links.clock = &clock;
    SetGameLinks(links);
    {
        CLevelDescr level;
        if (!CLevelLoader().LoadLevel(argv[2], level)) {
            std::cerr << "flight_preview: cannot read " << argv[2] << "\n";
            return 1;
        }
        CEnemiesContainer enemies;
        enemies.LoadLevel(level.troops, level.enemy_cannons, 0);
        platform::IRenderDevice& device = *render.GetDevice();
        for (clock.tick = 1; clock.tick <= last; ++clock.tick) {
            enemies.Update();
            device.Clear(0xFF101828);
            device.BeginScene();
            render.SetDefaultStates();
            device.SetVertexFormat(platform::kSpriteVertexFormat);
            enemies.Render();
            device.EndScene();
        }
        std::vector<CUnitCoords> targets;
        enemies.GetTargets(targets);
        std::cout << targets.size() << " units on screen at tick " << last << "\n";
        platform::ScreenCopy screen;
        device.CopyScreen(&screen);
        const std::vector<uint8_t> bytes = EncodeScreenshot(screen);
        std::ofstream(output, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::cout << "wrote " << output.string() << "\n";
        enemies.Clear();
    }
    SetGameLinks(GameLinks{});
    SetSpriteDeviceSource(nullptr);
    return 0;
}
