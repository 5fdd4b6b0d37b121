// A troop: up to 40 units of one type that a level launches at a given tick.
// The troop owns its units and flies them through the phases appear (along
// the appear curve), arrange (into a formation), await (dancing along the
// arrange's await curve, possibly re-arranging into further formations),
// attack (along the attack curve or by diving at the hero) and gone; when all
// are gone the next cycle starts, up to cycles_count. Independently of the
// flight, the state map switches the units' state by game time. The
// enemies container drives it and is its only caller.
//
// Time: flight times (appear ticks, dance times, delays) are counted by the
// troop's own tick timer, which starts at the game tick of its creation and
// advances once per drawn, unpaused frame (every fourth one in slow mode);
// the state map counts game ticks from main_delay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "enemies/enemy_cannon_pack.h"
#include "enemies/simple_unit.h"
#include "enemies/tick_timer.h"
#include "enemies/troop_descr.h"
#include "enemies/unit_desc.h"
#include "engine/curve.h"
#include "weapons/unit_coords.h"

class CPolygon;
class CRendererKeeper;
class CUnitFactories;

class CUnitsTroop {
public:
    static constexpr unsigned kMaxUnits = 40;
    // A troop whose first unit appears within this many ticks is not finished.
    static constexpr uint32_t kAppearLookAhead = 90;
    // Damage a unit takes from touching the hero's ship.
    static constexpr float kCollisionDamage = 500.0f;
    // While a formation fills, its units wait this long.
    static constexpr uint32_t kFormationWait = 10000;

    CUnitsTroop() = default;
    ~CUnitsTroop();
    CUnitsTroop(const CUnitsTroop&) = delete;
    CUnitsTroop& operator=(const CUnitsTroop&) = delete;

    // Builds the units and starts the first cycle. Throws "Unit creation
    // failed!" when the first state of the state map is not a state of the
    // unit type, and what the factories throw for a type they lack or a
    // picture that does not load; these texts name the unit type
    // ("Error: unit type GID=0 Type=3 of 'Settings/Enemies.xml': ..."), as
    // does what a state change of the state map (Move) throws.
    bool Create(CUnitFactories* factories, CRendererKeeper* keeper, const CTroopDescr& desc);

    // Once per unpaused frame: the flight, then the state map.
    void Move();
    // Once per drawn frame: the troop's clock (unless paused), the units'
    // hit flashes, and the kills of units that are dying.
    void Update();
    // The units' health bars.
    void Render();

    void StartCycle(bool first);
    void MoveUnits();
    void SetArrange(unsigned index);
    bool ApplyStateMap();

    void ShootUnit(unsigned i);
    // Death with explosion and score, the bonus, the cannons' OnShooterDie
    // and, for a ground unit on a ground level, a crater.
    void KillUnit(unsigned i);
    bool DamageUnit(unsigned i, float damage, const CPolygon* polygon);
    bool DamageUnitPart(unsigned i, int part, float damage, const CPolygon* polygon);
    bool HitUnits(float damage, const CPolygon* polygon);
    // Units touching the hero's ship take kCollisionDamage; true, with the
    // unit type's user_damage, when one did.
    bool CollideWithHero(float& user_damage);

    bool IsUnitHittable(unsigned i);
    bool IsTargetValid(unsigned i, int part);
    bool GetTargetPos(unsigned i, int part, float& x, float& y);
    bool GetTargetAngle(unsigned i, int part, float& angle);
    // Appends the targets of the hittable units, stamped with their unit
    // numbers; returns how many.
    int CollectTargets(std::vector<CUnitCoords>& out);

    // No unit on screen and none about to appear (or the troop is over).
    bool IsFinished();
    // Every unit dead or gone (or the troop is over).
    bool IsDone();
    bool AllUnitsInPhase(int phase) const;

    void SetSlowMode(bool on);
    // Unit i's speed factor; a bad index fails a check that throws.
    float GetSpeedFactor(unsigned i) const;
    void Pause();
    void Resume();

    int GetMainDelay() const { return Descr.main_delay; }
    uint32_t GetTime() const { return _timer.GetTicks(); }
    unsigned GetUnitCount() const { return Descr.nUnitCount; }
    int GetKilledCount() const;
    float GetHealth() const;
    float GetInitialHealth() const { return _initial_health; }
    bool IsActive() const { return _active; }
    bool IsBeforeAppear() const { return _before_appear; }
    bool IsSlowMode() const { return _slow_mode; }
    unsigned GetCycle() const { return _cycle; }
    unsigned GetArrangeIndex() const { return _arrange_index; }
    unsigned GetBonusUnit() const { return _bonus_unit; }
    const CTroopDescr& GetDescr() const { return Descr; }
    // Unit i, or null for a bad index.
    CSimpleUnit* GetUnit(unsigned i) const { return i < _units.size() ? _units[i].get() : nullptr; }

    void HideUnits();
    // Takes every unit's sprite out of its batch and deletes the units.
    void ReleaseUnits();

    // The troop's timing of a cannon type, else the unit type's, else the default.
    EnemyShootParams GetCannonParams(int type) const;
    void BuildCannonPack(const std::vector<int>& troop_list, const std::vector<int>& type_list,
                         std::vector<EnemyCannonPack>& out) const;

private:
    // Makes the units in their first state.
    void BuildUnits(const std::string& initial, const UnitStateDesc& state);
    // Formations the description can fly: every per-arrange list long enough.
    unsigned ArrangeCount() const;
    void StepAppear(unsigned i, uint32_t now);
    void StepArrange(unsigned i, uint32_t now);
    void StepAwait(unsigned i, uint32_t now);
    void StepAttack(unsigned i);
    void FireEvents(CSimpleUnit& unit);
    int AttackDelay(unsigned i) const;
    int EndDelay(unsigned arrange, unsigned i) const;
    // Height of the unit type's first picture.
    float FirstPictureHeight() const;

    CUnitFactories* _factories = nullptr;
    CRendererKeeper* _ren_keeper = nullptr;
    CTroopDescr Descr;
    UnitDesc _unit_desc;
    std::vector<std::unique_ptr<CSimpleUnit>> _units;
    unsigned _cycle = 0;
    unsigned _arranged_count = 0;
    std::vector<std::vector<EnemyCannonPack>> _cannon_packs;
    std::vector<CCurve> _arrange_curves;
    unsigned _arrange_index = 0;
    bool _active = false;
    bool _slow_mode = false;
    bool _before_appear = false;
    unsigned _bonus_unit = 0;
    float _initial_health = 0.0f;
    CTickTimer _timer;
};
