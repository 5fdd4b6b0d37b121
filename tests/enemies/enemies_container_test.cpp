// The enemies container over a small enemy world: levels loaded from a
// start position, counters, hits, collisions, targets and their troop
// numbers, visible health, the resume position, troops added while the
// container moves them, and the empty slots between levels.
#include "enemies/enemies_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "enemies/unit_factory.h"
#include "support/log_capture.h"
#include "enemy_rig.h"
#include "sprites/2d_object.h"

namespace {

using namespace enemy_test;

// Fixture pairing the enemy world with one container and the cannon table handed to each level;
// `everything` spans 0..800 by 0..600, so it covers every unit placed here.
class ContainerTest : public EnemyRig {
protected:
    // The clock advances before Update, so each frame's update runs at the new tick; Render
    // follows Update, so it draws positions that have already moved.
    void Frame()
    {
        ++clock.tick;
        enemies.Update();
        enemies.Render();
    }
    // Every load reuses the fixture's cannon table, so entries set in `cannons` before the call
    // reach the level; `start` defaults to 0, which keeps every troop.
    void Load(const std::vector<CTroopDescr>& troops, int start = 0) { enemies.LoadLevel(troops, cannons, start); }

    EnemyCannonTable cannons{};
    CEnemiesContainer enemies;
    const CPolygon everything = Box(0, 0, 800, 600);
};

TEST_F(ContainerTest, LevelFromAStartPositionAndItsCounters)
{
    cannons[3] = EnemyCannonDescr{1, 2, 3, 4, 5};
    // With start 40, the troop at delay 0 lies before the start and is dropped, leaving the troops
    // at 50 and 100.
    Load({SimpleTroop(2, 0), SimpleTroop(3, 50), SimpleTroop(45, 100)}, 40);
    EXPECT_EQ(enemies.GetTroopCount(), 2u);
    // Loading copies the level's cannon table into the shared `CannonDescr`, whose entry 3 carries
    // the values set above.
    EXPECT_EQ(CannonDescr.size(), 40u);
    EXPECT_EQ(CannonDescr[3].C, 3);
    EXPECT_EQ(enemies.GetLevelLength(), 100);
    EXPECT_EQ(enemies.GetAppearedCount(100), 3);
    EXPECT_EQ(enemies.GetAppearedCount(101), 43);
    EXPECT_EQ(enemies.GetKilledCount(), 0);
    EXPECT_FLOAT_EQ(enemies.GetInitialHealth(), 4300.0f);
    EXPECT_FALSE(enemies.AreTroopsFinished()) << "the first troop appears within 90 ticks";

    // Every troop before the start position: nothing to wait for.
    Load({SimpleTroop(2, 0), SimpleTroop(3, 10)}, 40);
    EXPECT_EQ(enemies.GetTroopCount(), 0u);
    EXPECT_TRUE(enemies.AreTroopsFinished());
    // A level with no troops left still reports a length of 1, not 0.
    EXPECT_EQ(enemies.GetLevelLength(), 1);
}

// The later troop waits 500 ticks, so after one frame only the first troop's two units can be hit;
// GetHealth still counts the waiting unit's 100.
TEST_F(ContainerTest, HitsKillAndCountAcrossTroops)
{
    CTroopDescr later = SimpleTroop(1, 500);
    Load({SimpleTroop(2), later});
    // Troops whose units have not started to enter take no hits.
    EXPECT_FALSE(enemies.HitUnits(10.0f, &everything));
    Frame();
    EXPECT_TRUE(enemies.HitUnits(10.0f, &everything));
    EXPECT_FLOAT_EQ(enemies.GetHealth(), 90.0f + 90.0f + 100.0f);
    // Visible health counts only entered units: 90 + 90 = 180.
    EXPECT_EQ(enemies.GetVisibleHealth(), 180);
    // A further 95 exceeds the 90 each unit has left, so both die.
    EXPECT_TRUE(enemies.HitUnits(95.0f, &everything));
    EXPECT_EQ(enemies.GetKilledCount(), 2);
    EXPECT_EQ(enemies.GetVisibleHealth(), 0);
    // With no live entered unit left, a hit reports false.
    EXPECT_FALSE(enemies.HitUnits(95.0f, &everything));
}

TEST_F(ContainerTest, TargetsCarryTroopAndUnitNumbers)
{
    // The second troop's two units are placed at (300, 100) and (400, 100); after one frame they
    // still sit on those start points.
    CTroopDescr second = SimpleTroop(2);
    second.start_points = {{300, 100}, {400, 100}};
    Load({SimpleTroop(1, 1000), SimpleTroop(1), second});
    Frame();
    std::vector<CUnitCoords> targets;
    enemies.GetTargets(targets);
    ASSERT_EQ(targets.size(), 3u);
    // The waiting troop 0 contributes no target, so the list starts with troop 1's unit;
    // references read (troop, unit, 0).
    EXPECT_EQ(targets[0]._ref, CUnitRef(1, 0, 0));
    EXPECT_EQ(targets[2]._ref, CUnitRef(2, 1, 0));
    EXPECT_EQ(targets[2]._pos.x, 400.0f);
    EXPECT_EQ(targets[2]._pos.y, 100.0f);
    EXPECT_EQ(targets[2]._health, 100);

    float x = 0.0f, y = 0.0f, angle = 0.0f;
    EXPECT_TRUE(enemies.GetTargetPos(CUnitRef(2, 0, 0), x, y));
    EXPECT_EQ(x, 300.0f);
    EXPECT_TRUE(enemies.IsTargetValid(CUnitRef(2, 1, 0)));
    EXPECT_FALSE(enemies.IsTargetValid(CUnitRef(0, 0, 0))) << "still waiting";
    // Troop numbers at or past the count, and negative ones, are refused.
    for (int troop : {3, 4, -1}) {
        EXPECT_FALSE(enemies.GetTargetPos(CUnitRef(troop, 0, 0), x, y)) << troop;
        EXPECT_FALSE(enemies.GetTargetAngle(CUnitRef(troop, 0, 0), angle)) << troop;
        EXPECT_FALSE(enemies.IsTargetValid(CUnitRef(troop, 0, 0))) << troop;
    }
    // An out-of-range troop makes DamageTarget throw, where the getters above return false; a bad
    // unit index in a real troop only returns false.
    EXPECT_THROW(enemies.DamageTarget(CUnitRef(3, 0, 0), 10.0f, &everything), std::runtime_error);
    EXPECT_FALSE(enemies.DamageTarget(CUnitRef(2, 7, 0), 10.0f, &everything));

    // A kill by reference drops the unit from the list.
    EXPECT_TRUE(enemies.DamageTarget(CUnitRef(2, 0, 0), 1000.0f, &everything));
    EXPECT_FALSE(enemies.GetTargetPos(CUnitRef(2, 0, 0), x, y));
    // A zero-damage hit pass runs before the targets are read again, and afterwards the killed
    // unit is missing from the list.
    enemies.HitUnits(0.0f, &everything);
    enemies.GetTargets(targets);
    EXPECT_EQ(targets.size(), 2u);
}

TEST_F(ContainerTest, OnlyTheFirstTouchingTroopHurtsTheHero)
{
    // Both troops hold a single type-0 unit at (100, 100), so the hero box 85..95 overlaps both 20
    // x 20 pictures.
    CTroopDescr second = SimpleTroop(1);
    second.unit_type = 0;
    Load({SimpleTroop(1), second});
    Frame();
    world.ship = Box(85, 85, 95, 95);
    float damage = 0.0f;
    EXPECT_TRUE(enemies.CollideWithHero(damage));
    // 30 is the `user_damage` of unit type 0. Only troop 0's unit dies, so the collision stops at
    // the first touching troop.
    EXPECT_EQ(damage, 30.0f);
    EXPECT_TRUE(enemies.GetTroop(0)->GetUnit(0)->isDead());
    EXPECT_FALSE(enemies.GetTroop(1)->GetUnit(0)->isDead());
}

TEST_F(ContainerTest, ResumePositionIsTheEarliestTroopStillOnScreen)
{
    Load({SimpleTroop(1, 5), SimpleTroop(1, 0)});
    // The frame raises the tick to 300. The troop at delay 0 is the earliest still on screen, so
    // resume is 0; once everything is killed, the resume position becomes the current tick, 300.
    clock.tick = 299;
    Frame();
    EXPECT_EQ(enemies.GetResumePosition(), 0);
    enemies.HitUnits(1000.0f, &everything);
    EXPECT_EQ(enemies.GetResumePosition(), 300);
}

TEST_F(ContainerTest, SlowModePauseAndResumeReachEveryTroop)
{
    CTroopDescr armed = SimpleTroop(2);
    armed.cannons_attack = {0};
    Load({SimpleTroop(1), armed});
    enemies.SetSlowMode(true);
    EXPECT_TRUE(enemies.GetTroop(0)->IsSlowMode());
    EXPECT_TRUE(enemies.GetTroop(1)->IsSlowMode());
    // The units' cannons hold with the game: every cannon with a weapon, two
    // a unit (await and attack), three units.
    enemies.Pause();
    EXPECT_EQ(shots, (Journal(6, "pause")));
    // Pausing also stops the units' animations, and Resume restarts them.
    EXPECT_FALSE(enemies.GetTroop(1)->GetUnit(0)->GetObject()->IsAnimationPlaying());
    shots.clear();
    enemies.Resume();
    EXPECT_EQ(shots, (Journal(6, "resume")));
    EXPECT_TRUE(enemies.GetTroop(1)->GetUnit(0)->GetObject()->IsAnimationPlaying());
}

// A unit that drops a troop of the plain kind on its first move.
class DroppingUnit : public CSimpleUnit {
public:
    // Static, so units built by the factory can reach the container; the test sets it and clears
    // it again.
    static inline CEnemiesContainer* container = nullptr;
    // Limits the drop to one troop, however many moves follow; it must be reset before each use
    // because it outlives the test.
    static inline bool dropped = false;
    void MoveTo(float x, float y) override
    {
        CSimpleUnit::MoveTo(x, y);
        if (!dropped && container != nullptr) {
            dropped = true;
            // Adds a two-unit troop with delay 0 while the container is still walking its troops
            // inside Update.
            container->AddTroop(SimpleTroop(2, 0));
        }
    }
};

TEST_F(ContainerTest, TroopDroppedDuringAnUpdateMovesInTheFrameOfItsDrop)
{
    // Demon units are built as DroppingUnit; the carrier, with `unit_GID` 1, uses this creator.
    // Release hands the raw pointer to the caller.
    CUnitKindFactory<DemonUnitDesc>::SetCreator([](const DemonUnitDesc& desc) {
        auto unit = std::make_unique<DroppingUnit>();
        unit->Init(desc);
        return unit.release();
    });
    DroppingUnit::container = &enemies;
    DroppingUnit::dropped = false;
    CTroopDescr carrier = SimpleTroop(1);
    carrier.unit_GID = 1;
    // Enough troops that the list must grow while it is walked.
    Load({SimpleTroop(1, 900), SimpleTroop(1, 900), SimpleTroop(1, 900), carrier});
    // Update is called without Render, so the new troop's phase can be checked inside the frame
    // that dropped it.
    ++clock.tick;
    enemies.Update();
    // Four loaded troops plus the dropped one. Index 4 already being in PHASE_APPEAR shows it
    // moved in the same update.
    ASSERT_EQ(enemies.GetTroopCount(), 5u);
    EXPECT_EQ(enemies.GetTroop(4)->GetUnit(0)->GetPhase(), PHASE_APPEAR);
    enemies.Render();
    // Restores the default creator so later tests build plain demon units.
    CUnitKindFactory<DemonUnitDesc>::SetCreator(nullptr);
    DroppingUnit::container = nullptr;
}

TEST_F(ContainerTest, ALevelHoldsAtMostItsCapOfUnitsWhateverIsDropped)
{
    CScopedLogCapture log;
    // `kMaxUnits / 1000` troops of 1000 units fill the cap exactly, so the extra one-unit troop is
    // refused at load.
    std::vector<CTroopDescr> troops(CEnemiesContainer::kMaxUnits / 1000, SimpleTroop(1000, 0));
    troops.push_back(SimpleTroop(1, 0));
    Load(troops);
    EXPECT_EQ(enemies.GetTroopCount(), size_t(CEnemiesContainer::kMaxUnits / 1000));
    // Drops past the cap are not made either; the refusal is logged once.
    enemies.AddTroop(SimpleTroop(1, 0));
    // A troop of zero units still fits, which raises the count by one; the one-unit drop before it
    // is refused.
    enemies.AddTroop(SimpleTroop(0, 0));
    EXPECT_EQ(enemies.GetTroopCount(), size_t(CEnemiesContainer::kMaxUnits / 1000) + 1);
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const auto& e) { return e.text.find("is not made") != std::string::npos; }),
              1);
    // A new level starts its count afresh.
    Load({SimpleTroop(2, 0)});
    // After a new load the count starts afresh, so this three-unit drop is accepted.
    enemies.AddTroop(SimpleTroop(3, 0));
    EXPECT_EQ(enemies.GetTroopCount(), 2u);
}

