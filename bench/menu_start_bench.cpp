// Time from the start of the program to the first drawn frame of its menu,
// headless: the engine core on the OpenGL device (SDL's offscreen driver),
// the language with its fonts, the profile database, the menu's resources,
// background, panels and music, and passes of the menu loop until one frame
// is drawn (the logo's first). Target: 0.3 s.
//   build/normal/bench/menu_start_bench
#include <benchmark/benchmark.h>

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

#include "headless_bench_main.h"

namespace {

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
    return bench::HeadlessMain(argc, argv, "vantrel_menu_bench");
}
