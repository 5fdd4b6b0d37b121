// The weapons' links to the running game and the shorthands over them.
#include "weapons/game_links.h"

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "platform/crt_random.h"
#include "sprites/textured_rect.h"
#include "weapons/explosion_manager.h"

namespace {

// Every pointer starts null and the playfield starts at 800 by 600, until SetGameLinks replaces
// them.
GameLinks g_Links;

ISoundKeeper* Sounds()
{
    // A linked sound keeper is used first, then the engine core's keeper, and otherwise null.
    if (g_Links.sounds != nullptr) {
        return g_Links.sounds;
    }
    return g_EngineCore != nullptr ? g_EngineCore->GetSoundKeeper() : nullptr;
}

} // namespace

void SetGameLinks(const GameLinks& links)
{
    g_Links = links;
}

const GameLinks& GetGameLinks()
{
    return g_Links;
}

uint32_t GameTick()
{
    return g_Links.clock != nullptr ? g_Links.clock->GetTimer() : 0;
}

bool IsGamePaused()
{
    return g_Links.clock != nullptr && g_Links.clock->IsPaused();
}

int GameRand()
{
    // Without a linked generator, the C runtime one is used. SeedGameRandom seeds whichever of the
    // two GameRand would draw from at that moment.
    return g_Links.random != nullptr ? g_Links.random->Rand() : platform::CrtRand();
}

void SeedGameRandom(uint32_t seed)
{
    if (g_Links.random != nullptr) {
        g_Links.random->Seed(seed);
    } else {
        platform::CrtSrand(seed);
    }
}

int GameRandomInt(int min_val, int max_val)
{
    if (min_val >= max_val) {
        return min_val;
    }
    // The span is taken in 64 bits, so max - min cannot overflow an int. The result runs from min
    // to max - 1: for example, (3, 7) gives 3 to 6.
    const int64_t span = int64_t(max_val) - min_val;
    return static_cast<int>(min_val + GameRand() % span);
}

void LoadGameSample(const char* alias)
{
    // A null or empty alias returns before any sound keeper is looked up.
    if (alias == nullptr || *alias == '\0') {
        return;
    }
    if (ISoundKeeper* sounds = Sounds()) {
        sounds->LoadSample(alias);
    }
}

void PlayGameSample(const char* alias)
{
    if (alias == nullptr || *alias == '\0') {
        return;
    }
    if (ISoundKeeper* sounds = Sounds()) {
        sounds->PlaySample(alias);
    }
}

void CreateGameExplosion(const char* alias, float x, float y)
{
    // With no linked manager, nothing is made; GetExplosionManager is not called.
    if (g_Links.explosions != nullptr) {
        g_Links.explosions->CreateExplosion(alias, x, y);
    }
}

bool IsOutsidePlayfield(const CTexturedRect* rect)
{
    if (rect == nullptr) {
        return false;
    }
    const PlayfieldBounds& field = g_Links.playfield;
    // The comparisons are strict. Vertically, the test uses 0 and screen_height, not the left and
    // right bounds. For example, x = -50 with width 40 ends at -10, which is less than a left
    // bound of 0, so the rectangle is outside.
    return rect->GetX() + rect->GetWidth() < field.left || rect->GetX() > field.right ||
           rect->GetY() + rect->GetHeight() < 0 || rect->GetY() > field.screen_height;
}