TEST_F(ContainerTest, EmptySlotsBetweenLevelsAreSkipped)
{
    Load({SimpleTroop(2), SimpleTroop(1)});
    Frame();
    // Clear leaves the slots in place as null pointers, so the troop count stays 2 and every query
    // below must skip them.
    enemies.Clear();
    EXPECT_EQ(enemies.GetTroopCount(), 2u);
    EXPECT_EQ(enemies.GetTroop(0), nullptr);
    Frame();
    float damage = 0.0f, x = 0.0f, y = 0.0f;
    EXPECT_FALSE(enemies.HitUnits(10.0f, &everything));
    EXPECT_FALSE(enemies.CollideWithHero(damage));
    EXPECT_FALSE(enemies.GetTargetPos(CUnitRef(0, 0, 0), x, y));
    EXPECT_FALSE(enemies.DamageTarget(CUnitRef(1, 0, 0), 10.0f, &everything));
    EXPECT_TRUE(enemies.AreTroopsFinished());
    EXPECT_EQ(enemies.GetVisibleHealth(), 0);
    EXPECT_EQ(enemies.GetKilledCount(), 0);
    EXPECT_EQ(enemies.GetAppearedCount(1000), 0);
    EXPECT_EQ(enemies.GetLevelLength(), 1);
    // Slow mode over null slots must not fail.
    enemies.SetSlowMode(true);
    // The next level starts afresh.
    Load({SimpleTroop(1)});
    EXPECT_EQ(enemies.GetTroopCount(), 1u);
}

