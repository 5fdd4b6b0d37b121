// The long-lived objects' order of life; see long_lived_objects.h.
#include "app/long_lived_objects.h"

#include "engine/engine_core.h"
#include "engine/save_dir.h"
#include "engine/static_text_registry.h"
#include "gameplay/c3d_game.h"
#include "platform/audio_library.h"
#include "platform/process_exit.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "sprites/texture_keeper.h"

namespace {

CLongLivedObjects* g_living = nullptr;

void EndLiving()
{
    if (g_living)
        g_living->End();
}

} // namespace

CLongLivedObjects::CLongLivedObjects()
{
    (void)g_profiles;
    (void)g_difficulties;
    (void)g_GameStateKeeper;
    CSaveDir::Instance().Init();
    GetStaticTextRegistry();
    CTextureKeeper::Instance();
    g_EngineCore = &CEngineCore::Instance();
    g_living = this;
    platform::SetExitTeardown(EndLiving);
    try {
        GetGame();
    } catch (...) {
        // An object half made runs no destructor: the core made above ends
        // here, before the caller hears of the failure.
        End();
        throw;
    }
}

CLongLivedObjects::~CLongLivedObjects()
{
    End();
}

void CLongLivedObjects::End()
{
    if (g_living != this)
        return;
    g_living = nullptr;
    platform::SetExitTeardown(nullptr);
    DestroyGame();
    // The core stays reachable, shut down, for whatever static destruction asks.
    CEngineCore::Instance().Shutdown();
    // The sound output its keeper opened ends here too: no mixing thread runs
    // on through the process's exit and the checks made there.
    platform::AudioLibrary().Close();
}
