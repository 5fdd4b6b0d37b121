// Complex units and their parts over the small enemy world: docking with
// lag, swings and shuttles, activation and killability, damage routing, the
// dying sequence with its single score, and part trees with broken links.
#include "enemies/complex_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "enemies/angle_swing.h"
#include "enemies/complex_unit_part.h"
#include "enemies/shuttle.h"
#include "enemies/unit_factories.h"
#include "enemies/unit_kinds.h"
#include "enemy_rig.h"
#include "gui/menu_progress_bar.h"
#include "sprites/2d_object.h"
#include "sprites/renderer_keeper.h"

namespace {

using namespace enemy_test;

// The fixture's picture, set before the unit types are written.
std::string g_part_texture;

std::string Part(const std::string& keys, int size, const std::string& inner = "")
{
    return "<Part " + keys + "><graphics texture=\"" + g_part_texture + "\" width=\"" +
           std::to_string(size) + "\" height=\"" + std::to_string(size) + "\" tex_rect=\"0 0 8 8\"/>" + inner +
           "</Part>";
}

// Type 0: a 40-pixel hull (basis) with a child below it (1), a child to its
// right three moves late that wakes at tick 5 (2) and an indestructible
// child to its left (3). Type 1: a hull whose parts name a parent that is
// not there (1) and each other (2, 3). Type 2: a hull with a gun aiming at
// the hero at 5 degrees per move.
std::string ComplexTypes()
{
    const std::string hull =
        Part("health=\"100\" score=\"1000\" die_sample=\"big\" die_expl=\"blast\" use_pointer=\"1\" "
             "health_indicator_kind=\"0\"",
             40,
             "<Position bindToXY=\"0 0\"/><Explosion last_explosion_at=\"100\" dies_at=\"180\" "
             "die_expl_small=\"small\" die_expl_last=\"last\"/>");
    const std::string boss =
        "<Unit><Parts basis_index=\"0\">" + hull +
        Part("parent=\"0\" health=\"10\" score=\"10\" die_expl=\"pop\"", 20, "<Position bindToXY=\"0 30\"/>") +
        Part("parent=\"0\" health=\"10\" score=\"20\" lag=\"3\"", 20,
             "<Position bindToXY=\"30 0\"/><Activation start_time=\"5\"/>") +
        Part("parent=\"0\" health=\"10\" active=\"0\"", 20, "<Position bindToXY=\"-30 0\"/>") + "</Parts></Unit>";
    const std::string broken = "<Unit><Parts basis_index=\"0\">" + Part("health=\"5\"", 40) +
                               Part("parent=\"7\" health=\"5\"", 20) + Part("parent=\"3\" health=\"5\"", 20) +
                               Part("parent=\"2\" health=\"5\"", 20) + "</Parts></Unit>";
    const std::string aimer = "<Unit><Parts basis_index=\"0\">" + Part("health=\"5\"", 40) +
                              Part("parent=\"0\" health=\"5\"", 20,
                                   "<Cannons dance=\"0\"><Cannon type=\"0\" A=\"1\" C=\"1\"/></Cannons>"
                                   "<Behavior rotate_speed=\"5\" follow_user=\"1\"/>") +
                              "</Parts></Unit>";
    return "<Enemies><SimpleUnits/><DemonUnits/><BombUnits/><ComplexUnits>" + boss + broken + aimer +
           "</ComplexUnits><MineUnits/><CarrierUnits/></Enemies>";
}

class ComplexTest : public EnemyRig {
protected:
    ComplexTest()
    {
        g_part_texture = kContentSquare;
        std::ofstream("Settings/Enemies.xml") << ComplexTypes();
        RegisterUnitKindCreators();
        factories.Load();
    }
    ~ComplexTest() override
    {
        if (unit)
            unit->Release();
    }

    CComplexUnit& Make(unsigned type)
    {
        unit.reset(dynamic_cast<CComplexUnit*>(factories.CreateUnit(3, type)));
        unit->SetRendererKeeper(&keeper);
        unit->SetTroopDesc(&troop);
        unit->SetPhase(PHASE_AWAIT);
        return *unit;
    }

    CVector CenterOf(size_t part) const
    {
        float x = 0.0f;
        float y = 0.0f;
        unit->GetCenter(int(part), x, y);
        return CVector(x, y);
    }

    int Count(const std::string& line) const
    {
        return int(std::count(world.journal.begin(), world.journal.end(), line));
    }
    int Explosions(const std::string& alias) const
    {
        return int(std::count_if(explosions.calls.begin(), explosions.calls.end(),
                                 [&](const auto& call) { return call.alias == alias; }));
    }

