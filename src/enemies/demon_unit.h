// A unit that fades: it shows for visible_interval ticks, fades down by
// alpha_step per update to the last alpha above min_alpha, holds there for
// invisible_interval ticks, fades back up to the last alpha below 255, and
// so on, starting at its troop's main_delay. While its alpha is below invul
// it cannot be hurt, and once a hit found it so, weapons stop aiming at it.
#pragma once

#include <cstdint>

#include "enemies/simple_unit.h"

class CDemonUnit final : public CSimpleUnit {
public:
    void Init(const DemonUnitDesc& desc);

    void Update() override;
    void SetTroopDesc(const CTroopDescr* desc) override;
    bool Damage(float damage, const CPolygon* polygon) override;
    bool IsTargetable(int part) override;

    bool IsFading() const { return _fading; }
    bool IsInvulnerable() const { return _invulnerable; }
    uint32_t GetSwitchTick() const { return _switch_tick; }

private:
    uint32_t _switch_tick = 0;
    bool _fading = false;
    int _alpha_velocity = 0;
    int _invul = 0;
    int _visible_interval = 0;
    int _invisible_interval = 0;
    int _min_alpha = 0;
    bool _invulnerable = false;
};
