// Grenades: the burst on time and on impact, infections that damage, end,
// burst and spread, and the grenade that flies on over an infected unit.
#include <gtest/gtest.h>

#include "weapons/infection.h"
#include "weapons/mine_cannon.h"
#include "weapons/unit_fakes.h"
#include "weapons/weapon_fakes.h"

namespace {

// Builds a 10x10 grenade with 30 damage and 30 health, a 60-tick fuse and a "Fire" burst with the
// "boom" sample. The tests' position numbers rest on these sizes.
MineDesc Grenade(const std::string& texture)
{
    MineDesc desc;
    desc.shell.graphics.texture = texture;
    desc.shell.graphics.width = desc.shell.graphics.height = 10;
    desc.shell.graphics.animation_file = "default";
    desc.shell.graphics.frames = 1;
    desc.shell.max_width = 10;
    desc.shell.damage = desc.shell.health = 30;
    desc.shell.die_expl = "Fire";
    desc.shell.die_sample = "boom";
    desc.explode_at = 60;
    desc.slivers.owner_type = -1;  // fragments that hit nothing
    // Equal minimum and maximum pin the fragment count, so each burst must yield exactly 6
    // slivers.
    desc.slivers.count_min = desc.slivers.count_max = 6;
    desc.slivers.shell.graphics = desc.shell.graphics;
    return desc;
}

// Builds an enabled infection drawn 16x16 that deals 1 damage per tick for ttl ticks. The chain
// flag lets it pass to a touching unit, and the explode flag makes it burst in the grenade's
// place.
InfectionDesc Infection(const std::string& texture, bool chain, bool explode, int ttl)
{
    InfectionDesc desc;
    desc.enabled = true;
    desc.graphics.texture = texture;
    desc.graphics.width = desc.graphics.height = 16;
    desc.graphics.animation_file = "default";
    desc.graphics.frames = 1;
    desc.damage = 1;
    desc.ttl = ttl;
    desc.chain_infection = chain;
    desc.explode = explode;
    return desc;
}

// Registers its FakeUnits as the enemies the guns search, so each unit added in a test can be hit
// or infected.
class GrenadeTest : public WeaponRig {
protected:
    GrenadeTest() { UseEnemies(&units); }
    // Each frame updates the gun first and then advances the shared tick, so fuses and lifetimes
    // are counted in these frames.
    void Frame(CMineCannon& gun, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            gun.Update();
            ++clock.tick;
        }
    }
    // Thrown at once, whatever the interval.
    void Throw(CMineCannon& gun, float x, float y, float vy = -1)
    {
        // Ten ticks is more than the 3-tick interval the first test reads, so the gun is ready and
        // ShootGrenade must succeed.
        clock.tick += 10;
        // The shot has no horizontal speed and no acceleration. The default vy of -1 raises the
        // grenade one pixel per tick, so after 60 ticks it has gone from y 300 to 240.
        ASSERT_TRUE(gun.ShootGrenade(x, y, 0, vy, 0, 0));
    }
    // A player's grenade gun whose grenades infect.
    std::unique_ptr<CMineCannon> InfectingGun(bool chain, bool explode, int ttl)
    {
        MineDesc desc = Grenade(SquareTexture());
        desc.infection = Infection(SquareTexture(), chain, explode, ttl);
        auto gun = std::make_unique<CMineCannon>();
        gun->Init(desc, 0);
        return gun;
    }
    // Counts the "play <alias>" entries in the fake sound journal, which is how often that sample
    // was played.
    int Plays(const std::string& alias) const
    {
        return int(std::count(sounds.journal.begin(), sounds.journal.end(), "play " + alias));
    }

    FakeUnits units;
};

TEST_F(GrenadeTest, AGrenadeBurstsWhenItsFuseRunsOut)
{
    CMineCannon gun;
    gun.Init(Grenade(SquareTexture()), 0);
    EXPECT_EQ(gun.GetFrequency(), 3);
    Throw(gun, 100, 300);
    // After the 60-tick fuse the grenade is still in flight; it bursts on the 61st update.
    Frame(gun, 60);
    ASSERT_EQ(gun.getParticleCount(), 1u);
    EXPECT_TRUE(explosions.calls.empty());
    Frame(gun);
    // Thrown 60 ticks ago, risen 60 pixels: fragments and explosion at its centre.
    EXPECT_EQ(gun.getParticleCount(), 0u);
    ASSERT_EQ(explosions.calls.size(), 1u);
    EXPECT_EQ(explosions.calls[0].alias, "Fire");
    EXPECT_FLOAT_EQ(explosions.calls[0].x, 100);
    EXPECT_FLOAT_EQ(explosions.calls[0].y, 240);
    // Once the grenade is gone, its six slivers are the gun's only bullets.
    EXPECT_EQ(gun.GetSlivers().GetSliverCount(), 6);
    EXPECT_EQ(gun.GetBulletCount(), 6);
    EXPECT_EQ(Plays("boom"), 1);
}

