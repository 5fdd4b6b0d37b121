// Lightning: the tree's shape, striking units above the head within reach,
// one emitter per unit, the branch that runs up off the screen, held
// targets, the discharge's end and the trees the shell's numbers can make.
#include <gtest/gtest.h>

#include <cmath>

#include "support/log_capture.h"
#include "weapons/lightning_cannon.h"
#include "weapons/unit_fakes.h"
#include "weapons/weapon_fakes.h"

namespace {

BaseGraphics Picture(const std::string& texture, int w, int h, int frames = 1)
{
    BaseGraphics g;
    g.texture = texture;
    g.width = w;
    g.height = h;
    g.animation_file = "default";
    g.frames = frames;
    return g;
}

LightningDesc Bolt(const std::string& texture, int levels, int children)
{
    LightningDesc desc;
    desc.graphics = Picture(texture, 16, 16);
    desc.emitter_graphics = Picture(texture, 24, 24);
    desc.edge_graphics = Picture(texture, 6, 6);
    desc.levels = levels;
    desc.child_count = children;
    desc.damage = 2;
    desc.bolt_ttl = 8;
    desc.emit_distance = 200;
    desc.hold_target = true;
    return desc;
}

class LightningTest : public WeaponRig {
protected:
    LightningTest() { UseEnemies(&units); }
    void Frame(CLightningCannon& gun, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            gun.Update();
            ++clock.tick;
        }
    }

    FakeUnits units;
};

TEST_F(LightningTest, TheTreeHasChildCountToThePowerOfTheLevelPerLevelAndIsCapped)
{
    struct Case {
        int levels;
        int children;
        size_t emitters;
        bool capped;
    };
    const Case cases[] = {
        {1, 3, 1, false},
        {0, 3, 1, false},  // no levels: the root alone, as with one
        {-3, 3, 1, false},
        {2, 3, 4, false},
        {3, 2, 7, false},
        {20, 5, CLightningCannon::kMaxEmitters, true},
        {3, -2, 1, false},
    };
    for (const Case& c : cases) {
        CScopedLogCapture log;
        CLightningCannon gun;
        gun.Init(Bolt(SquareTexture(), c.levels, c.children), 0);
        EXPECT_EQ(gun.GetEmitterCount(), c.emitters) << c.levels << "/" << c.children;
        EXPECT_EQ(log.Contains("is cut to"), c.capped) << c.levels;
        if (c.levels == 3 && c.children == 2) {
            ASSERT_EQ(gun.GetLevel(1).size(), 2u);
            EXPECT_EQ(gun.GetLevel(2).size(), 4u);
            EXPECT_EQ(gun.GetLevel(2)[0]->GetParent(), gun.GetLevel(1)[0]);
            EXPECT_EQ(gun.GetLevel(1)[1]->GetChild(1), gun.GetLevel(2)[3]);
        }
    }
}

TEST_F(LightningTest, ARootAloneStrikesNothingAndOnlyItsHeadMoves)
{
    units.Add(400, 450);
    CLightningCannon gun;
    gun.Init(Bolt(SquareTexture(), 1, 3), 0);
    ASSERT_TRUE(gun.Shoot(400, 500, 1, -2));
    Frame(gun, 3);
    EXPECT_TRUE(units.units[0].damages.empty());
    EXPECT_EQ(gun.GetEdgeBatch().GetRectCount(), 0);
    EXPECT_EQ(gun.GetEmitterBatch().GetRectCount(), 0);
    EXPECT_FLOAT_EQ(gun.GetHead().GetX(), 392 + 3);
    EXPECT_FLOAT_EQ(gun.GetHead().GetY(), 492 - 6);
}

TEST_F(LightningTest, EachEmitterStrikesOneOfTheNearestUnitsAboveTheHeadWithinReach)
{
    // Distances from the head's centre (400, 500) by the fast estimate.
    FakeUnit& a = units.Add(400, 400);   // 100
    FakeUnit& b = units.Add(250, 380);   // 195: in reach, but fourth
    FakeUnit& c = units.Add(500, 450);   // 118.75
    FakeUnit& d = units.Add(300, 430);   // 126.25
    FakeUnit& below = units.Add(400, 520);
    FakeUnit& far = units.Add(400, 100);
    CLightningCannon gun;
    gun.Init(Bolt(SquareTexture(), 2, 3), 0);
    ASSERT_TRUE(gun.Shoot(400, 500, 0, 0));
    EXPECT_EQ(stats.hits, 1);
    Frame(gun);
    for (FakeUnit* struck : {&a, &c, &d}) {
        EXPECT_EQ(struck->damages, std::vector<float>{2.0f});
    }
    for (FakeUnit* spared : {&b, &below, &far}) {
        EXPECT_TRUE(spared->damages.empty());
    }
    EXPECT_EQ(gun.GetEmitterBatch().GetRectCount(), 3);
    EXPECT_EQ(gun.GetEdgeBatch().GetRectCount(), 3);
    // Each unit is held by one emitter.
    std::vector<CUnitRef> held;
    for (const CLightningEmitter* e : gun.GetLevel(1)) {
        held.push_back(e->GetTarget()._ref);
    }
    EXPECT_EQ(held, (std::vector<CUnitRef>{a.ref, c.ref, d.ref}));
}

