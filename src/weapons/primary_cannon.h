// The primary gun: it draws on a recharging battery, and its power grows
// and shrinks through power-up levels, each level with its own shots. Every
// type has a super shot, fired once when a power-up would lift the gun past
// its top level. Read from the PrimaryWeapon elements of WeaponUser.xml:
//
//   <PrimaryWeapon max_energy="300">
//     <PowerUp consumption="4" energy_needed="0"><Shot .../></PowerUp>
//     <PowerUp consumption="6" energy_needed="100"><Shot .../><Shot .../></PowerUp>
//     <SuperShot><Shot .../></SuperShot>
//   </PrimaryWeapon>
//
// The type's position among the elements is its number, a PowerUp's
// position its level. A super shot's shots fire at once (frequency 0).
#pragma once

#include <vector>

#include "engine/primary_cannon_type.h"
#include "weapons/battery.h"
#include "weapons/weapon_slot.h"

class CPrimaryCannon : public CWeaponSlot {
public:
    struct CannonDesc {
        std::vector<PGShotDesc> shots;
        int consumption = 0;    // energy one firing costs
        int energy_needed = 0;  // power from which the level applies
    };
    struct PGTypeDesc {
        std::vector<CannonDesc> levels;
        CannonDesc super_shot;
        int max_energy = 0;
    };

    void Init(int type, int level, const WeaponFiles& files = {});
    int LoadDesc();
    void SetBattery(int index);
    int GetBatteryIndex() const { return _battery.index; }
    int GetBatteryCapacity() const { return _battery.capacity; }
    int GetEnergy() const { return _battery.energy; }
    void Recharge(int amount) { _battery.Recharge(amount); }
    // The guns' frame, then (unless the game is paused) the battery's recharge.
    void Update();
    // The current level's shots from the ship's centre, when the energy is
    // above the level's consumption; the battery pays once per firing.
    bool Fire();
    void FireSuperShot();
    // A type past the end (negative ones too) becomes the last type; a level
    // past the top becomes the top and fires the super shot.
    void CreatePowerUp(int type, int level);
    // Restores a stored type and level (negative values are ignored); the
    // power becomes the level's energy_needed.
    void SetPowerUp(int type, int level);
    void ResetPowerUp() { CreatePowerUp(0, 0); }
    // A power-up bonus of the type.
    void AddPower(int type, int amount);
    int LosePower(int amount);
    int GetPower(int type) const { return type == _current.type ? _power : 0; }
    int GetMinPower(int type) const;
    int GetMaxPower(int type) const;
    PrimaryCannonType GetPrimaryCannonType() const { return _current; }
    void SetRapidFire(bool on);
    bool IsRapidFire() const { return _rapid_fire; }
    // Bullets gone, rapid fire flag off, battery full.
    void Reset();
    int GetTypeCount() const { return int(_types.size()); }
    const PGTypeDesc* GetTypeDesc(int type) const;

private:
    bool CheckType(int type) const;
    const PGTypeDesc& CurrentType() const { return _types[size_t(_current.type)]; }
    // Highest level from `top` down to `bottom` whose energy_needed the power reaches.
    void ChooseLevel(int bottom);

    CBattery _battery;
    std::vector<PGTypeDesc> _types;
    PrimaryCannonType _current;
    int _power = 0;
    bool _rapid_fire = false;
};
