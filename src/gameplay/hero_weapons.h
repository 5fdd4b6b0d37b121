// The hero's three weapon slots as the hero drives them: the primary gun with
// its power-ups and battery, the secondary gun with its ammunition per type,
// and the extra cannon. The weapons build the real slots; until they are
// plugged in, these do-nothing defaults let the ship fly unarmed.
#pragma once

#include "profiles/game_state_desc.h"

class CPolygon;

class IHeroPrimaryGun {
public:
    virtual ~IHeroPrimaryGun() = default;
    virtual void Init(const PrimaryCannonType& /*type*/) {}
    virtual void Reset() {}
    // At a level's start: the guns count their intervals from the new clock.
    virtual void RestartFireClocks() {}
    // Back to type 0, level 0.
    virtual void ResetPowerUp() {}
    virtual void Fire() {}
    // Bullets move, hit and draw.
    virtual void Update() {}
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void SetRapidFire(bool /*on*/) {}
    virtual PrimaryCannonType GetPrimaryCannonType() { return {}; }
    // Negative values are ignored.
    virtual void SetPowerUp(int /*type*/, int /*level*/) {}
    virtual int GetPower(int /*type*/) { return 0; }
    virtual void AddPower(int /*type*/, int /*amount*/) {}
    virtual void LosePower(int /*amount*/) {}
    virtual void Recharge(int /*energy*/) {}
    // The range of a gun type's power level.
    virtual int GetMinPower(int /*type*/) { return 0; }
    virtual int GetMaxPower(int /*type*/) { return 0; }
    virtual int GetBatteryCapacity() { return 0; }
    virtual int GetBattery() { return 0; }
    virtual int GetBatteryIndex() { return 0; }
    virtual void SetBattery(int /*index*/) {}
    // One of its killable bullets took the shot.
    virtual bool HitTest(float /*damage*/, CPolygon* /*shape*/) { return false; }
};

class IHeroSecondaryGun {
public:
    virtual ~IHeroSecondaryGun() = default;
    virtual void Init() {}
    virtual void Reset() {}
    virtual void RestartFireClocks() {}
    virtual void ClearBullets() {}
    virtual void Fire(float /*x*/, float /*y*/) {}
    virtual void FireSuperShot(int /*index*/, float /*x*/, float /*y*/) {}
    virtual void Update() {}
    virtual void Pause() {}
    virtual void Resume() {}
    virtual int GetTypeCount() { return 0; }
    virtual int GetSelectedType() { return 0; }
    virtual void SelectType(int /*type*/) {}
    virtual void SelectNextType() {}
    virtual void SelectPrevType() {}
    virtual int GetFirstTypeWithAmmo() { return 0; }
    virtual int GetAmmo(int /*type*/) { return 0; }
    virtual void SetAmmo(int /*type*/, int /*count*/) {}
    virtual void AddAmmo(int /*type*/, int /*amount*/) {}
    virtual bool HitTest(float /*damage*/, CPolygon* /*shape*/) { return false; }
};

class IHeroExtraCannon {
public:
    // The type of a cannon that is not there.
    static constexpr int kNone = -999;

    virtual ~IHeroExtraCannon() = default;
    virtual void Init(int /*type*/) {}
    virtual void Reset() {}
    virtual void RestartFireClocks() {}
    // Gone until the next bonus.
    virtual void Drop() {}
    virtual void SetType(int /*type*/) {}
    virtual void SetPosition(float /*x*/, float /*y*/) {}
    virtual void Fire() {}
    virtual void Update() {}
    virtual void Pause() {}
    virtual void Resume() {}
    virtual bool HitTest(float /*damage*/, CPolygon* /*shape*/) { return false; }
};
