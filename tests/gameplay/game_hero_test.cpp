// The hero with the shipped ship description (Hero.xml, Armour.xml) over a
// fake world and fake weapon slots: motion, clamping, banking,
// invulnerability, both damage models, death and respawn, shield, bonuses
// and the armour's warnings.
#include "game_rig.h"

#include <cmath>

#include "gameplay/hero_fakes.h"
#include "sprites/polygon.h"

using namespace hero_test;

namespace {

// Each test gets a fresh hero built from the shipped Hero.xml and the given armour file, over a
// FakeWorld the hero shares with the test. Tests move time only by raising world.tick before
// calling Update, and they steer the ship through world.cx and world.cy.
class Hero : public game_test::GameRig {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};
    std::shared_ptr<FakeWorld> world_owner = std::make_shared<FakeWorld>();
    // Declared after world_owner so the shared object exists when this reference binds; tests
    // change the fake's fields through it while the hero reads the same object.
    FakeWorld& world = *world_owner;
    // One log shared by all three fake weapons, so tests can check the order in which the hero
    // calls them.
    Calls weapon_calls;
    // Non-owning pointers into weapons the hero owns; they stay valid only while `hero` lives, and
    // each MakeHero call replaces them.
    FakePrimary* primary = nullptr;
    FakeSecondary* secondary = nullptr;
    std::unique_ptr<CGameHero> hero;

    void SetUp() override
    {
        GameRig::SetUp();
        hero = MakeHero("Settings\\Armour.xml");
    }
    // The hero is destroyed before the rig's own teardown, the reverse of the order in SetUp.
    void TearDown() override
    {
        hero.reset();
        GameRig::TearDown();
    }
    std::unique_ptr<CGameHero> MakeHero(const std::string& armour_file)
    {
        HeroWeapons weapons;
        weapons.primary = std::make_unique<FakePrimary>(weapon_calls);
        weapons.secondary = std::make_unique<FakeSecondary>(weapon_calls);
        weapons.extra = std::make_unique<FakeExtra>(weapon_calls);
        // The raw pointers must be taken before the unique_ptrs are moved into the hero, after
        // which they are empty; the extra weapon is not kept.
        primary = static_cast<FakePrimary*>(weapons.primary.get());
        secondary = static_cast<FakeSecondary*>(weapons.secondary.get());
        auto made = std::make_unique<CGameHero>(world_owner, std::move(weapons), "Settings\\Hero.xml", armour_file);
        made->Init();
        return made;
    }
    // One frame at the next tick.
    void Frame()
    {
        ++world.tick;
        hero->Update();
    }
    // Frames until the ship rests inside its rectangle after a level start.
    void Settle()
    {
        // Forty frames is well past the eight frames the 17-pixel ease in EasesAThirdOfTheWay
        // needs to snap.
        for (int i = 0; i < 40; ++i)
            Frame();
    }
    void PassInvulnerability()
    {
        // 260 frames cover the 250-tick invulnerability with a margin; the assertion stops a test
        // that would start while the ship is still safe.
        for (int i = 0; i < 260; ++i)
            Frame();
        ASSERT_TRUE(hero->CanBeHit());
    }
    // Index of the ship's animation frame; 2 is the level pose at start, and 3 and 4 appear while
    // banking right.
    int Frame_() { return hero->GetObject()->GetAnimation()->GetCurrentFrame(); }
    // A 20 by 20 square centred on (x, y), used as a shot's outline.
    CPolygon ShotAt(float x, float y)
    {
        CPolygon shot;
        shot.SetVertices({{x - 10, y - 10}, {x - 10, y + 10}, {x + 10, y + 10}, {x + 10, y - 10}});
        return shot;
    }
};

// At start the ship is centred on the playfield, parked at y 600 below the screen, and
// invulnerable, and the world's cursor sits at its centre (400, 300); one frame brings it to the
// bottom of its rectangle.
TEST_F(Hero, StartsBelowTheScreenCentredAndComesUpToTheBottomEdge)
{
    const float w = hero->GetObject()->GetWidth();
    EXPECT_EQ(hero->GetX(), float(g_PlayfieldCenter) - w / 2);
    EXPECT_EQ(hero->GetY(), 600.0f);
    EXPECT_EQ(world.cx, 400);
    EXPECT_EQ(world.cy, 300);
    EXPECT_EQ(Frame_(), 2);
    EXPECT_TRUE(hero->IsInvulnerable());
    for (const char* alias : {"shield_end_soon", "shield_end", "hero_hit", "hero_die", "lo_armour"})
        EXPECT_NE(std::find(world.loaded.begin(), world.loaded.end(), alias), world.loaded.end()) << alias;
    Frame();
    const FLOAT_RECT rect = hero->GetConstraintRect();
    EXPECT_EQ(hero->GetY(), rect.bottom - hero->GetObject()->GetHeight());
}

