// What bonuses ask of the game around them: time and screen, the hero's
// ship and guns with the effects it takes, the enemies' slow mode, the HUD's
// information pager and the sounds. The game answers through an adapter made
// at start-up; every call has a do-nothing default, so a side that is not
// there yet (the enemies' slow mode) simply does nothing.
#pragma once

#include <string>

#include "profiles/game_state_desc.h"

class C2DObject;

class IBonusWorld {
public:
    virtual ~IBonusWorld() = default;
    virtual unsigned GetTimer() { return 0; }
    virtual int ScreenHeight() { return 600; }
    // Neither dying nor game over.
    virtual bool IsHeroActive() { return false; }
    // The hero's ship sprite; null: nothing is picked up.
    virtual C2DObject* GetHeroObject() { return nullptr; }
    virtual PrimaryCannonType GetHeroPrimary() { return {}; }
    // The running level's highest primary power-up.
    virtual PrimaryCannonType GetMaxPowerUp() { return {}; }
    // Instant effects the hero carries out (guns, lives, score, armour, battery).
    virtual void ApplyBonus(int /*type*/, int /*amount*/) {}
    virtual void SetShield(bool /*on*/) {}
    virtual void StartShieldBlink() {}
    virtual void SetExtraCannon(int /*type*/) {}
    // Every troop flies slowly while on.
    virtual void SetSlowMode(bool /*on*/) {}
    virtual void ShowInfoPage(int /*page*/, bool /*forced*/) {}
    virtual void LoadSample(const std::string& /*alias*/) {}
    virtual void PlaySample(const std::string& /*alias*/) {}
};
