// The missile launcher gun. A player's homing missile climbs straight up
// while it is in the bottom part of the screen, then chases a unit above the
// hero that no other missile of the launcher chases, the lowest one first,
// and picks another when its unit is gone; with none left it flies up its
// launch column. An enemy's homing missile chases the hero's centre. Missiles
// cannot be shot down.
#pragma once

#include "weapons/base_cannon.h"
#include "weapons/launcher.h"
#include "weapons/sec_cannon_missile.h"

class CSecCannonLauncher : public CLauncher, public IBaseCannon {
public:
    ~CSecCannonLauncher() override;

    // IBaseCannon.
    int GetFrequency() override { return int(_frequency); }
    void SetFrequency(int ticks) override { _frequency = uint32_t(ticks); }
    int GetBulletCount() override { return int(getParticleCount()); }
    void Update() override { CLauncher::Update(); }
    void Clear() override { CLauncher::Clear(); }
    void ClearBullets() override { RemoveAllParticles(); }
    void RestartFireClock() override { CLauncher::RestartFireClock(); }
    void Pause() override { StopAnimations(); }
    void Resume() override { PlayAnimations(); }
    bool HitTest(float /*damage*/, const CPolygon* /*polygon*/) override { return false; }

    CParticle* NewParticle() override;
    bool Shoot(float x, float y, float vx, float vy) override;
    // The lowest unit above the hero that no missile of this launcher
    // chases; (-999, -999, -1) when there is none.
    CUnitRef ChooseTarget();
    CSecCannonMissile* GetMissile(unsigned i);
    CVector GetAim() const { return _aim; }

protected:
    void UpdateMissiles() override;

private:
    void UpdateTarget(CSecCannonMissile& missile);
    void Steer(CSecCannonMissile& missile);
};
