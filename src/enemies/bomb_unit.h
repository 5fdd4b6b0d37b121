// A unit that bursts into slivers: when it is killed, or on its own once its
// fuse (explode_at ticks after its troop's main_delay; -999: no fuse) has
// burnt. While its slivers fly it stays in its troop, invisible, hittable
// (shots and the hero's ship destroy slivers) but no target, and it is dead
// once the last sliver is gone.
#pragma once

#include "enemies/simple_unit.h"
#include "weapons/slivers.h"

class CBombUnit final : public CSimpleUnit {
public:
    static constexpr int kNoFuse = -999;

    void Init(const BombUnitDesc& desc);

    void Release() override;
    void Update() override;
    void Die() override;
    bool Damage(float damage, const CPolygon* polygon) override;
    bool IsHittable() override;
    bool IsTargetable(int part) override;

    bool IsExploding() const { return _exploding; }
    CSlivers& GetSlivers() { return _slivers; }

private:
    BombUnitDesc _bomb;
    CSlivers _slivers;
    bool _exploding = false;
};
