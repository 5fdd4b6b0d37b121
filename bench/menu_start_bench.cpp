// Time from the start of the program to the first drawn frame of its menu,
// headless: the engine core on the OpenGL device (SDL's offscreen driver),
// the language with its fonts, the profile database, the menu's resources,
// background, panels and music, and passes of the menu loop until one frame
// is drawn (the logo's first). Target: 0.3 s.
//   build/normal/bench/menu_start_bench
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_menu.h"
#include "engine/engine_core.h"
#include "engine/save_dir.h"
#include "engine/sound_keeper.h"
#include "gui/language_keeper.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"

namespace fs = std::filesystem;

namespace {

// The shipped content.
const fs::path kData = VANTREL_DATA_DIR;

void StartToFirstMenuFrame(benchmark::State& state)
{
    for (auto _ : state) {
        auto core = std::make_unique<CEngineCore>(CEngineCore::Services{});
        if (!core->Init(true)) {
            state.SkipWithError("the engine did not start");
            return;
        }
        g_EngineCore = core.get();
        core->AddReleaseAtExit([] {
            if (CTextureKeeper* textures = CTextureKeeper::Instance())
                textures->ReleaseAll();
        });
        const SpriteDeviceSource previous =
            SetSpriteDeviceSource([&core] { return core->GetRenderDevice()->GetDevice(); });
        GetLanguageKeeper()->LoadLanguages();
        GetLanguageKeeper()->SelectLanguage(0);
        CSaveDir save_dir;
        CGameStateKeeper settings(&save_dir);
        PROFILES::CUserProfiles profiles(&save_dir);
        profiles.Init();
        CDifficultyList difficulties;
        difficulties.Load();
        CGameMenu::Services services;
        services.profiles = &profiles;
        services.settings = &settings;
        services.difficulties = &difficulties;
        {
            CGameMenu menu(std::move(services));
            menu.Init();
            menu.PrepareMenu({});
            menu.StartLoop();
            const int frames = core->GetFrameCount();
            while (core->GetFrameCount() == frames && menu.RunPass()) {
            }
            state.PauseTiming();
            menu.FinishLoop();
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
        core.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path home = fs::temp_directory_path() / "vantrel_menu_bench";
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    fs::current_path(kData);
    SDL_Init(SDL_INIT_VIDEO);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