TEST_F(LightningTest, WithNoUnitAboveOneBranchRunsUpFromTheHeadOffTheScreen)
{
    for (int frames : {1, 4}) {
        units.units.clear();
        units.Add(400, 560);
        FakeHeroShip ship;
        ship.x = 420;
        LightningDesc desc = Bolt(SquareTexture(), 3, 2);
        desc.edge_graphics.frames = frames;
        CLightningCannon gun;
        gun.Init(desc, 0);
        gun.SetShooter(&ship);
        ASSERT_TRUE(gun.Shoot(400, 500, 0, 0));
        Frame(gun);
        ASSERT_EQ(gun.GetEdgeBatch().GetRectCount(), 1);
        CTexturedRect* edge = gun.GetEdgeBatch().GetRect(0);
        // From the head's centre to (the shooter's x, -100), centred on the far end.
        const float length = std::sqrt(20.0f * 20.0f + 600.0f * 600.0f);
        EXPECT_NEAR(edge->GetWidth(), length, 1e-3f);
        EXPECT_NEAR(edge->GetX(), 420 - length / 2, 1e-3f);
        EXPECT_NEAR(edge->GetY(), -103, 1e-3f);
        // A one-frame picture shows its frame 0 (its flicker has no other to draw).
        if (frames == 1) {
            EXPECT_EQ(edge->GetAnimation()->GetCurrentFrame(), 0);
        }
        EXPECT_TRUE(units.units[0].damages.empty());
    }
}

TEST_F(LightningTest, AHeldUnitStaysWithItsEmitterWhileWithoutHoldingTheNearestIsTaken)
{
    for (bool hold : {true, false}) {
        units.units.clear();
        FakeUnit& first = units.Add(400, 350);
        LightningDesc desc = Bolt(SquareTexture(), 2, 1);
        desc.hold_target = hold;
        desc.bolt_ttl = 100;
        CLightningCannon gun;
        gun.Init(desc, 0);
        ASSERT_TRUE(gun.Shoot(400, 500, 0, 0));
        Frame(gun);
        FakeUnit& nearer = units.Add(400, 450);
        Frame(gun, 2);
        EXPECT_EQ(first.damages.size(), hold ? 3u : 1u) << hold;
        EXPECT_EQ(nearer.damages.size(), hold ? 0u : 2u) << hold;
        // A held unit that dies frees its emitter.
        first.alive = false;
        Frame(gun);
        EXPECT_EQ(nearer.damages.size(), hold ? 1u : 3u) << hold;
    }
}

TEST_F(LightningTest, ADischargeEndsOnTheFirstUnpausedTickPastItsTime)
{
    FakeUnit& unit = units.Add(400, 450);
    CLightningCannon gun;
    gun.Init(Bolt(SquareTexture(), 2, 1), 0);
    ASSERT_TRUE(gun.Shoot(400, 500, 0, -1));
    EXPECT_FALSE(gun.Shoot(100, 100, 0, -1));
    EXPECT_EQ(gun.GetBulletCount(), 1);
    Frame(gun, 9);  // ticks 0 to 8 after the shot
    EXPECT_TRUE(gun.IsActive());

    // Paused: drawn, but it neither moves, strikes nor ends.
    clock.paused = true;
    const float top = gun.GetHead().GetY();
    Frame(gun, 3);
    EXPECT_TRUE(gun.IsActive());
    EXPECT_EQ(gun.GetHead().GetY(), top);
    EXPECT_EQ(unit.damages.size(), 9u);

    clock.paused = false;
    Frame(gun);
    EXPECT_FALSE(gun.IsActive());
    EXPECT_EQ(gun.GetBulletCount(), 0);
    EXPECT_EQ(unit.damages.size(), 10u);
    EXPECT_TRUE(gun.Shoot(100, 100, 0, -1));
}

// A discharge lasts its lifetime plus the tick it ends on; a lifetime below
// zero, which only code can set, ends on the first tick as one of zero
// would end on the second, and does not run for ever.
TEST_F(LightningTest, ADischargeLastsItsLifetimeWhateverNumberItIsGiven)
{
    struct Case {
        int ttl;
        int ticks; // unpaused ticks drawn before it is over
    };
    const Case cases[] = {{-1, 1}, {-2147483647 - 1, 1}, {0, 2}, {3, 5}, {40, 42}};
    for (const Case& c : cases) {
        LightningDesc desc = Bolt(SquareTexture(), 2, 1);
        desc.bolt_ttl = c.ttl;
        CLightningCannon gun;
        gun.Init(desc, 0);
        clock.tick = 1000;
        ASSERT_TRUE(gun.Shoot(400, 500, 0, 0));
        int ticks = 0;
        while (gun.IsActive() && ticks < 100) {
            Frame(gun);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << "ttl " << c.ttl;
        EXPECT_TRUE(gun.Shoot(400, 500, 0, 0)) << "ttl " << c.ttl;
    }
}

TEST_F(LightningTest, ABranchWhoseParentFoundNoUnitWaitsInsteadOfStopping)
{
    // In reach of nothing: the level-1 emitter finds no unit, so its child has
    // no parent target to branch from.
    FakeUnit& unit = units.Add(400, 100);
    CScopedLogCapture log;
    CLightningCannon gun;
    gun.Init(Bolt(SquareTexture(), 3, 1), 0);
    ASSERT_TRUE(gun.Shoot(400, 500, 0, 0));
    EXPECT_NO_THROW(Frame(gun, 2));
    EXPECT_TRUE(unit.damages.empty());
    EXPECT_FALSE(log.Contains("Assert"));

    // Once the unit comes within reach, the tree reaches it.
    unit.y = 380;
    Frame(gun);
    EXPECT_EQ(unit.damages.size(), 1u);
}

} // namespace
