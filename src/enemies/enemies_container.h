// All enemies of the running level: the troops and, through them, every
// unit. The game fills it from the level at each level start (LoadLevel) and
// empties it at each level end (Clear), moves the troops every unpaused
// frame (Update) and draws them every world frame (Render); carriers add
// troops while the level runs (AddTroop). It is the one way into the enemies:
// weapons hit units by polygon (HitUnits) or by reference (DamageTarget) and
// choose targets from its cached target list, the hero tests collisions,
// bonuses switch slow mode, and the game asks for counters, the level's
// length and end, and the resume position of a suspended game.
//
// It owns the unit factories (read from Settings\Enemies.xml when it is
// made), the renderer keeper whose shared batches draw every simple unit of
// the level, and the enemy cannon cache for its lifetime.
#pragma once

#include <memory>
#include <vector>

#include "enemies/enemy_cannon_descr.h"
#include "enemies/troop_descr.h"
#include "enemies/troop_drops.h"
#include "enemies/units_troop.h"
#include "weapons/game_links.h"
#include "weapons/unit_coords.h"

class CRendererKeeper;
class CUnitFactories;

// The running level's enemy cannon timings, type 0 first; the parts of
// complex units read it for cannon types their description leaves out.
extern std::vector<EnemyCannonDescr> CannonDescr;

class CEnemiesContainer final : public IEnemyTargets, public ITroopDrops {
public:
    // Reads the unit factories and takes the enemy cannon cache; carriers
    // drop their troops into the container made last.
    CEnemiesContainer();
    ~CEnemiesContainer();
    CEnemiesContainer(const CEnemiesContainer&) = delete;
    CEnemiesContainer& operator=(const CEnemiesContainer&) = delete;

    // The level's troops, in level order; those starting before start_tick
    // are skipped for good. A troop that fails to build is logged with its
    // index and its exception passed on.
    bool LoadLevel(const std::vector<CTroopDescr>& troops, const EnemyCannonTable& cannons, int start_tick);
    // A new troop at the end of the list (also while the container updates:
    // troops are walked by index, so a troop added during a walk is reached
    // in that same walk and a carrier's drop moves in the frame of its drop).
    // A troop that would take the level past kMaxUnits units is not made,
    // with one logged line per level.
    void AddTroop(const CTroopDescr& desc) override;

    // Units one level holds, its own troops and every carrier's drops
    // together: each costs its sprites and its share of every frame.
    static constexpr unsigned kMaxUnits = 5000;
    // Releases every troop, the level's cannons and sprite batches.
    void Clear();

    void Update();
    void Render();
    void Pause();
    void Resume();
    void SetSlowMode(bool on);

    bool HitUnits(float damage, const CPolygon* polygon) override;
    bool CollideWithHero(float& user_damage);
    void GetTargets(std::vector<CUnitCoords>& out) override;
    bool IsTargetValid(const CUnitRef& ref) override;
    bool GetTargetPos(const CUnitRef& ref, float& x, float& y) override;
    bool GetTargetAngle(const CUnitRef& ref, float& angle) override;
    // A troop number out of range fails a check that throws.
    bool DamageTarget(const CUnitRef& ref, float damage, const CPolygon* polygon) override;

    bool AreTroopsFinished();
    int GetLevelLength() const;
    int GetVisibleHealth();
    // The earliest start of a troop with a target on screen, else now.
    int GetResumePosition();
    int GetAppearedCount(unsigned tick) const;
    int GetKilledCount() const;
    float GetInitialHealth() const;
    float GetHealth() const;

    size_t GetTroopCount() const { return Troops.size(); }
    // Troop n, or null for an empty slot or a bad number.
    CUnitsTroop* GetTroop(size_t n) const { return n < Troops.size() ? Troops[n].get() : nullptr; }
    CUnitFactories* GetFactories() const { return _factories.get(); }

private:
    void RebuildTargets();
    CUnitsTroop* Troop(const CUnitRef& ref) const;

    int _troop_count = 0;
    unsigned _unit_total = 0; // units of every troop made since the level was loaded
    bool _full_logged = false;
    std::vector<std::unique_ptr<CUnitsTroop>> Troops;
    std::unique_ptr<CUnitFactories> _factories;
    std::unique_ptr<CRendererKeeper> _ren_keeper;
    bool _targets_valid = false;
    std::vector<CUnitCoords> _targets;
};