TEST_F(Hero, EasesAThirdOfTheWayAndSnapsWithinAPixel)
{
    Settle();
    const float start = hero->GetX();
    world.cx = 410; // ten pixels right of the centre: 17 pixels of target
    std::vector<float> gaps;
    for (int i = 0; i < 9; ++i) {
        Frame();
        gaps.push_back(start + 17.0f - hero->GetX());
    }
    EXPECT_EQ(world.cx, 400); // put back to the centre after the read
    // 17 * (2/3)^n while above a pixel, then the target itself.
    float expected = 17.0f;
    // Trace: 17 gives 11.33, 7.56, 5.04, 3.36, 2.24, 1.49, 0.996; the seventh gap is under a
    // pixel, so the eighth frame snaps onto the target and the gap stays 0.
    for (size_t i = 0; i < 7; ++i) {
        expected *= 2.0f / 3.0f;
        EXPECT_NEAR(gaps[i], expected, 1e-3) << i;
    }
    EXPECT_LT(gaps[6], 1.0f);
    EXPECT_EQ(gaps[7], 0.0f);
    EXPECT_EQ(gaps[8], 0.0f);
}

TEST_F(Hero, StaysInsideItsRectangleAndTheTargetIsPulledBack)
{
    Settle();
    const FLOAT_RECT rect = hero->GetConstraintRect();
    const float w = hero->GetObject()->GetWidth();
    const float h = hero->GetObject()->GetHeight();
    struct Case {
        const char* what;
        int cx, cy;
        float x, y;
    };
    // Cursors far outside in both directions must leave the ship exactly on the rectangle's
    // corners, its width and height kept inside.
    const Case cases[] = {
        {"far left and up", -2000, -2000, rect.left, rect.top},
        {"far right and down", 3000, 3000, rect.right - w, rect.bottom - h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.cx = c.cx;
        world.cy = c.cy;
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_EQ(hero->GetX(), c.x);
        EXPECT_EQ(hero->GetY(), c.y);
    }
    // The target came back with the ship: one step away from the edge moves at once.
    world.cx = 390;
    Frame();
    EXPECT_LT(hero->GetX(), rect.right - w);
}

TEST_F(Hero, BanksOneFramePerFourTicksAndLevelsOutAgain)
{
    Settle();
    // Leaves tick % 4 == 3, so the first frame below lands on a tick divisible by four.
    while (world.tick % 4 != 3)
        Frame();
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        world.cx = 420; // keeps moving right
        Frame();
        frames.push_back(Frame_());
    }
    // Frame 3 holds for the first four ticks, then frame 4 holds for the remaining eight while the
    // ship keeps moving right.
    EXPECT_EQ(frames, (std::vector<int>{3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4}));
    frames.clear();
    // Without input the cursor stays at the centre; the pose is sampled only on ticks divisible by
    // four.
    for (int i = 0; i < 40; ++i) {
        Frame();
        if (world.tick % 4 == 0)
            frames.push_back(Frame_());
    }
    // Easing ends first, then one frame back per four ticks.
    EXPECT_EQ(frames.back(), 2);
    EXPECT_NE(std::find(frames.begin(), frames.end(), 3), frames.end());
}

TEST_F(Hero, BlinksWhileInvulnerableForTwoHundredFiftyTicks)
{
    // The first Update at tick 101 starts the invulnerable window, which lasts until 101 + 250 has
    // passed.
    world.tick = 100;
    int hidden = 0;
    int hidden_on_other_ticks = 0;
    for (unsigned tick = 101; tick <= 351; ++tick) {
        world.tick = tick;
        hero->Update();
        EXPECT_FALSE(hero->CanBeHit());
        if (!hero->IsVisible()) {
            ++hidden;
            hidden_on_other_ticks += tick % 5 != 0;
        }
    }
    // Hidden ticks are 105, 110, ..., 350: fifty of them, none off a multiple of five.
    EXPECT_EQ(hidden, 50); // every fifth tick of 101..351
    EXPECT_EQ(hidden_on_other_ticks, 0);
    world.tick = 352; // 101 + 250 < 352
    hero->Update();
    EXPECT_TRUE(hero->CanBeHit());
    EXPECT_TRUE(hero->IsVisible());
}

