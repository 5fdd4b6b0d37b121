// What the enemies need of the running game beyond the weapons' links
// (tick, pause, explosions, samples and the playfield come from
// weapons/game_links.h): the game's rules, the hero, the bonuses and the
// craters. Each is a narrow interface the higher subsystem implements and
// hands down at start-up (SetEnemyLinks). Any link may be left empty; the
// enemies then behave as in a world without that part: a flying level at
// difficulty factor 1 with no score, no hero in the middle of nowhere
// (the playfield's centre, nothing to touch), no bonuses and no craters.
#pragma once

#include "enemies/crater_maker.h"

class CPolygon;

class IEnemyGame {
public:
    virtual bool IsGroundLevel() const = 0;
    // The current difficulty's factor on unit health.
    virtual float GetEnemyHealthFactor() const = 0;
    // Points for a kill, before the difficulty's score factor.
    virtual void AddScore(int points) = 0;

protected:
    ~IEnemyGame() = default;
};

// The hero as the enemies see it: where to look, follow and dive to, and the
// ship's outline that units collide with.
class IEnemyHero {
public:
    virtual float GetCenterX() const = 0;
    virtual float GetCenterY() const = 0;
    // Null while the ship has no outline (nothing collides then).
    virtual const CPolygon* GetShipPolygon() = 0;

protected:
    ~IEnemyHero() = default;
};

// Where a troop's bonus goes when its bonus unit is killed.
class IBonusDropper {
public:
    virtual void AddBonus(float x, float y, int type) = 0;
    // A troop carrying this bonus type was made.
    virtual void OnBonusCarrierCreated(int type) = 0;

protected:
    ~IBonusDropper() = default;
};


struct EnemyLinks {
    IEnemyGame* game = nullptr;
    IEnemyHero* hero = nullptr;
    IBonusDropper* bonuses = nullptr;
    ICraterMaker* craters = nullptr;
};

// Replaces the links; EnemyLinks{} cuts the enemies off from the game.
void SetEnemyLinks(const EnemyLinks& links);
const EnemyLinks& GetEnemyLinks();

// Shorthands over the links, each safe with an empty link.
bool EnemyIsGroundLevel();
float EnemyHealthFactor();
void EnemyAddScore(int points);
// The hero's centre; without a hero, the middle of the playfield's bottom.
float EnemyHeroCenterX();
float EnemyHeroCenterY();
const CPolygon* EnemyHeroPolygon();
void EnemyDropBonus(float x, float y, int type);
void EnemyBonusCarrierCreated(int type);
void EnemyAddCrater(float x, float y, int type);
