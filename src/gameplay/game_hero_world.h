// The game object as the hero sees it, and the wiring of the player's parts
// (hero and input) into the game object's parts.
#pragma once

#include "gameplay/game_hero.h"
#include "gameplay/hero_world.h"
#include "gameplay/player_input.h"

class c3DGame;
struct GameParts;

class CGameHeroWorld final : public IHeroWorld {
public:
    CGameHeroWorld(c3DGame& game, CPlayerInput& input) : _game(game), _input(input) {}

    unsigned GetTimer() override;
    bool IsPaused() override;
    bool IsHeroActive() override;
    bool IsGroundLevel() override;
    float GetPlayerRank() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    float GetControllerX() override { return _input.GetControllerX(); }
    float GetControllerY() override { return _input.GetControllerY(); }
    void SetControllerPosition(int x, int y) override { _input.SetControllerPosition(x, y); }
    void LoseLife() override;
    void AddLife() override;
    void AddScore(int points) override;
    void OnHeroDeath() override;
    // The explosion manager is reached once the weapons plug in; until then
    // no explosion.
    void CreateExplosion(const std::string& /*name*/, float /*x*/, float /*y*/) override {}
    bool CollideWithHero(float& damage) override;
    void LoadSample(const std::string& alias) override;
    void PlaySample(const std::string& alias) override;

private:
    c3DGame& _game;
    CPlayerInput& _input;
};

// The hero and the player's input of the game, put into its parts; the hero
// gets the weapon slots given (empty ones: unarmed). Returns the hero.
CGameHero* AddPlayerParts(c3DGame& game, GameParts& parts, HeroWeapons weapons = {},
                          std::shared_ptr<IGameInputDevices> devices = nullptr,
                          std::optional<float> keyboard_speed = std::nullopt);
