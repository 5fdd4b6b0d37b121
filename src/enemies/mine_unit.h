// A mine: when it dies, the registered mines of its kill_types that touch it
// go off 15 ticks later, and they set off their own neighbours in turn, so a
// chain runs through a field 15 ticks per step. Every mine with a troop is
// listed in a process-wide registry under its troop's unit type from
// SetTroopDesc until it dies, is released or is destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "enemies/simple_unit.h"

class CMineUnit final : public CSimpleUnit {
public:
    // Ticks from a mine's death to the death of the mines it touches.
    static constexpr uint32_t kChainDelay = 15;

    CMineUnit() = default;
    ~CMineUnit() override;

    void Init(const MineUnitDesc& desc);

    void Release() override;
    void Update() override;
    void Die() override;
    // A null description is logged and the mine stays unregistered.
    void SetTroopDesc(const CTroopDescr* desc) override;

    void ExplodeAt(uint32_t tick);
    void Unregister();
    void ArmTouching(const std::vector<CMineUnit*>& mines);

    bool IsArmed() const { return _armed; }
    uint32_t GetExplodeTick() const { return _explode_tick; }

    // The mines of each unit type; a type stays listed when its last mine goes.
    static std::map<int, std::vector<CMineUnit*>>& Registry();

private:
    MineUnitDesc _mine;
    bool _armed = false;
    uint32_t _explode_tick = 0;
};
