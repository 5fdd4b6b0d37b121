// The guns of the missile, laser, grenade and lightning kinds are built in
// their own files and reach the kinds only through this: a gun that answers
// IBaseCannon and fires one shot from a point with a speed (and, for the
// grenades, an acceleration). Each kind asks a factory registered here for a
// gun of one of its shells; a kind without a registered factory has no gun
// and refuses its shots (logged by the kind).
#pragma once

#include <functional>
#include <memory>

#include "weapons/base_cannon.h"
#include "weapons/ship_shells.h"

class IShipGun : public IBaseCannon {
public:
    // One shot from (x, y); true when the gun fired (its interval allowed it).
    virtual bool ShootShot(float x, float y, float vx, float vy, float ax, float ay) = 0;
};

template <typename Desc>
using ShipGunFactory = std::function<std::shared_ptr<IShipGun>(const Desc& shell, int owner)>;

// Each replaces the factory of its kind; an empty function removes it.
void RegisterMissileGun(ShipGunFactory<LauncherDescr> factory);
void RegisterLaserGun(ShipGunFactory<LaserDesc> factory);
void RegisterGrenadeGun(ShipGunFactory<MineDesc> factory);
void RegisterLightningGun(ShipGunFactory<LightningDesc> factory);

const ShipGunFactory<LauncherDescr>& MissileGunFactory();
const ShipGunFactory<LaserDesc>& LaserGunFactory();
const ShipGunFactory<MineDesc>& GrenadeGunFactory();
const ShipGunFactory<LightningDesc>& LightningGunFactory();