TEST_F(ContainerTest, TroopThatCannotBeBuiltStopsTheLevelWithItsIndex)
{
    CTroopDescr broken = SimpleTroop(1);
    // The state map names a state the unit types lack, so building troop 1 fails; the log names
    // that index.
    broken.StateMap = {{0, "MISSING"}};
    EXPECT_THROW(Load({SimpleTroop(1), broken}), std::runtime_error);
    EXPECT_TRUE(log.Contains("Error: Troop #1 creation failed!"));
    CTroopDescr unknown = SimpleTroop(1);
    // No unit type 99 exists.
    unknown.unit_type = 99;
    EXPECT_THROW(Load({unknown}), std::runtime_error);
    EXPECT_TRUE(log.Contains("Error: Troop #0 creation failed!"));
}

TEST_F(ContainerTest, DrawsEveryUnitOfATextureInOneBatchAndFiresItsCannons)
{
    CTroopDescr desc = SimpleTroop(3);
    desc.cannons_appear = {0};
    // Window 4 ticks, no pause, one shot a window, no delay or jitter, so ten frames are enough
    // for shots.
    desc.shoot_params[0] = EnemyShootParams{EnemyCannonDescr{4, 0, 1, 0, 0}, CVector()};
    Load({desc});
    Frame();
    // Captures only the draws of this second Render call. Each quad is 6 vertices, so three units
    // sharing one texture give one draw of three quads.
    const auto& draws = DrawnBy([&] { enemies.Render(); });
    size_t quads = 0;
    for (const auto& draw : draws)
        quads += draw.vertices.size() / 6;
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(quads, 3u);
    for (int f = 0; f < 10; ++f)
        Frame();
    EXPECT_FALSE(shots.empty());
}

} // namespace
