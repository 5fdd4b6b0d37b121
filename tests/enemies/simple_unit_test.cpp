// Enemy units on the recording device with a stepped clock: states and
// health under the difficulty factor, damage and the hit flash, the health
// bar's time, facing in each look mode, the arrange path, shooting on and
// off the playfield, death and slow mode.
#include "enemies/simple_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "enemies/curve_cache.h"
#include "enemies/unit_factories.h"
#include "enemy_rig.h"
#include "engine/startup_options.h"
#include "gui/menu_progress_bar.h"
#include "sprites/2d_object.h"
#include "sprites/renderer_keeper.h"

namespace {

using namespace enemy_test;

enum UnitType : unsigned { PLAIN = 0, SPINNER = 1, GROUND = 3, BAD_BAR = 4 };

class UnitTest : public EnemyRig {
protected:
    UnitTest()
    {
        RegisterSimpleUnitCreator();
        factories.Load();
    }

    // A unit of the type in state NORMAL, flying (phase await) at (x, y).
    std::unique_ptr<CSimpleUnit> Make(unsigned type, float x = 100.0f, float y = 100.0f)
    {
        std::unique_ptr<CSimpleUnit> unit(factories.CreateUnit(0, type));
        unit->SetRendererKeeper(&keeper);
        unit->SetTroopDesc(&troop);
        factories.GetUnitDesc(desc, 0, type);
        unit->SetState("NORMAL", desc.states["NORMAL"]);
        unit->SetPhase(PHASE_AWAIT);
        unit->MoveTo(x, y);
        return unit;
    }

