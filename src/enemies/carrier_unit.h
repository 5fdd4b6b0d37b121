// A unit that launches troops: once it is first on the playfield its drop
// timer starts, and on every shot window of that timer (not scaled by the
// difficulty, five times slower in slow mode) while it stays on the
// playfield it drops a copy of its troop from its bay, starting at the
// tick of the drop. A drop troop without units, or one the factories cannot
// make, is logged and never dropped.
#pragma once

#include "enemies/shoot_timer.h"
#include "enemies/simple_unit.h"

class CCarrierUnit final : public CSimpleUnit {
public:
    void Init(const CarrierUnitDesc& desc);

    void SetSlowMode(bool on) override;
    void MoveTo(float x, float y) override;

    bool IsDropStarted() const { return _drop_started; }
    int GetDropCount() const { return _drops; }

private:
    void Drop(uint32_t now);

    CarrierUnitDesc _carrier;
    CShootTimer _drop_timer;
    bool _drop_started = false;
    bool _drop_broken = false;
    int _drops = 0;
};
