// The enemies container plugged into the game: the game object's view of it
// (IGameEnemies), and the game as the enemies see it (rules, score, bonuses,
// the hero). AddEnemyParts puts it into the game's parts and links it to the
// weapons (targets), so the program flies the troops of its levels.
#pragma once

#include <memory>

#include "enemies/enemies_container.h"
#include "enemies/enemy_links.h"
#include "gameplay/game_world_parts.h"

class c3DGame;
class CGameHero;
struct GameParts;

class CGameEnemies final : public IGameEnemies,
                           public IEnemyGame,
                           public IBonusDropper,
                           public IEnemyHero,
                           public IGameClock {
public:
    // hero may be null (the enemies then see no hero).
    CGameEnemies(c3DGame& game, CGameHero* hero);
    ~CGameEnemies() override;

    // IGameEnemies: the container is made (and Settings\Enemies.xml read) at
    // the first level; without that file the levels have no enemies.
    void LoadLevel(const CLevelDescr& level) override;
    void Clear() override;
    void Update() override;
    void Render() override;
    bool AreTroopsFinished() override;
    int GetLevelLength() override;
    int GetAppearedCount(unsigned tick) override;
    int GetKilledCount() override;
    int GetVisibleHealth() override;
    int GetResumePosition() override;
    void Pause() override;
    void Resume() override;
    bool CollideWithHero(float& damage) override;
    void SetSlowMode(bool on) override;

    // IEnemyGame
    bool IsGroundLevel() const override;
    float GetEnemyHealthFactor() const override;
    void AddScore(int points) override;
    // IBonusDropper: through the game object to its bonus container.
    void AddBonus(float x, float y, int type) override;
    void OnBonusCarrierCreated(int type) override;
    // IEnemyHero
    float GetCenterX() const override;
    float GetCenterY() const override;
    const CPolygon* GetShipPolygon() override;

    // IGameClock: the game's ticks, for the weapons' links when nothing else
    // gave them a clock.
    uint32_t GetTimer() const override;
    bool IsPaused() const override;

    // Null before the first level.
    CEnemiesContainer* GetContainer() { return _container.get(); }

private:
    c3DGame& _game;
    CGameHero* _hero;
    std::unique_ptr<CEnemiesContainer> _container;
};

// Puts the enemies into the game's parts (after the hero, whom they look at
// and collide with) and links them: the enemies to the game, the weapons to
// the enemies as targets (and to the game's clock when they have none),
// enemy cannons aimed "to_user" to the hero. The links are cut again when
// the part is destroyed.
CGameEnemies* AddEnemyParts(c3DGame& game, GameParts& parts);