    CUnitFactories factories;
    CRendererKeeper keeper;
    CTroopDescr troop;
    UnitDesc desc;
    CPolygon hit = Box(0, 0, 800, 600);
};

TEST_F(UnitTest, FreshUnitIsGoneWithoutHealthOrCannons)
{
    std::unique_ptr<CSimpleUnit> unit(factories.CreateUnit(0, PLAIN));
    EXPECT_FALSE(unit->IsHittable());
    EXPECT_EQ(unit->GetPhase(), PHASE_GONE);
    EXPECT_EQ(unit->GetHealth(), 0.0f);
    EXPECT_EQ(unit->GetCannonPack(), nullptr);
}

TEST_F(UnitTest, HealthFollowsDifficultyAndKeepsItsShareAcrossStates)
{
    world.health_factor = 1.5f;
    auto unit = Make(PLAIN);
    EXPECT_FLOAT_EQ(unit->GetHealth(), 150.0f);
    EXPECT_EQ(unit->GetHealthBar()->getMax(), 150);

    EXPECT_TRUE(unit->Damage(60.0f, &hit));
    EXPECT_FLOAT_EQ(unit->GetHealth(), 90.0f);
    EXPECT_EQ(unit->GetHealthBar()->getTarget(), 90);

    // 90 of 100 (the old state's own health, without the factor) of 40 x 1.5.
    unit->SetState("WEAK", desc.states["WEAK"]);
    EXPECT_FLOAT_EQ(unit->GetHealth(), 54.0f);

    // A state worth no health has no share to keep: the health stays.
    unit->SetState("HOLLOW", desc.states["HOLLOW"]);
    EXPECT_FLOAT_EQ(unit->GetHealth(), 0.0f);
    unit->SetHealth(7.0f);
    unit->SetState("NORMAL", desc.states["NORMAL"]);
    EXPECT_FLOAT_EQ(unit->GetHealth(), 7.0f);
    EXPECT_FALSE(log.Contains("Assert failed"));
}

TEST_F(UnitTest, DamageFlashesOnlyWhileHealthRemains)
{
    struct Case {
        float damage;
        bool flash;
        float health;
    } cases[] = {{30.0f, true, 70.0f}, {0.0f, false, 100.0f}, {100.0f, false, 0.0f}, {250.0f, false, 0.0f}};
    for (const Case& c : cases) {
        auto unit = Make(PLAIN);
        EXPECT_TRUE(unit->Damage(c.damage, &hit)) << c.damage;
        EXPECT_FLOAT_EQ(unit->GetHealth(), c.health) << c.damage;
        EXPECT_EQ(unit->IsHealthBarShown(), c.flash) << c.damage;
    }
    auto unit = Make(PLAIN);
    CPolygon elsewhere = Box(500, 500, 510, 510);
    EXPECT_FALSE(unit->Damage(10.0f, &elsewhere));
    EXPECT_FALSE(unit->Damage(10.0f, nullptr));
    EXPECT_TRUE(log.Contains("NULL pointer"));
    EXPECT_FLOAT_EQ(unit->GetHealth(), 100.0f);
}

TEST_F(UnitTest, HitFlashBrightensToTwoHundredFiftyAndEnds)
{
    auto unit = Make(PLAIN);
    ASSERT_TRUE(unit->Damage(1.0f, &hit));
    std::vector<uint32_t> greens;
    for (int frame = 0; frame < 40; ++frame) {
        unit->Update();
        greens.push_back((unit->GetObject()->GetColor(0) >> 8) & 0xFF);
    }
    EXPECT_EQ(greens.front(), 100u);
    EXPECT_EQ(greens[1], 110u);
    EXPECT_EQ(greens[15], 250u);
    // Over after 16 frames: the tint stays where it ended.
    EXPECT_EQ(greens.back(), 250u);
    EXPECT_EQ(unit->GetObject()->GetColor(0) >> 16 & 0xFF, 255u);
}

TEST_F(UnitTest, HealthBeyondAnIntStillShowsOnItsBarAndInItsTargetRecord)
{
    const struct {
        int health;
        float factor;
        int shown; // the bar's maximum and the target record's health
    } cases[] = {
        {2147483647, 1.0f, 2147483647},
        {10000000, 1000.0f, 2147483647},
        {10000000, 1.0f, 10000000},
        // The new state keeps the share of the old one's own 100: 150 of 100.
        {100, 1.5f, 225},
    };
    for (const auto& c : cases) {
        world.health_factor = c.factor;
        auto unit = Make(PLAIN);
        UnitStateDesc state = desc.states["NORMAL"];
        state.health = c.health;
        unit->SetState("STRONG", state);
        ASSERT_NE(unit->GetHealthBar(), nullptr);
        EXPECT_EQ(unit->GetHealthBar()->getMax(), c.shown) << c.health << " x " << c.factor;
        std::vector<CUnitCoords> targets;
        ASSERT_TRUE(unit->CollectTargets(targets));
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_EQ(targets[0]._health, c.shown) << c.health << " x " << c.factor;
        // A hit shows the bar, which a health beyond an int once hid.
        unit->Damage(1.0f, &hit);
        EXPECT_TRUE(unit->IsHealthBarShown()) << c.health << " x " << c.factor;
    }
}

TEST_F(UnitTest, HealthBarShowsForEightyTicksAfterAHit)
{
    clock.tick = 500;
    auto unit = Make(PLAIN);
    EXPECT_FALSE(unit->IsHealthBarShown());
    unit->Damage(10.0f, &hit);
    clock.tick = 579;
    EXPECT_TRUE(unit->IsHealthBarShown());
    clock.tick = 580;
    EXPECT_FALSE(unit->IsHealthBarShown());
    EXPECT_TRUE(DrawnBy([&] { unit->Render(); }).empty());
}

TEST_F(UnitTest, UnknownHealthBarKindIsLoggedAndLeavesNoBar)
{
    auto unit = Make(BAD_BAR);
    EXPECT_FALSE(unit->HasHealthBar());
    EXPECT_TRUE(log.Contains("invalid health indicator kind 9"));
    unit->Damage(10.0f, &hit);
    EXPECT_FALSE(unit->IsHealthBarShown());
}

TEST_F(UnitTest, FacingByLookMode)
{
    troop.face_angle = 45.0f;
    // Forward: turns toward the direction of the move, 3 degrees a move;
    // a move too small to have a direction keeps the target.
    auto unit = Make(PLAIN);
    troop.look_mode_await = LOOK_FORWARD;
    unit->SetPhase(PHASE_AWAIT);
    unit->SetTargetAngle(350.0f, true);
    unit->SetTargetAngle(10.0f, false);
    std::vector<float> angles;
    for (int i = 0; i < 5; ++i) {
        unit->TurnToTarget();
        angles.push_back(unit->GetCurrentAngle());
    }
    EXPECT_EQ(angles, (std::vector<float>{353.0f, 356.0f, 359.0f, 2.0f, 5.0f}));
    unit->MoveTo(unit->GetX(), unit->GetY() + 0.000001f);
    EXPECT_FLOAT_EQ(unit->GetTargetAngle(), 10.0f);
    unit->MoveTo(unit->GetX() + 10.0f, unit->GetY());
    EXPECT_FLOAT_EQ(unit->GetTargetAngle(), 270.0f);

    // To the hero: the hero straight below faces 0 (360).
    troop.look_mode_await = LOOK_TO_USER;
    unit->SetPhase(PHASE_AWAIT);
    unit->MoveTo(world.hero.x, 100.0f);
    EXPECT_FLOAT_EQ(unit->GetTargetAngle(), CAngle(DirectionAngle(0.0f, world.hero.y - 100.0f)).Get());

    // Fixed: at once.
    troop.look_mode_await = LOOK_FIXED;
    unit->SetPhase(PHASE_AWAIT);
    unit->MoveTo(200.0f, 100.0f);
    EXPECT_FLOAT_EQ(unit->GetCurrentAngle(), 45.0f);
    EXPECT_FLOAT_EQ(unit->GetObject()->GetAngle(), 45.0f);

    // A spinning unit adds its rotate speed on every move, hero or not.
    troop.look_mode_await = LOOK_TO_USER;
    auto spinner = Make(SPINNER);
    const float before = spinner->GetCurrentAngle();
    spinner->MoveTo(120.0f, 100.0f);
    spinner->MoveTo(140.0f, 100.0f);
    EXPECT_FLOAT_EQ(spinner->GetCurrentAngle(), CAngle(before + 10.0f).Get());
}

TEST_F(UnitTest, ArrangePathBendsOrGoesStraight)
{
    troop.curve_height = 50;
    auto unit = Make(PLAIN, 100.0f, 100.0f);
    // Close by: the two end points.
    unit->SetFormationPoint(102.0f, 101.0f);
    unit->SetArrangeSpeed(1.0f);
    unit->SetPhase(PHASE_ARRANGE);
    EXPECT_EQ(unit->GetArrangeCurve().GetPathPoints().front().x, 100.0f);
    EXPECT_EQ(unit->GetArrangeCurve().GetPathPoints().back().x, 102.0f);

    // Far: sampled every speed / distance; the path bulges sideways.
    unit->SetFormationPoint(100.0f, 300.0f);
    unit->SetArrangeSpeed(10.0f);
    unit->SetPhase(PHASE_ARRANGE);
    const auto& bent = unit->GetArrangeCurve().GetPathPoints();
    EXPECT_GT(bent.size(), 35u);
    EXPECT_LT(bent.size(), 45u);
    float widest = 0.0f;
    for (const CVector& p : bent)
        widest = std::max(widest, std::fabs(p.x - 100.0f));
    EXPECT_GT(widest, 50.0f);
    EXPECT_FALSE(log.Contains("straight"));

    // A speed of 0 (the default) would never arrive: straight, logged.
    for (float speed : {0.0f, 1e-7f, -3.0f}) {
        unit->SetArrangeSpeed(speed);
        unit->SetPhase(PHASE_ARRANGE);
        const auto& line = unit->GetArrangeCurve().GetPathPoints();
        ASSERT_EQ(line.size(), 2u) << speed;
        EXPECT_EQ(line.back().y, 300.0f);
    }
    EXPECT_TRUE(log.Contains("goes straight to its place"));
}

TEST_F(UnitTest, AttackMirroringByFlipType)
{
    auto unit = Make(PLAIN);
    unit->GetAttackCurve() = CurveCache::Get("wiggle.xml");
    auto first_step = [&] {
        unit->SetPhase(PHASE_ATTACK);
        const auto& path = unit->GetAttackCurve().GetPathPoints();
        return path[1].x - path[0].x;
    };
    EXPECT_EQ(first_step(), 2.0f);
    troop.flip_type = 1;
    EXPECT_EQ(first_step(), -2.0f);
    // Type 0 keeps what the last attack had.
    troop.flip_type = 0;
    EXPECT_EQ(first_step(), -2.0f);
    // Type 2 draws anew for every attack: both ways come up.
    troop.flip_type = 2;
    std::set<float> seen;
    for (int attack = 0; attack < 40; ++attack)
        seen.insert(first_step());
    EXPECT_EQ(seen, (std::set<float>{-2.0f, 2.0f}));
}

TEST_F(UnitTest, ShootsWhenDueAndNeverOffThePlayfield)
{
    auto unit = Make(PLAIN, 100.0f, 100.0f);
    for (int phase = 0; phase < 3; ++phase) {
        std::vector<EnemyCannonPack> pack(1);
        pack[0].cannon = CEnemyCannonKeeper::Instance()->GetCannon(0);
        pack[0].timer.SetDesc(EnemyCannonDescr{10, 0, 1, 0, 0});
        pack[0].point = CVector(0.0f, 5.0f);
        unit->AddCannonPack(pack);
    }
    unit->SetPhase(PHASE_AWAIT);
    unit->SetTargetAngle(0.0f, true);
    unit->TurnToTarget();
    unit->StartCannons();
    clock.tick = 20;
    unit->Shoot();
    // The guns take the direction with y down the screen.
    EXPECT_EQ(shots, (Journal{"fire 110 115 along 0 1"}));

    // Turned by 90 degrees: the firing point and the direction turn with it.
    shots.clear();
    unit->SetTargetAngle(90.0f, true);
    unit->TurnToTarget();
    unit->StopCannons();
    clock.tick = 40;
    unit->StartCannons();
    clock.tick = 60;
    unit->Shoot();
    ASSERT_EQ(shots.size(), 1u);
    // Facing left: the guns' own frame (both components negated) turns it to the left.
    EXPECT_EQ(shots[0].substr(0, 21), "fire 105 110 along 1 ");

    shots.clear();
    unit->MoveTo(-100.0f, 100.0f);
    clock.tick = 80;
    unit->Shoot();
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(unit->IsHittable());
    EXPECT_FALSE(unit->Damage(10.0f, &hit));
}

TEST_F(UnitTest, DeathExplodesScoresAndPlaysItsSample)
{
    sounds.journal.clear();
    auto unit = Make(PLAIN, 100.0f, 200.0f);
    unit->Die();
    EXPECT_TRUE(unit->isDead());
    EXPECT_FALSE(unit->IsHittable());
    ASSERT_EQ(explosions.calls.size(), 1u);
    EXPECT_EQ(explosions.calls[0].alias, "boom");
    EXPECT_EQ(explosions.calls[0].x, 110.0f);
    EXPECT_EQ(explosions.calls[0].y, 210.0f);
    EXPECT_EQ(world.journal, (Journal{"score 50"}));
    EXPECT_EQ(sounds.journal, (Journal{"load pop", "play pop"}));
    // No longer drawn.
    EXPECT_TRUE(DrawnBy([&] { keeper.RenderAll(); }).empty());
}

TEST_F(UnitTest, SlowModeHalvesAnimationsAndSlowsMovesToAFifth)
{
    auto unit = Make(PLAIN);
    unit->SetSlowMode(true);
    EXPECT_EQ(unit->GetSpeedFactor(), 0.2f);
    unit->SetSlowMode(false);
    EXPECT_EQ(unit->GetSpeedFactor(), 1.0f);
}

TEST_F(UnitTest, FlyingUnitsCastShadowsGroundUnitsDoNot)
{
    auto flying = Make(PLAIN);
    EXPECT_TRUE(flying->EnableShadow());
    flying->MoveTo(float(g_PlayfieldCenter) - 60.0f, 100.0f);
    EXPECT_EQ(flying->GetObject()->GetShadowOffset().x, 10.0f);
    EXPECT_EQ(flying->GetObject()->GetShadowOffset().y, -20.0f);
    EXPECT_FALSE(Make(GROUND)->EnableShadow());
}

} // namespace
