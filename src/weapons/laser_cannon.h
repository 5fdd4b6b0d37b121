// The laser: beams that grow taller after a delay, may stay held on the unit
// or ship that fired them, fade out in the last part of their life and die
// at their first hit (unless immortal) with the shell's sample, never with
// an explosion. A held beam is turned about the middle of its top edge, so
// turning it to face upwards makes it stretch up from the muzzle.
#pragma once

#include "weapons/cannon.h"
#include "weapons/ship_shells.h"

class IShooter;

class CLaserBullet : public CCannonBullet {
public:
    // Follows its shooter; cleared when the shooter dies, which ends the beam.
    bool _attached = false;
    IShooter* _shooter = nullptr;
    // The beam's top-left corner relative to the shooter's position.
    CVector _offset;
    // The tick from which the beam grows.
    uint32_t _grow_at = 0;
};

class CLaserCannon : public CCannon {
public:
    void Init(const LaserDesc& desc, int owner);
    // A beam whose top-left corner is (x, y); false while the interval runs.
    // Free fire is not consulted.
    bool ShootBeam(float x, float y, float vx, float vy);
    // The beam goes with the shell's sample and no explosion.
    void KillBeam(unsigned i);

    void SetShooter(IShooter* shooter) override { _shooter = shooter; }
    // Beams held on that shooter vanish in the next update.
    void OnShooterDie(IShooter* shooter) override;
    CParticle* NewParticle() override;
    // Beams always hit with the shell's full damage.
    bool HitEnemies(unsigned num) override;
    void OnBulletHit(unsigned i) override;
    const BaseShellDesc& GetDesc() const override { return _laser_desc; }

    CLaserBullet* GetBeam(unsigned i);

protected:
    void UpdateBullets() override;

private:
    IShooter* _shooter = nullptr;
    LaserDesc _laser_desc;
};