    CUnitFactories factories;
    CRendererKeeper keeper;
    CTroopDescr troop;
    std::unique_ptr<CComplexUnit> unit;
};

TEST_F(ComplexTest, PartsFollowTheirParentInTreeOrderWithTheirLag)
{
    CComplexUnit& boss = Make(0);
    for (int move = 0; move < 4; ++move) {
        clock.tick = uint32_t(move);
        boss.MoveTo(100.0f + 10.0f * float(move), 100.0f);
    }
    // The hull's centre is at x 150 now; part 1 hangs 30 below it at once.
    EXPECT_FLOAT_EQ(CenterOf(0).x, 150.0f);
    EXPECT_FLOAT_EQ(CenterOf(1).x, 150.0f);
    EXPECT_FLOAT_EQ(CenterOf(1).y, 150.0f);
    // Part 2 shows where the hull was three moves ago (centre 120), 30 to its right.
    EXPECT_FLOAT_EQ(CenterOf(2).x, 150.0f);
    EXPECT_FLOAT_EQ(CenterOf(2).y, 120.0f);
    // Activation: start_time 5 after main_delay 0 wakes part 2 after tick 5.
    EXPECT_TRUE(boss.GetPart(1)->IsActive());
    EXPECT_FALSE(boss.GetPart(2)->IsActive());
    clock.tick = 6;
    boss.MoveTo(140.0f, 100.0f);
    EXPECT_TRUE(boss.GetPart(2)->IsActive());
    EXPECT_EQ(boss.GetUpdateOrder().size(), 3u);
}

TEST_F(ComplexTest, DamageReachesOnlyKillablePartsAndTheBarFollowsTheSum)
{
    CComplexUnit& boss = Make(0);
    clock.tick = 10;
    boss.MoveTo(100.0f, 100.0f);
    boss.MoveTo(100.0f, 100.0f);
    ASSERT_NE(boss.GetTopHealthBar(), nullptr);
    EXPECT_EQ(boss.GetTopHealthBar()->getMax(), 130);

    // A bullet over everything: the hull still has living children, the
    // indestructible part takes nothing.
    const CPolygon all = Box(0, 0, 800, 600);
    EXPECT_TRUE(boss.Damage(4.0f, &all));
    EXPECT_FLOAT_EQ(boss.GetPart(0)->GetHealth(), 100.0f);
    EXPECT_FLOAT_EQ(boss.GetPart(1)->GetHealth(), 6.0f);
    EXPECT_FLOAT_EQ(boss.GetPart(2)->GetHealth(), 6.0f);
    EXPECT_FLOAT_EQ(boss.GetPart(3)->GetHealth(), 10.0f);
    EXPECT_EQ(boss.GetTopHealthBar()->getTarget(), 122);

    std::vector<CUnitCoords> targets;
    boss.CollectTargets(targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0]._ref.PartNumber, 1);
    EXPECT_EQ(targets[1]._ref.PartNumber, 2);

    // Only part 1 is under this bullet.
    const CVector below = CenterOf(1);
    const CPolygon small = Box(below.x - 2, below.y - 2, below.x + 2, below.y + 2);
    EXPECT_TRUE(boss.DamagePart(1, 6.0f, &small));
    EXPECT_TRUE(boss.GetPart(1)->IsDead());
    EXPECT_FALSE(boss.GetPart(0)->IsKillable());
    EXPECT_TRUE(boss.Damage(6.0f, &all));
    EXPECT_TRUE(boss.GetPart(0)->IsKillable());
    EXPECT_TRUE(dynamic_cast<CComplexUnitPart*>(boss.GetPart(0))->IsPointerShown());
    EXPECT_EQ(Count("score 10"), 1);
    EXPECT_EQ(Count("score 20"), 1);
    EXPECT_THROW(boss.DamagePart(9, 1.0f, &all), std::exception);
}

TEST_F(ComplexTest, DyingSequenceExplodesAndScoresOnceEvenWhenTheTroopKillsIt)
{
    CComplexUnit& boss = Make(0);
    clock.tick = 10;
    boss.MoveTo(100.0f, 100.0f);
    const CPolygon all = Box(0, 0, 800, 600);
    boss.Damage(10.0f, &all);
    boss.Damage(100.0f, &all);
    ASSERT_TRUE(boss.GetPart(0)->IsDead());
    // The troop kills the unit when the parts' health is gone.
    ASSERT_LE(boss.GetHealth(), 10.0f);
    boss.Die();
    EXPECT_FALSE(boss.isDead());

    clock.tick = 1000;
    boss.Render();
    ASSERT_TRUE(boss.IsInDyingSequence());
    EXPECT_FALSE(boss.Damage(5.0f, &all));
    for (clock.tick = 1001; clock.tick < 1099; ++clock.tick)
        boss.Render();
    EXPECT_EQ(Explosions("small"), 9);
    EXPECT_EQ(Explosions("last"), 0);
    // Tick 1100 is skipped: the last explosion comes at the next frame.
    clock.tick = 1101;
    boss.Render();
    EXPECT_EQ(Explosions("last"), 1);
    for (clock.tick = 1102; clock.tick <= 1180; ++clock.tick)
        boss.Render();
    EXPECT_FALSE(boss.isDead());
    clock.tick = 1181;
    boss.Render();
    EXPECT_TRUE(boss.isDead());
    // The hull's own death and the unit's death, each once.
    EXPECT_EQ(Count("score 1000"), 2);
    EXPECT_EQ(Explosions("blast"), 2);
    EXPECT_EQ(Explosions("last"), 1);
}