TEST_F(GrenadeTest, AHitInfectsTheUnitWhichThenTakesDamageEveryTickUntilItDies)
{
    auto infecting = InfectingGun(false, false, 100);
    CMineCannon& gun = *infecting;
    // The unit sits at the throw point, so the first update already hits it.
    FakeUnit& unit = units.Add(100, 250);
    Throw(gun, 100, 250);
    Frame(gun);
    EXPECT_EQ(gun.getParticleCount(), 0u);
    EXPECT_EQ(stats.hits, 1);
    // This infection does not explode, so the single burst is the grenade's own.
    EXPECT_EQ(explosions.calls.size(), 1u);
    ASSERT_EQ(gun.GetInfectionCount(), 1u);
    EXPECT_EQ(gun.GetInfection(0).GetTarget(), unit.ref);
    Frame(gun, 3);
    // The first frame deals the grenade's 30. The infection deals its 1 only from the next frame
    // on, once in each of the three frames.
    EXPECT_EQ(unit.damages, (std::vector<float>{30, 1, 1, 1}));
    // Drawn on the unit's centre.
    EXPECT_FLOAT_EQ(gun.GetInfection(0).GetX(), 92);
    EXPECT_FLOAT_EQ(gun.GetInfection(0).GetY(), 242);

    // Kept on purpose: a grenade over the infected unit hurts it on every
    // frame and flies on.
    Throw(gun, 100, 250, 0.01f);
    unit.damages.clear();
    Frame(gun, 3);
    EXPECT_EQ(gun.getParticleCount(), 1u);
    EXPECT_EQ(gun.GetInfectionCount(), 1u);
    // In each frame the infection's 1 comes before the grenade's 30.
    EXPECT_EQ(unit.damages, (std::vector<float>{1, 30, 1, 30, 1, 30}));
    // The passing grenade's damage adds no hit.
    EXPECT_EQ(stats.hits, 1);

    // A dead unit ends a plain infection without any burst.
    unit.alive = false;
    Frame(gun);
    EXPECT_EQ(gun.GetInfectionCount(), 0u);
    EXPECT_EQ(explosions.calls.size(), 1u);
}

TEST_F(GrenadeTest, APlainInfectionEndsWithItsTime)
{
    auto infecting = InfectingGun(false, false, 5);
    CMineCannon& gun = *infecting;
    FakeUnit& unit = units.Add(100, 250);
    Throw(gun, 100, 250);
    // Frame 1 is the hit and frames 2 to 6 deal five ticks of damage. The seventh frame removes
    // the infection without dealing damage.
    Frame(gun, 6);
    EXPECT_EQ(gun.GetInfectionCount(), 1u);
    Frame(gun);
    EXPECT_EQ(gun.GetInfectionCount(), 0u);
    EXPECT_EQ(unit.damages.size(), 1u + 5u);
}

// An infection is over once more ticks than its lifetime have passed; a
// lifetime below zero, which only code can set, is over at once instead of
// never.
TEST_F(GrenadeTest, AnInfectionIsOverAfterItsLifetimeWhateverNumberItIsGiven)
{
    struct Case {
        int ttl;
        uint32_t over_after; // ticks from its making
    };
    // -2147483647 - 1 spells the lowest int; writing -2147483648 would negate a literal too large
    // for int. A ttl of 5 is over after 6 ticks.
    const Case cases[] = {{-1, 0}, {-2147483647 - 1, 0}, {0, 1}, {5, 6}};
    for (const Case& c : cases) {
        // Every case starts from the same tick, so the counts compare directly.
        clock.tick = 500;
        const CInfection infection(Infection(SquareTexture(), false, false, c.ttl));
        uint32_t ticks = 0;
        // The cap of 100 makes an infection that never expires fail the expectation instead of
        // looping forever.
        while (!infection.IsExpired() && ticks < 100) {
            ++clock.tick;
            ++ticks;
        }
        EXPECT_EQ(ticks, c.over_after) << "ttl " << c.ttl;
    }
}

