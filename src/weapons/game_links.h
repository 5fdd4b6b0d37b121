// What the weapons need of the running game, declared here as small
// interfaces so that this library links only downward: the game's tick and
// pause, its generator, the hero and the enemies as targets, the mission
// statistics, the explosion manager, the sample player and the playfield.
// The game fills a GameLinks at level start (SetGameLinks); every link may be
// left empty, and then the weapons behave as in a world without that part
// (tick 0 and never paused, nothing to hit, no sound).
#pragma once

#include <cstdint>
#include <vector>

#include "weapons/unit_coords.h"

class CPolygon;
class CTexturedRect;
class ISoundKeeper;
namespace explosion {
class IExplosionManager;
}

// The game's time: ticks counted once per unpaused frame.
class IGameClock {
public:
    virtual uint32_t GetTimer() const = 0;
    virtual bool IsPaused() const = 0;

protected:
    ~IGameClock() = default;
};

// The 15-bit generator the game's logic draws from. It is seeded only from
// game time, so a level replayed from recorded input draws the same numbers.
class IGameRandom {
public:
    // The next value, 0..32767.
    virtual int Rand() = 0;
    virtual void Seed(uint32_t seed) = 0;

protected:
    ~IGameRandom() = default;
};

// The hero as the target of enemy shots.
class IHeroTarget {
public:
    // False while the hero cannot be hit at all (then its own killable
    // bullets cannot be hit either).
    virtual bool CanBeHit() const = 0;
    // The shot's polygon met the ship (which takes the damage unless
    // shielded) or one of the hero's killable bullets, which took the shot.
    virtual bool HitTest(float damage, const CPolygon* polygon) = 0;

protected:
    ~IHeroTarget() = default;
};

// The enemies as targets of the player's shots.
class IEnemyTargets {
public:
    // Damages every hittable unit the polygon meets; true when any was hit.
    virtual bool HitUnits(float damage, const CPolygon* polygon) = 0;
    // The rest is what aiming and sticking weapons (missiles, lightning,
    // infections) ask; without an answer they find nothing to aim at.

    // Every unit or part that can be hit now, with its centre (a copy).
    virtual void GetTargets(std::vector<CUnitCoords>& out) { out.clear(); }
    // The one unit or part named takes the damage when the polygon meets it
    // (damage 0 only asks whether they touch); true when it did.
    virtual bool DamageTarget(const CUnitRef& /*ref*/, float /*damage*/, const CPolygon* /*polygon*/)
    {
        return false;
    }
    // The unit or part is alive and can be hit.
    virtual bool IsTargetValid(const CUnitRef& /*ref*/) { return false; }
    // Its centre, when it is valid.
    virtual bool GetTargetPos(const CUnitRef& /*ref*/, float& /*x*/, float& /*y*/) { return false; }
    // The angle its sprite is turned by, when it is valid.
    virtual bool GetTargetAngle(const CUnitRef& /*ref*/, float& /*angle*/) { return false; }

protected:
    ~IEnemyTargets() = default;
};

// The mission statistics.
class IGameStats {
public:
    virtual void AddHits(int count) = 0;

protected:
    ~IGameStats() = default;
};

// The part of the screen the game is played on (pixels of the logical screen).
struct PlayfieldBounds {
    float left = 0.0f;
    float right = 800.0f;
    float screen_height = 600.0f;
    float screen_width = 800.0f;
};

struct GameLinks {
    IGameClock* clock = nullptr;
    IGameRandom* random = nullptr;
    IHeroTarget* hero = nullptr;
    IEnemyTargets* enemies = nullptr;
    IGameStats* stats = nullptr;
    explosion::IExplosionManager* explosions = nullptr;
    // Empty: the engine core's sound keeper, when there is an engine core.
    ISoundKeeper* sounds = nullptr;
    PlayfieldBounds playfield;
};

// Replaces the links; GameLinks{} cuts the weapons off from the game.
void SetGameLinks(const GameLinks& links);
const GameLinks& GetGameLinks();

// Shorthands over the links, each safe with an empty link.
uint32_t GameTick();
bool IsGamePaused();
// The game's generator, or the process-wide one when the game gave none.
int GameRand();
void SeedGameRandom(uint32_t seed);
// min + GameRand() % (max - min); equal bounds give min.
int GameRandomInt(int min_val, int max_val);
void LoadGameSample(const char* alias);
void PlayGameSample(const char* alias);
void CreateGameExplosion(const char* alias, float x, float y);

// True when the rectangle lies wholly outside the playfield: left of its left
// bound, right of its right bound, above the screen or below it. Touching a
// bound is inside. Null is never outside.
bool IsOutsidePlayfield(const CTexturedRect* rect);
