// The registered gun factories of the kinds whose guns live elsewhere.
#include "weapons/ship_gun.h"

#include <utility>

namespace {
// Each shell type gets its own function-local static factory, so the four kinds never share a
// slot; a slot stays an empty function until its kind is registered.
template <typename Desc>
ShipGunFactory<Desc>& Slot()
{
    // Built on first use, so a lookup that runs before any registration finds an empty function
    // rather than an unconstructed object.
    static ShipGunFactory<Desc> factory;
    return factory;
}
} // namespace

// Move-assignment replaces whatever factory the slot held before.
void RegisterMissileGun(ShipGunFactory<LauncherDescr> factory) { Slot<LauncherDescr>() = std::move(factory); }
void RegisterLaserGun(ShipGunFactory<LaserDesc> factory) { Slot<LaserDesc>() = std::move(factory); }
void RegisterGrenadeGun(ShipGunFactory<MineDesc> factory) { Slot<MineDesc>() = std::move(factory); }
void RegisterLightningGun(ShipGunFactory<LightningDesc> factory) { Slot<LightningDesc>() = std::move(factory); }

// Returned by reference, so a caller that keeps the reference sees any later registration in that
// slot.
const ShipGunFactory<LauncherDescr>& MissileGunFactory() { return Slot<LauncherDescr>(); }
const ShipGunFactory<LaserDesc>& LaserGunFactory() { return Slot<LaserDesc>(); }
const ShipGunFactory<MineDesc>& GrenadeGunFactory() { return Slot<MineDesc>(); }
const ShipGunFactory<LightningDesc>& LightningGunFactory() { return Slot<LightningDesc>(); }
