// What the player's input asks of the hero: fire, weapon choice and the
// debug keys' cheats.
#pragma once

#include "profiles/game_state_desc.h"

class IHeroCommands {
public:
    virtual ~IHeroCommands() = default;
    virtual void FirePrimary() = 0;
    virtual void FireSecondary() = 0;
    virtual void SelectSecondary(int n) = 0;
    virtual void NextSecondary() = 0;
    virtual void PrevSecondary() = 0;
    virtual int GetSecondaryCount() = 0;
    virtual int GetSecondaryAmmo(int n) = 0;
    virtual void SetSecondaryAmmo(int n, int count) = 0;
    virtual PrimaryCannonType GetPrimaryCannonType() = 0;
    // Negative values are ignored.
    virtual void SetPrimaryCannonType(int type, int power) = 0;
    virtual void SetGodMode(bool on) = 0;
};
