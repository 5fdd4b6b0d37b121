// What a grenade may leave on the unit it hit: a sprite drawn on the unit
// that damages it every tick, may pass itself on to units it touches and,
// when the shell says so, bursts when its time is up, even after the unit
// has died. A plain infection ends with its unit or its time.
#pragma once

#include <cstdint>
#include <memory>

#include "sprites/2d_object.h"
#include "weapons/ship_shells.h"
#include "weapons/unit_ref.h"

class CInfection {
public:
    explicit CInfection(const InfectionDesc& desc);
    ~CInfection();
    CInfection(const CInfection&) = delete;
    CInfection& operator=(const CInfection&) = delete;

    void SetTarget(const CUnitRef& target) { _target = target; }
    const CUnitRef& GetTarget() const { return _target; }
    // The sprite's top-left corner.
    float GetX() const { return _sprite->GetX(); }
    float GetY() const { return _sprite->GetY(); }
    // Placed on the unit (turned with it) while the unit can be found; drawn
    // where it was last otherwise.
    void Render();
    bool IsExpired() const;
    bool IsAlive() const;
    // The unit takes the infection's damage; then, for a chain infection,
    // the first other unit the sprite touches is written to `out` (true).
    bool Spread(CUnitRef& out);

private:
    InfectionDesc _desc;
    std::unique_ptr<C2DObject> _sprite;
    CUnitRef _target;
    uint32_t _born_at = 0;
};
