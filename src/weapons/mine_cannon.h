// The grenade gun: grenades that fly as basic bullets do and burst into
// fragments when their fuse runs out or they hit, and the infections they
// leave on the units they hit. Infections are updated (damage, spreading,
// bursting) in the gun's hit test, so they stop while the game is paused.
//
// Kept on purpose: a grenade that meets a unit this gun has already infected
// damages it but flies on, so it hurts that unit on every frame it stays
// over it; an immortal grenade hits nothing and only bursts on time.
#pragma once

#include <memory>
#include <vector>

#include "weapons/cannon.h"
#include "weapons/infection.h"
#include "weapons/ship_shells.h"
#include "weapons/slivers.h"

class CGrenade : public CCannonBullet {
public:
    // The tick at which it bursts.
    uint32_t _burst_at = 0;
};

class CMineCannon : public CCannon {
public:
    void Init(const MineDesc& desc, int owner);
    // A grenade centred on (x, y); false while the interval runs. Free fire
    // is not consulted.
    bool ShootGrenade(float x, float y, float vx, float vy, float ax, float ay);
    // Infections that are over go (bursting if the shell says so), then the
    // living ones pass themselves on.
    void UpdateInfections();
    bool HasInfection(const CUnitRef& target) const;

    // Grenades + infections + fragments in flight.
    int GetBulletCount() override;
    void Update() override;
    void Clear() override;
    // Grenades and infections go; fragments in flight stay.
    void ClearBullets() override;
    CParticle* NewParticle() override;
    void CheckHits() override;
    bool HitEnemies(unsigned num) override;
    void KillBullet(unsigned i) override;
    const BaseShellDesc& GetDesc() const override { return _mine_desc.shell; }

    CSlivers& GetSlivers() { return _slivers; }
    size_t GetInfectionCount() const { return _infections.size(); }
    const CInfection& GetInfection(size_t k) const { return *_infections.at(k); }

private:
    void AddInfection(const CUnitRef& target);

    CSlivers _slivers;
    MineDesc _mine_desc;
    std::vector<std::shared_ptr<CInfection>> _infections;
};