TEST_F(Hero, ArmourHitsTruncateAndKillOnlyAtZero)
{
    PassInvulnerability();
    world.calls.clear();
    EXPECT_EQ(hero->GetArmour(), 100);
    // 100 - 0.5 leaves 99: the armour is truncated to a whole number after the hit.
    hero->TakeDamage(0.5f);
    EXPECT_EQ(hero->GetArmour(), 99);
    EXPECT_EQ(world.played, Calls{"hero_hit"});
    // The flash keeps the ship safe for 64 drawn frames.
    int safe = 0;
    while (!hero->CanBeHit() && safe < 100) {
        Frame();
        ++safe;
    }
    EXPECT_EQ(safe, 64);
    hero->TakeDamage(98.0f);
    EXPECT_EQ(hero->GetArmour(), 1);
    EXPECT_EQ(world.lives, 3);
    // Seventy frames outlast the 64-frame flash, so the 5-point hit below lands and takes the
    // armour from 1 past zero.
    for (int i = 0; i < 70; ++i)
        Frame();
    hero->TakeDamage(5.0f);
    EXPECT_EQ(world.lives, 2);
    EXPECT_EQ(world.calls, (Calls{"explode Men", "death"}));
    EXPECT_EQ(world.played.back(), "hero_die");
    EXPECT_EQ(hero->GetArmour(), 100); // full again for the next ship
    EXPECT_EQ(weapon_calls.back(), "recharge 500");
    EXPECT_EQ(hero->GetY(), 600.0f);
}

TEST_F(Hero, EnergyModelSurvivesTheDrainingHitAndDiesOnTheNext)
{
    // Under this model hits drain the primary weapon's power; with power 3 a 7.9-point hit empties
    // it without losing a life, and the next hit kills.
    hero->SetDamageModel(CGameHero::USE_PG_ENERGY);
    primary->power[0] = 3;
    PassInvulnerability();
    hero->TakeDamage(7.9f);
    EXPECT_EQ(primary->power[0], 0);
    EXPECT_EQ(world.lives, 3);
    for (int i = 0; i < 70; ++i)
        Frame();
    hero->TakeDamage(1.0f);
    EXPECT_EQ(world.lives, 2);

    // An unknown model does nothing at all.
    hero->SetDamageModel(7);
    world.active = true;
    CScopedLogCapture log;
    hero->TakeDamage(100.0f);
    EXPECT_TRUE(log.Contains("Warning: Invalid hero damage model!"));
    EXPECT_EQ(world.lives, 2);
}

TEST_F(Hero, RespawnResetsTheWeaponsOnTheFirstActiveFrame)
{
    // The rank is set before the death so the respawn sees it.
    world.rank = 2.7f;
    PassInvulnerability();
    hero->Die();
    weapon_calls.clear();
    // While world.active is false the ship waits at y 600 and the weapons are not yet reset.
    Frame(); // dying: the ship waits below the screen
    EXPECT_EQ(hero->GetY(), 600.0f);
    EXPECT_TRUE(std::find(weapon_calls.begin(), weapon_calls.end(), "extra drop") == weapon_calls.end());
    // The first frame with the world active resets the weapons, brings the ship to its rectangle's
    // bottom and makes it invulnerable again.
    world.active = true;
    Frame();
    EXPECT_EQ(secondary->ammo[0], 30);
    for (const char* call : {"primary reset powerup", "secondary reset", "extra drop"})
        EXPECT_NE(std::find(weapon_calls.begin(), weapon_calls.end(), call), weapon_calls.end()) << call;
    EXPECT_EQ(hero->GetY(), hero->GetConstraintRect().bottom - hero->GetObject()->GetHeight());
    EXPECT_TRUE(hero->IsInvulnerable());
}

TEST_F(Hero, ShieldStopsShotsAndTouchesForFree)
{
    PassInvulnerability();
    const CPolygon miss = ShotAt(-500, -500);
    // A shot missing the ship is offered to primary, secondary and extra in that order; HitTest
    // reports a hit only if one of them absorbs it.
    EXPECT_FALSE(hero->HitTest(10.0f, const_cast<CPolygon*>(&miss)));
    EXPECT_EQ(weapon_calls, (Calls{"primary hittest", "secondary hittest", "extra hittest"}));
    secondary->absorbs = true;
    EXPECT_TRUE(hero->HitTest(10.0f, const_cast<CPolygon*>(&miss)));
    secondary->absorbs = false;
    weapon_calls.clear();

    // With the shield up a shot on the ship's centre counts as hit but costs no armour and reaches
    // no weapon; touch damage is ignored too.
    hero->SetShield(true);
    CPolygon hit = ShotAt(hero->GetCenterX(), hero->GetCenterY());
    EXPECT_TRUE(hero->HitTest(10.0f, &hit));
    EXPECT_EQ(hero->GetArmour(), 100);
    EXPECT_TRUE(weapon_calls.empty()); // the ship itself stopped it
    world.touching = true;
    world.touch_damage = 40.0f;
    Frame();
    EXPECT_EQ(hero->GetArmour(), 100);

    hero->SetShield(false);
    EXPECT_EQ(world.played.back(), "shield_end");
    // The 40-point touch now takes 100 to 60; seventy frames later the flash is over and a
    // 10-point shot takes it to 50.
    Frame(); // the touch now costs armour
    EXPECT_EQ(hero->GetArmour(), 60);
    world.touching = false;
    for (int i = 0; i < 70; ++i)
        Frame();
    EXPECT_TRUE(hero->HitTest(10.0f, &hit));
    EXPECT_EQ(hero->GetArmour(), 50);
}