TEST_F(GrenadeTest, AnExplodingInfectionBurstsWhereItLastWasEvenAfterItsUnitDied)
{
    auto infecting = InfectingGun(false, true, 20);
    CMineCannon& gun = *infecting;
    FakeUnit& unit = units.Add(100, 250);
    Throw(gun, 100, 250);
    Frame(gun);
    // The grenade vanished silently: the infection bursts instead.
    EXPECT_EQ(gun.getParticleCount(), 0u);
    EXPECT_TRUE(explosions.calls.empty());
    EXPECT_EQ(gun.GetSlivers().GetSliverCount(), 0);
    EXPECT_EQ(Plays("boom"), 0);
    ASSERT_EQ(gun.GetInfectionCount(), 1u);

    Frame(gun, 2);
    unit.alive = false;
    // The infection was made in frame 1. Another 2 + 18 frames fill its ttl of 20, and it bursts
    // on the next frame.
    Frame(gun, 18);
    EXPECT_EQ(gun.GetInfectionCount(), 1u);
    Frame(gun);
    EXPECT_EQ(gun.GetInfectionCount(), 0u);
    ASSERT_EQ(explosions.calls.size(), 1u);
    // The burst happens at the infection's last drawn corner, even though its unit is dead.
    EXPECT_FLOAT_EQ(explosions.calls[0].x, 92);
    EXPECT_FLOAT_EQ(explosions.calls[0].y, 242);
    // The slivers and the sample come from the grenade's description.
    EXPECT_EQ(gun.GetSlivers().GetSliverCount(), 6);
    EXPECT_EQ(Plays("boom"), 1);
}

TEST_F(GrenadeTest, AChainInfectionPassesToATouchingUnitOnceInTheSameFrame)
{
    auto infecting = InfectingGun(true, false, 100);
    CMineCannon& gun = *infecting;
    FakeUnit& first = units.Add(100, 250);
    FakeUnit& second = units.Add(112, 250);
    units.Add(300, 250);  // touches nothing
    Throw(gun, 96, 250);
    Frame(gun);
    ASSERT_EQ(gun.GetInfectionCount(), 1u);
    // The spread happens on the second frame. The new infection is stored after the first one.
    Frame(gun);
    ASSERT_EQ(gun.GetInfectionCount(), 2u);
    EXPECT_EQ(gun.GetInfection(1).GetTarget(), second.ref);
    // The touch test damages nothing; each infection hurts only its own unit.
    EXPECT_EQ(second.damages, std::vector<float>{});
    Frame(gun, 5);
    EXPECT_EQ(gun.GetInfectionCount(), 2u);
    // The first unit took the grenade hit in frame 1 and then 1 damage in each of frames 2 to 7.
    // The second unit was infected in frame 2 and took damage in frames 3 to 7 only.
    EXPECT_EQ(first.damages.size(), 1u + 6u);
    EXPECT_EQ(second.damages.size(), 5u);
    // The grenade is gone, so the bullets are the two infections plus the slivers.
    EXPECT_EQ(gun.GetBulletCount(), 2 + gun.GetSlivers().GetSliverCount());
    gun.ClearBullets();
    // ClearBullets removes the infections as well.
    EXPECT_EQ(gun.GetInfectionCount(), 0u);
}

TEST_F(GrenadeTest, AnEnemyGrenadeBurstsOnTheHeroAndAnImmortalOneOnlyOnTime)
{
    // Owner 1 makes an enemy gun, which checks the hero's box around the throw point instead of
    // the units.
    for (bool immortal : {false, true}) {
        explosions.calls.clear();
        hero.damages.clear();
        hero.PlaceBox(90, 240, 110, 260);
        MineDesc desc = Grenade(SquareTexture());
        desc.shell.immortal = immortal;
        CMineCannon gun;
        gun.Init(desc, 1);
        // A speed of 0 keeps the grenade inside the hero's box for all three frames.
        Throw(gun, 100, 250, 0);
        Frame(gun, 3);
        EXPECT_EQ(gun.getParticleCount(), immortal ? 1u : 0u);
        EXPECT_EQ(hero.damages.size(), immortal ? 0u : 1u);
        EXPECT_EQ(explosions.calls.size(), immortal ? 0u : 1u);
    }
}

} // namespace