TEST_F(ComplexTest, BrokenParentLinksAreSkippedAndCyclesRefused)
{
    CComplexUnit& odd = Make(1);
    EXPECT_TRUE(log.Contains("parent_index"));
    EXPECT_TRUE(log.Contains("hangs on it"));
    EXPECT_EQ(odd.GetPart(1)->GetParent(), nullptr);
    // One of the two parts naming each other keeps its link, the other is refused.
    EXPECT_EQ(int(odd.GetPart(2)->GetParent() != nullptr) + int(odd.GetPart(3)->GetParent() != nullptr), 1);
    clock.tick = 1;
    odd.MoveTo(100.0f, 100.0f); // no endless docking
    EXPECT_TRUE(odd.GetUpdateOrder().empty());
}

TEST_F(ComplexTest, AimingPartFiresOnlyWithinTwentyDegreesOfTheHero)
{
    CComplexUnit& aimer = Make(2);
    // The gun points down the screen; the hero is straight to its right.
    world.hero = CVector(700.0f, 120.0f);
    int first_shot_move = -1;
    for (int move = 1; move <= 30 && first_shot_move < 0; ++move) {
        clock.tick = uint32_t(move);
        aimer.MoveTo(100.0f, 100.0f);
        aimer.Shoot();
        if (!shots.empty())
            first_shot_move = move;
    }
    // Woken after the first move, settled after the second, then 90 degrees
    // to turn at 5 per move: within 20 degrees at the 18th move, and its
    // cannon, started then, is due a tick later.
    EXPECT_EQ(first_shot_move, 19);

    // The hero jumps behind it: the gun stops firing while it turns round.
    world.hero = CVector(-600.0f, 120.0f);
    shots.clear();
    for (int move = 0; move < 10; ++move) {
        ++clock.tick;
        aimer.MoveTo(100.0f, 100.0f);
        aimer.Shoot();
    }
    EXPECT_TRUE(shots.empty());
}

TEST(AngleSwingTest, SwingsBetweenItsLimitsWhateverTheSpeedsSign)
{
    struct Case {
        float a_plus, a_minus, speed;
    };
    for (const Case& c : {Case{30, -30, 5}, Case{30, -30, -5}, Case{-30, 30, 5}}) {
        CAngleSwing swing;
        swing.Init(CAngle(0.0f), c.a_plus, c.a_minus, c.speed);
        ASSERT_TRUE(swing.IsEnabled());
        float low = 0.0f;
        float high = 0.0f;
        for (int i = 0; i < 40; ++i) {
            swing.Update();
            const float a = CAngle(swing.GetAngle().Get() + 180.0f).Get() - 180.0f;
            low = std::min(low, a);
            high = std::max(high, a);
        }
        EXPECT_NEAR(low, -30.0f, 0.01f);
        EXPECT_NEAR(high, 25.0f, 5.01f);
    }
    CAngleSwing tiny;
    tiny.Init(CAngle(0.0f), 180.0f, -180.0f, 0.0001f);
    EXPECT_LE(tiny.GetStepCount(), size_t(2 * CAngleSwing::kMaxSteps));
    CAngleSwing still;
    still.Init(CAngle(45.0f), 30.0f, 30.0f, 1.0f);
    EXPECT_FLOAT_EQ(still.GetAngle().Get(), 45.0f);
}

TEST(ShuttleTest, FlyInStopsAtTheBindPointAndShuttlesLoopWithAnySpeedSign)
{
    for (float speed : {2.0f, -2.0f}) {
        CShuttle move_in;
        move_in.Init(CVector(0, 0), CVector(10, 0), ShuttleDesc{0, 10, speed, 0, 0}, false);
        EXPECT_FLOAT_EQ(move_in.GetPoint().x, 2.0f);
        int steps = 0;
        while (move_in.Update() && steps < 100)
            ++steps;
        EXPECT_LT(steps, 100);
        EXPECT_FLOAT_EQ(move_in.GetPoint().x, 10.0f);

        CShuttle loop;
        loop.Init(CVector(0, 0), CVector(1, 0), ShuttleDesc{4, 4, speed, 0, 0}, true);
        float low = 0.0f;
        float high = 0.0f;
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(loop.Update());
            low = std::min(low, loop.GetPoint().x);
            high = std::max(high, loop.GetPoint().x);
        }
        EXPECT_FLOAT_EQ(high, 4.0f);
        EXPECT_LT(low, -1.0f);
    }
    CShuttle tiny;
    tiny.Init(CVector(0, 0), CVector(1, 0), ShuttleDesc{100000, 100000, 0.001f, 0, 0}, true);
    EXPECT_LE(tiny.GetStepCount(), size_t(2 * CShuttle::kMaxSteps));
}

} // namespace
