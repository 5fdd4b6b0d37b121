// What the game object asks of the objects of a level: the hero, the enemies
// container, the bonus container, the background and the explosions. Each is
// a narrow interface named after what the game object needs of it; the
// subsystems that build the real objects implement them and hand them to the
// game object at start-up (GameParts). Every operation has a do-nothing
// default, so a game without some part runs over an empty world.
#pragma once

#include <memory>

#include "profiles/game_state_desc.h"

class CLevelDescr;
struct BackgroundDesc;
namespace explosion {
class IExplosionManager;
}

// The player's ship.
class IGameHero {
public:
    virtual ~IGameHero() = default;
    virtual void Init() {}
    // Fresh ship for a new level: position, armour, invulnerability.
    virtual void Reset() {}
    // Moves, collides and draws the ship for one frame.
    virtual void Update() {}
    virtual void Pause() {}
    virtual void Resume() {}
    // Moves the selected ship controller to the screen centre.
    virtual void CenterController() {}
    virtual PrimaryCannonType GetPrimaryCannonType() { return {}; }
    virtual void SetPrimaryCannonType(int /*type*/, int /*power*/) {}
    virtual int GetSelectedSecondary() { return 0; }
    virtual void SelectSecondary(int /*type*/) {}
    virtual int GetSecondaryAmmo(int /*type*/) { return 0; }
    virtual void SetSecondaryAmmo(int /*type*/, int /*count*/) {}
    // All secondary ammunition reset, the first type with ammunition selected.
    virtual void ResetSecondary() {}
};

// All troops and units of the running level.
class IGameEnemies {
public:
    virtual ~IGameEnemies() = default;
    // Builds cannons, troops and renderer for the level (troops scheduled
    // before the game's start tick are skipped).
    virtual void LoadLevel(const CLevelDescr& /*level*/) {}
    virtual void Clear() {}
    // Troops move (stage 1 of a frame, only when not paused).
    virtual void Update() {}
    // Troops update their units and fire; units and enemy bullets are drawn.
    virtual void Render() {}
    virtual bool AreTroopsFinished() { return true; }
    // The largest troop start delay, at least 1.
    virtual int GetLevelLength() { return 1; }
    virtual int GetAppearedCount(unsigned /*tick*/) { return 0; }
    virtual int GetKilledCount() { return 0; }
    // Summed health of the targets on screen.
    virtual int GetVisibleHealth() { return 0; }
    // The tick from which a resumed level replays its troops.
    virtual int GetResumePosition() { return 0; }
    virtual void Pause() {}
    virtual void Resume() {}
    // Units touching the hero's ship take their damage; true with the ship's
    // damage filled in when one did.
    virtual bool CollideWithHero(float& /*damage*/) { return false; }
    // Slow mode (a bonus): troops move at a fifth of their speed.
    virtual void SetSlowMode(bool /*on*/) {}
};

// Bonuses on screen and the timed bonus effects; one per level.
class IGameBonuses {
public:
    virtual ~IGameBonuses() = default;
    // Loads the bonus descriptions and clears the timed effects.
    virtual void Init() {}
    virtual void Clear() {}
    virtual void Update() {}
    virtual void RenderAll() {}
    // Bonuses still on screen.
    virtual int GetCount() { return 0; }
    virtual void PauseAll() {}
    virtual void ResumeAll() {}
    // Applies a bonus effect as if picked up (type 30: an extra life).
    virtual void Activate(int /*type*/, bool /*picked*/) {}
    virtual void Add(float /*x*/, float /*y*/, int /*type*/) {}
    virtual bool IsEffectActive(int /*type*/) { return false; }
};

// The level's background layers.
class IGameBackground {
public:
    virtual ~IGameBackground() = default;
    virtual void Create(const BackgroundDesc& /*desc*/, int /*tick*/) {}
    // Releases layers and renderers; the object stays for the next level.
    virtual void Destroy() {}
    virtual void RenderLowLayers(bool /*not_paused*/, int /*tick*/) {}
    virtual void RenderHighLayers(bool /*not_paused*/, int /*tick*/) {}
};

// The explosion manager of the running level: made (and loaded) at each level
// start, released at each level end.
class IExplosionsKeeper {
public:
    virtual ~IExplosionsKeeper() = default;
    // The manager, made when there is none.
    virtual explosion::IExplosionManager* Acquire() { return nullptr; }
    virtual void Release() {}
    // Draws and advances every explosion and effect.
    virtual void Update() {}
};