TEST_F(Hero, BonusesActOnWeaponsArmourLivesAndScore)
{
    struct Case {
        unsigned type;
        int amount;
        Calls weapon_calls;
    };
    // Each bonus type maps to one weapon call with its amount; types 5, 23 and 47 call no weapon.
    const Case cases[] = {
        {1, 5, {"power 0 +5"}}, {4, 2, {"power 3 +2"}},   {10, 7, {"ammo 0 +7"}}, {22, 1, {"ammo 12 +1"}},
        {34, 90, {"recharge 90"}}, {44, 0, {"super 0"}}, {46, 0, {"super 1"}},   {5, 1, {}},
        {23, 1, {}},               {47, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        weapon_calls.clear();
        hero->ApplyBonus(c.type, c.amount);
        EXPECT_EQ(weapon_calls, c.weapon_calls);
    }
    // Type 30 adds a life (3 to 4) and type 31 adds its amount to the score.
    hero->ApplyBonus(30, 0);
    hero->ApplyBonus(31, 250);
    EXPECT_EQ(world.lives, 4);
    EXPECT_EQ(world.score, 250);
    hero->ApplyBonus(35, 0);
    EXPECT_EQ(primary->battery, 1);

    hero->Armour().SetValue(40);
    // Type 32 repairs by its amount, 40 + 25 = 65, capped at the capacity of 100.
    hero->ApplyBonus(32, 25);
    EXPECT_EQ(hero->GetArmour(), 65);
    hero->ApplyBonus(32, 1000);
    EXPECT_EQ(hero->GetArmour(), 100);
    // Up the levels (100, 150, 200, 260), then past the last one.
    const int capacities[] = {150, 200, 260, 260, 260};
    // Type 33 raises the armour level and fills it to the new capacity; past 260 the capacity
    // stays while the level still counts up to 5.
    for (int i = 0; i < 5; ++i) {
        hero->Armour().SetValue(1);
        hero->ApplyBonus(33, 0);
        EXPECT_EQ(hero->GetArmour(), capacities[i]);
        EXPECT_EQ(hero->Armour().GetLevel(), i + 1);
    }
}

TEST_F(Hero, LowArmourWarnsAFewTimesAtMostOncePer301Ticks)
{
    CHeroArmour& armour = hero->Armour();
    world.played.clear();
    // The warning needs the armour strictly below 15 % of its capacity; 15 of 100 stays silent for
    // 400 ticks.
    armour.SetValue(15); // 15 % of 100 is not below 15 %
    for (int i = 0; i < 400; ++i, ++world.tick)
        armour.Update();
    EXPECT_TRUE(world.played.empty());

    armour.SetValue(14);
    std::vector<unsigned> at;
    for (int i = 0; i < 1500; ++i, ++world.tick) {
        const size_t before = world.played.size();
        armour.Update();
        if (world.played.size() > before)
            at.push_back(world.tick);
    }
    // Within 1500 ticks at 14 the warning plays exactly three times, 301 ticks apart.
    ASSERT_EQ(at.size(), 3u); // low_armor_sounds
    EXPECT_EQ(at[1] - at[0], 301u);
    EXPECT_EQ(at[2] - at[1], 301u);
    EXPECT_EQ(world.played, (Calls{"lo_armour", "lo_armour", "lo_armour"}));
}

TEST_F(Hero, ArmourWithoutCapacityNeverWarns)
{
    // Files with no capacity or no levels still load, but the value stays 0 even after
    // SetValue(5), and no warning plays.
    for (const char* file : {"no_capacity.xml", "no_levels.xml"}) {
        SCOPED_TRACE(file);
        CHeroArmour armour(world, test_support::Fixture(std::string("hero/") + file).string());
        ASSERT_TRUE(armour.Load(2));
        EXPECT_EQ(armour.GetValue(), 0);
        world.played.clear();
        armour.SetValue(5);
        for (int i = 0; i < 1500; ++i, ++world.tick)
            armour.Update();
        EXPECT_EQ(armour.GetValue(), 0);
        EXPECT_TRUE(world.played.empty());
    }
}

} // namespace
