// The game object as the hero sees it; see game_hero_world.h.
#include "gameplay/game_hero_world.h"

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_parts.h"

unsigned CGameHeroWorld::GetTimer()
{
    return _game.GetTimer();
}

bool CGameHeroWorld::IsPaused()
{
    return _game.IsPaused();
}

bool CGameHeroWorld::IsHeroActive()
{
    return _game.IsHeroActive();
}

bool CGameHeroWorld::IsGroundLevel()
{
    return _game.IsGroundLevel();
}

float CGameHeroWorld::GetPlayerRank()
{
    return _game.GetPlayerRank();
}

int CGameHeroWorld::ScreenWidth()
{
    return _input.Devices().ScreenWidth();
}

int CGameHeroWorld::ScreenHeight()
{
    return _input.Devices().ScreenHeight();
}

void CGameHeroWorld::LoseLife()
{
    _game.LoseLife();
}

void CGameHeroWorld::AddLife()
{
    _game.AddLife();
}

void CGameHeroWorld::AddScore(int points)
{
    _game.AddScore(points);
}

// Shakes the screen and puts the game into its dying state; what the dying state does next is up
// to the game.
void CGameHeroWorld::OnHeroDeath()
{
    _game.GetScreenShaker()->Start();
    _game.ChangeGameState(gsDying);
}

// Returns false, leaving damage untouched, while the game has no enemies object.
bool CGameHeroWorld::CollideWithHero(float& damage)
{
    IGameEnemies* enemies = _game.GetEnemies();
    return enemies != nullptr && enemies->CollideWithHero(damage);
}

// Without an engine or a sound keeper, loading is skipped; it is not an error.
void CGameHeroWorld::LoadSample(const std::string& alias)
{
    if (g_EngineCore && g_EngineCore->GetSoundKeeper())
        g_EngineCore->GetSoundKeeper()->LoadSample(alias);
}

void CGameHeroWorld::PlaySample(const std::string& alias)
{
    if (g_EngineCore && g_EngineCore->GetSoundKeeper())
        g_EngineCore->GetSoundKeeper()->PlaySample(alias);
}

// The input is made first because the world keeps a reference to it. The world is then shared into
// the hero, and the input gets the hero last, since the hero needs the world to be built. Both end
// up owned by parts, so the input outlives nothing that refers to it.
CGameHero* AddPlayerParts(c3DGame& game, GameParts& parts, HeroWeapons weapons,
                          std::shared_ptr<IGameInputDevices> devices, std::optional<float> keyboard_speed)
{
    auto input = std::make_unique<CPlayerInput>(game, std::move(devices), keyboard_speed);
    auto world = std::make_shared<CGameHeroWorld>(game, *input);
    auto hero = std::make_unique<CGameHero>(std::move(world), std::move(weapons));
    input->SetHero(hero.get());
    // The raw pointer is taken before the move, because moving empties the unique_ptr.
    CGameHero* made = hero.get();
    parts.input = std::move(input);
    parts.hero = std::move(hero);
    return made;
}
