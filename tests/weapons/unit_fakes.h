// Enemy units as the aiming weapons see them: boxes with an identity, a
// centre, an angle and a life, which note every damage they take, and a
// ship standing in for the hero (its centre and its IShooter).
#pragma once

#include <deque>
#include <vector>

#include "sprites/polygon.h"
#include "weapons/game_links.h"
#include "weapons/player_links.h"
#include "weapons/shooter.h"

struct FakeUnit {
    CUnitRef ref;
    float x = 0;  // centre
    float y = 0;
    float half = 10;  // half the box's side
    float angle = 0;
    bool alive = true;
    std::vector<float> damages;

    CPolygon Box() const
    {
        CPolygon box;
        box.SetVertices({{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}});
        return box;
    }
    bool Touches(const CPolygon* polygon) const { return alive && polygon != nullptr && Box().Intersects(*polygon); }
    float Damage() const
    {
        float sum = 0;
        for (float d : damages) {
            sum += d;
        }
        return sum;
    }
};

struct FakeUnits : IEnemyTargets {
    // A unit of troop 0 with the next unit number.
    FakeUnit& Add(float x, float y, float half = 10)
    {
        FakeUnit unit;
        unit.ref = CUnitRef(0, int(units.size()), -1);
        unit.x = x;
        unit.y = y;
        unit.half = half;
        units.push_back(unit);
        return units.back();
    }

    bool HitUnits(float damage, const CPolygon* polygon) override
    {
        bool hit = false;
        for (FakeUnit& unit : units) {
            if (unit.Touches(polygon)) {
                unit.damages.push_back(damage);
                hit = true;
            }
        }
        return hit;
    }
    void GetTargets(std::vector<CUnitCoords>& targets) override
    {
        targets.clear();
        for (const FakeUnit& unit : units) {
            if (unit.alive) {
                targets.emplace_back(unit.ref, CVector(unit.x, unit.y));
            }
        }
    }
    bool DamageTarget(const CUnitRef& ref, float damage, const CPolygon* polygon) override
    {
        FakeUnit* unit = Find(ref);
        if (unit == nullptr || !unit->Touches(polygon)) {
            return false;
        }
        if (damage != 0) {
            unit->damages.push_back(damage);
        }
        return true;
    }
    bool IsTargetValid(const CUnitRef& ref) override { return Find(ref) != nullptr; }
    bool GetTargetPos(const CUnitRef& ref, float& x, float& y) override
    {
        const FakeUnit* unit = Find(ref);
        if (unit == nullptr) {
            return false;
        }
        x = unit->x;
        y = unit->y;
        return true;
    }
    bool GetTargetAngle(const CUnitRef& ref, float& angle) override
    {
        const FakeUnit* unit = Find(ref);
        if (unit == nullptr) {
            return false;
        }
        angle = unit->angle;
        return true;
    }

    // The live unit with that identity.
    FakeUnit* Find(const CUnitRef& ref)
    {
        for (FakeUnit& unit : units) {
            if (unit.ref == ref && unit.alive) {
                return &unit;
            }
        }
        return nullptr;
    }

    // A deque: units added later leave the earlier ones where they are.
    std::deque<FakeUnit> units;
};

struct FakeHeroShip : IPlayerShip, IShooter {
    float GetCenterX() const override { return x; }
    float GetCenterY() const override { return y; }
    IShooter* GetShooter() override { return this; }
    float GetX() const override { return x; }
    float GetY() const override { return y; }
    float x = 400;
    float y = 550;
};
