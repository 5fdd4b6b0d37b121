// The secondary gun: one of several weapon types, each with its own
// ammunition counter, selected by the player and refilled by bonuses. A
// firing costs as much ammunition as the type has shots. Super shots, fired
// by bonuses, cost nothing and leave the type as it was. Read from the
// SecondaryWeapon section of WeaponUser.xml:
//
//   <SecondaryWeapon>
//     <Weapon><Icon><graphics .../></Icon><Shot .../><Shot .../></Weapon>
//     <SuperShot><Shot .../></SuperShot>
//     <Strategies><GetAmmo reset_other="0" switch_to_type="1"/></Strategies>
//   </SecondaryWeapon>
#pragma once

#include <vector>

#include "engine/base_graphics.h"
#include "weapons/weapon_slot.h"

class CSecondaryCannon : public CWeaponSlot {
public:
    struct CannonDesc {
        std::vector<PGShotDesc> shots;
        int shot_count = 0;
        BaseGraphics icon;
    };
    struct Desc {
        std::vector<CannonDesc> cannons_desc;
        std::vector<CannonDesc> super_shots;
        bool switch_to_type = false;  // picking up ammunition selects its type
        bool reset_other = false;     // picking up ammunition empties the other types
    };

    void Init(const WeaponFiles& files = {});
    int LoadDesc();
    // Logs a type out of range (negative ones too) and changes nothing.
    void SetType(int type);
    // SetType for a type in range; others are ignored silently.
    void SelectType(int type);
    int GetType() const { return _type; }
    void SelectNextType();
    void SelectPrevType();
    // The lowest type with ammunition; 0 when none has any.
    int GetFirstTypeWithAmmo() const;
    // Fires the current type from (x, y). Too little ammunition switches to
    // the first type with some and fires nothing in this call.
    bool Fire(float x, float y);
    void FireSuperShot(int index, float x, float y);
    void AddAmmo(int type, int count);
    void SetAmmo(int type, int count);
    int GetAmmo(int type) const;
    void ResetAmmo();
    // All ammunition lost, the first type selected.
    void Reset();
    int GetTypeCount() const { return int(_desc.cannons_desc.size()); }
    const Desc& GetDesc() const { return _desc; }

private:
    bool IsType(int type) const { return unsigned(type) < _desc.cannons_desc.size(); }

    Desc _desc;
    std::vector<int> _ammo;
    int _type = -1;
    int _shots_per_fire = 0;
};
