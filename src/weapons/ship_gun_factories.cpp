// Each gun is wrapped so that the kinds can fire it through IShipGun.
#include "weapons/ship_gun_factories.h"

#include <utility>

#include "weapons/laser_cannon.h"
#include "weapons/lightning_cannon.h"
#include "weapons/mine_cannon.h"
#include "weapons/sec_cannon_launcher.h"
#include "weapons/ship_gun.h"

namespace {

// A gun seen as a ship gun: every IBaseCannon request goes to the gun, and a
// shot to its own firing operation (Fire).
template <typename Gun, typename Fire>
class CShipGunOf final : public IShipGun {
public:
    // The wrapped gun is default-constructed here; MakeGun initializes it afterwards through
    // GetGun.
    explicit CShipGunOf(Fire fire) : _fire(std::move(fire)) {}

    // Lets MakeGun reach the concrete gun's Init, which IShipGun does not expose.
    Gun& GetGun() { return _gun; }

    bool ShootShot(float x, float y, float vx, float vy, float ax, float ay) override
    {
        // The firing callable picks which of the six numbers reach the gun; the missile, laser and
        // lightning callables drop ax and ay.
        return _fire(_gun, x, y, vx, vy, ax, ay);
    }
    // These overrides forward each IBaseCannon request to the wrapped gun unchanged.
    int GetFrequency() override { return _gun.GetFrequency(); }
    void SetFrequency(int ticks) override { _gun.SetFrequency(ticks); }
    int GetBulletCount() override { return _gun.GetBulletCount(); }
    void Update() override { _gun.Update(); }
    void Clear() override { _gun.Clear(); }
    void ClearBullets() override { _gun.ClearBullets(); }
    void RestartFireClock() override { _gun.RestartFireClock(); }
    void SetShooter(IShooter* shooter) override { _gun.SetShooter(shooter); }
    void OnShooterDie(IShooter* shooter) override { _gun.OnShooterDie(shooter); }
    void Pause() override { _gun.Pause(); }
    void Resume() override { _gun.Resume(); }
    bool HitTest(float damage, const CPolygon* polygon) override { return _gun.HitTest(damage, polygon); }

private:
    // Held by value, so the gun lives exactly as long as the wrapper that the shared_ptr owns.
    Gun _gun;
    Fire _fire;
};

// Gun must be named explicitly; Desc and Fire are deduced from the arguments.
template <typename Gun, typename Desc, typename Fire>
std::shared_ptr<IShipGun> MakeGun(const Desc& shell, int owner, Fire fire)
{
    // The wrapper is built first, then the gun inside it is initialized with the kind's shell and
    // owner, so the factory returns a gun that is ready to fire.
    auto gun = std::make_shared<CShipGunOf<Gun, Fire>>(std::move(fire));
    gun->GetGun().Init(shell, owner);
    return gun;
}

} // namespace

// Each call replaces any earlier factory of its kind, so running this twice leaves the same four
// registrations.
void RegisterShipGuns()
{
    // Missile shells get a CSecCannonLauncher fired through Shoot with the point and speed.
    RegisterMissileGun([](const LauncherDescr& shell, int owner) {
        return MakeGun<CSecCannonLauncher>(shell, owner,
                                           [](CSecCannonLauncher& gun, float x, float y, float vx, float vy, float,
                                              float) { return gun.Shoot(x, y, vx, vy); });
    });
    // Laser shells get a CLaserCannon fired through ShootBeam; the acceleration is ignored.
    RegisterLaserGun([](const LaserDesc& shell, int owner) {
        return MakeGun<CLaserCannon>(shell, owner, [](CLaserCannon& gun, float x, float y, float vx, float vy, float,
                                                      float) { return gun.ShootBeam(x, y, vx, vy); });
    });
    // Only the grenade gun uses the acceleration: all six values go to ShootGrenade.
    RegisterGrenadeGun([](const MineDesc& shell, int owner) {
        return MakeGun<CMineCannon>(shell, owner,
                                    [](CMineCannon& gun, float x, float y, float vx, float vy, float ax, float ay) {
                                        return gun.ShootGrenade(x, y, vx, vy, ax, ay);
                                    });
    });
    // Lightning shells get a CLightningCannon fired through Shoot, again without the acceleration.
    RegisterLightningGun([](const LightningDesc& shell, int owner) {
        return MakeGun<CLightningCannon>(shell, owner,
                                         [](CLightningCannon& gun, float x, float y, float vx, float vy, float,
                                            float) { return gun.Shoot(x, y, vx, vy); });
    });
}
