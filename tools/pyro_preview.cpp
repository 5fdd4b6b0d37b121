// Draws every emitter of a particle-effect library side by side, so a designer
// can look at the effects without the game:
//   pyro_preview <library.pyro> <output prefix> [seconds ...]
// The emitters are placed on a grid of the 800x600 screen in library order
// and played on a clock that moves 20 ms per frame; at each given time
// (default 0.15, 0.4 and 1.0 s) the screen is written as
// "<prefix>_<milliseconds>.tga". Emitters named "Tail_..." travel upwards
// through their cell, as they do behind a bullet. Runs headless with
// SDL_VIDEODRIVER=offscreen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/d3d_device.h"
#include "engine/screenshot.h"
#include "platform/clock.h"
#include "sprites/pyro_effect_player.h"
#include "sprites/pyro_library.h"
#include "sprites/sprite_device.h"

namespace {

constexpr int kColumns = 4;
constexpr uint32_t kFrameMs = 20;

struct Placed {
    uint32_t id = 0;
    float x = 0, y = 0;
    bool travels = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: pyro_preview <library.pyro> <output prefix> [seconds ...]\n";
        return 2;
    }
    std::vector<float> shots;
    for (int i = 3; i < argc; ++i) {
        shots.push_back(std::strtof(argv[i], nullptr));
    }
    if (shots.empty()) {
        shots = {0.15f, 0.4f, 1.0f};
    }

    platform::CManualClock clock;
    platform::CScopedClock scoped_clock(clock);
    CDirect3D d3d;
    CRenderDevice render;
    if (!d3d.Create() || !render.Init(d3d.GetDirect3D(), true)) {
        std::cerr << "pyro_preview: no OpenGL device\n";
        return 1;
    }
    SetSpriteDeviceSource([&render] { return render.GetDevice(); });
    {
        Pyro::CEffectPlayer player;
        if (!player.Init(argv[1])) {
            std::cerr << "pyro_preview: cannot load " << argv[1] << "\n";
            return 1;
        }
        const Pyro::CParticleLibrary& library = *Pyro::GetParticleLibrary();
        const int count = library.GetEmitterCount();
        const int rows = (count + kColumns - 1) / kColumns;
        const float cell_w = 800.0f / kColumns;
        const float cell_h = 600.0f / float(rows > 0 ? rows : 1);
        std::vector<Placed> placed;
        for (int i = 0; i < count; ++i) {
            const std::string name = library.GetEmitter(i).GetName();
            Placed p;
            p.x = cell_w * (float(i % kColumns) + 0.5f);
            p.y = cell_h * (float(i / kColumns) + 0.5f);
            p.travels = name.rfind("Tail_", 0) == 0;
            if (p.travels) {
                p.y = cell_h * float(i / kColumns + 1) - 10;
            }
            p.id = player.AddEmitter(name.c_str(), int(p.x), int(p.y));
            placed.push_back(p);
            std::cout << name << " at (" << p.x << ", " << p.y << ")\n";
        }
        platform::IRenderDevice& device = *render.GetDevice();
        float now = 0;
        for (float shot : shots) {
            while (now + 1e-4f < shot) {
                clock.AdvanceMs(kFrameMs);
                now += float(kFrameMs) / 1000.0f;
                device.Clear(0xFF101820);
                device.BeginScene();
                render.SetDefaultStates();
                device.SetVertexFormat(platform::kSpriteVertexFormat);
                for (Placed& p : placed) {
                    if (p.travels) {
                        p.y -= 300.0f * float(kFrameMs) / 1000.0f;
                        player.SetEmitterPos(p.id, p.x, p.y);
                    }
                }
                player.RenderAll();
                device.EndScene();
            }
            platform::ScreenCopy screen;
            device.CopyScreen(&screen);
            const std::vector<uint8_t> bytes = EncodeScreenshot(screen);
            const std::string path = std::string(argv[2]) + "_" + std::to_string(int(std::lround(shot * 1000))) + ".tga";
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
            std::cout << "wrote " << path << "\n";
        }
        player.Shutdown();
    }
    SetSpriteDeviceSource(nullptr);
    return 0;
}
