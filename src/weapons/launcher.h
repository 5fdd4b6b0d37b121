// The missile particle system: missiles fired at an interval, accelerated,
// drawn with their tails, tested against the enemies (the player's) or the
// hero (an enemy's) and exploding as "Kirpich" when their health is gone.
// How missiles fly is the launcher kind's business (UpdateMissiles).
//
// Per frame (Update): tails drawn, missiles drawn, hits tested; then, unless
// the game is paused, missiles moved and tails advanced.
#pragma once

#include <cstdint>
#include <memory>

#include "sprites/animation.h"
#include "sprites/particles_sys.h"
#include "weapons/ship_shells.h"

class CBulletTailKeeper;

// The explosion every missile ends in.
inline constexpr const char* kMissileExplosion = "Kirpich";
// Ticks a missile flies before it explodes on its own.
inline constexpr int kMissileLifetime = 200;

class CLauncher : public CParticlesSys {
public:
    CLauncher();
    ~CLauncher() override;

    void Render() override { Update(); }
    void Update() override;
    void Clear() override;
    virtual bool HasTarget() { return true; }
    virtual void Init(const LauncherDescr& desc, int owner);
    // One missile centred on (x, y), its speed growing by |acceleration| of
    // each component per tick; false while the interval runs (unless free fire).
    virtual bool Shoot(float x, float y, float vx, float vy);
    virtual void DisableFireRate() { _free_fire = true; }
    virtual void EnableFireRate() { _free_fire = false; }
    // The next missile waits a full interval from the current tick.
    void RestartFireClock();
    virtual void CheckHits();

    const LauncherDescr& GetDesc() const { return _desc; }
    int GetOwner() const { return _owner; }

protected:
    virtual void UpdateMissiles() {}
    // The missile goes in its explosion.
    void Explode(unsigned i);

    CAnimation _missile_ani;
    std::unique_ptr<CBulletTailKeeper> _tail_keeper;
    int _owner = -1;
    bool _homing = false;
    CVector _aim;
    bool _free_fire = false;
    uint32_t _last_shot = 0;
    uint32_t _frequency = 0;
    float _damage = 0.0f;
    LauncherDescr _desc;
};
