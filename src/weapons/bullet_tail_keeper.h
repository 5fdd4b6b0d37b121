// The trails of one gun's bullets, drawn one of two ways: a sprite tail (a
// CBulletTail that drops sprites behind every bullet every `frequency` + 1
// ticks), or a particle-effect tail (one emitter per live bullet, lent by
// the explosion manager and kept on the bullet's centre). A tail with an
// emitter name is always a particle-effect tail. The gun draws the tails
// before its bullets and advances them after moving the bullets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "weapons/bullet_tail.h"
#include "weapons/explosion_manager.h"
#include "weapons/shell_desc.h"

class CParticlesSys;

class CBulletTailKeeper {
public:
    CBulletTailKeeper() = default;
    // Lent emitters are not returned: undrawn, the effect player drops them.
    ~CBulletTailKeeper();
    CBulletTailKeeper(const CBulletTailKeeper&) = delete;
    CBulletTailKeeper& operator=(const CBulletTailKeeper&) = delete;

    // The gun whose particles are the bullets (not owned) and the trail.
    // Without an emitter, a zero density, frequency or lifetime or an empty
    // texture give no trail.
    void Create(CParticlesSys* gun, const TailDesc& desc);
    void Render();
    // Not called while the game is paused.
    void Update();
    void ClearTail();
    // The next puff waits its interval from the current tick (a level's
    // clock starts again at 0).
    void RestartClock();
    // Drops `density` sprites behind every bullet, spread at random across a
    // band `range` pixels wide centred on the bullet (no spread for a range
    // that is not positive).
    void Emit();
    // One lent emitter per bullet, matched by list position, each moved to
    // its bullet's centre. Ids the current manager did not lend (it was
    // released since) are forgotten first.
    void SyncEmitters();

    const std::vector<explosion::EmitterId>& GetEmitters() const { return _emitters; }
    const CBulletTail* GetTail() const { return _tail.get(); }
    bool IsPyro() const { return _is_pyro; }

private:
    CParticlesSys* _gun = nullptr;
    TailDesc _desc;
    std::unique_ptr<CBulletTail> _tail;
    std::vector<explosion::EmitterId> _emitters;
    bool _is_pyro = false;
    uint32_t _last_emit = 0;
};
