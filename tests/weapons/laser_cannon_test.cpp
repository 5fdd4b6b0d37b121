// Laser beams: growth after their delay, fading, following their shooter,
// dying with it and dying at their first hit.
#include <gtest/gtest.h>

#include <cmath>

#include "support/log_capture.h"
#include "weapons/laser_cannon.h"
#include "weapons/unit_fakes.h"
#include "weapons/weapon_fakes.h"

namespace {

// Builds a 10 by 20 one-frame beam with damage 3, health 1000 and a lifetime of 1000 ticks, with
// no fading and no growth, that plays "beam_end" when it dies.
LaserDesc Beam(const std::string& texture)
{
    LaserDesc desc;
    desc.graphics.texture = texture;
    desc.graphics.width = 10;
    desc.graphics.height = 20;
    desc.graphics.animation_file = "default";
    desc.graphics.frames = 1;
    desc.damage = 3;
    desc.health = 1000;
    desc.ttl = 1000;
    desc.fade_start = 0;
    desc.growth_speed = 0;
    desc.die_sample = "beam_end";
    return desc;
}

class LaserTest : public WeaponRig {
protected:
    // The fake units act as the enemies that beams hit.
    LaserTest() { UseEnemies(&units); }
    // One update, then the tick moves on, so time-based rules see one tick per frame.
    void Frame(CLaserCannon& gun)
    {
        gun.Update();
        ++clock.tick;
    }
    // Counts journal entries of the form "play " followed by the alias.
    int Plays(const std::string& alias) const
    {
        return int(std::count(sounds.journal.begin(), sounds.journal.end(), "play " + alias));
    }

    FakeUnits units;
};

TEST_F(LaserTest, ABeamGrowsAfterItsDelayUntilItsFarEndNearsTheScreenBottom)
{
    LaserDesc desc = Beam(SquareTexture());
    // A delay of 5 keeps the first five heights at 20, then growth adds 10 a tick: 30, then 40.
    desc.growth_delay = 5;
    desc.growth_speed = 10;
    CLaserCannon gun;
    gun.Init(desc, 0);
    ASSERT_TRUE(gun.ShootBeam(100, 300, 0, -1));
    std::vector<float> heights;
    for (int t = 0; t < 120 && gun.getParticleCount() > 0; ++t) {
        Frame(gun);
        heights.push_back(gun.GetBeam(0)->GetHeight());
    }
    // All 120 heights are recorded only if the beam lived through every frame.
    ASSERT_EQ(heights.size(), 120u);
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(heights[size_t(t)], 20) << t;
    }
    EXPECT_EQ(heights[5], 30);
    EXPECT_EQ(heights[6], 40);
    // It stops for good once |top| + height + growth reaches 600 + 100.
    const CLaserBullet* beam = gun.GetBeam(0);
    EXPECT_GE(std::fabs(beam->GetY()) + beam->GetHeight() + 10, 700);
    EXPECT_EQ(heights[119], heights[100]);
    EXPECT_GT(heights[119], 200);
}

TEST_F(LaserTest, ABeamFadesInTheLastPartOfItsLifeAndEndsWithItsSample)
{
    LaserDesc desc = Beam(SquareTexture());
    // With a lifetime of 100 and fade start 0.2, the last 20 ticks fade: alpha drops by 30 a tick
    // from 255, so index 81 is 225, 88 is 15, and at 89 it would fall below zero and stays at 0.
    desc.ttl = 100;
    desc.fade_start = 0.2f;
    CLaserCannon gun;
    gun.Init(desc, 0);
    ASSERT_TRUE(gun.ShootBeam(100, 300, 0, -1));
    std::vector<unsigned> alphas;
    while (gun.getParticleCount() > 0) {
        Frame(gun);
        if (gun.getParticleCount() > 0) {
            alphas.push_back(gun.GetBeam(0)->GetAlpha(0));
        }
    }
    // The 100th update ends it; the last 20 ticks fade by 30 a tick to 0.
    ASSERT_EQ(alphas.size(), 99u);
    EXPECT_EQ(alphas[80], 255u);
    EXPECT_EQ(alphas[81], 225u);
    EXPECT_EQ(alphas[82], 195u);
    EXPECT_EQ(alphas[88], 15u);
    EXPECT_EQ(alphas[89], 0u);
    EXPECT_EQ(alphas[98], 0u);
    EXPECT_EQ(Plays("beam_end"), 1);
    // A beam's end makes no explosion.
    EXPECT_TRUE(explosions.calls.empty());
}

TEST_F(LaserTest, AHeldBeamFollowsItsShooterAndVanishesWhenItDies)
{
    LaserDesc desc = Beam(SquareTexture());
    // Each beam keeps the offset from its own shooter, so moving one ship moves only its beam.
    desc.follow_shooter = true;
    CLaserCannon gun;
    gun.Init(desc, 1);
    FakeHeroShip ship;
    FakeHeroShip other;
    other.x = 200;
    gun.SetShooter(&ship);
    ASSERT_TRUE(gun.ShootBeam(ship.x - 5, ship.y - 30, 0, -1));
    gun.SetShooter(&other);
    ASSERT_TRUE(gun.ShootBeam(other.x - 5, other.y - 30, 0, -1));

    ship.x += 40;
    ship.y -= 15;
    Frame(gun);
    ASSERT_EQ(gun.getParticleCount(), 2u);
    EXPECT_FLOAT_EQ(gun.GetBeam(0)->GetX(), ship.x - 5);
    EXPECT_FLOAT_EQ(gun.GetBeam(0)->GetY(), ship.y - 30);
    EXPECT_FLOAT_EQ(gun.GetBeam(1)->GetX(), other.x - 5);

    // OnShooterDie only marks the beam; it is removed, with its sample, on the next update.
    gun.OnShooterDie(&ship);
    EXPECT_EQ(gun.getParticleCount(), 2u);
    Frame(gun);
    ASSERT_EQ(gun.getParticleCount(), 1u);
    EXPECT_FLOAT_EQ(gun.GetBeam(0)->GetX(), other.x - 5);
    EXPECT_EQ(Plays("beam_end"), 1);
}

TEST_F(LaserTest, ABeamDiesAtItsFirstHitWithFullDamageUnlessImmortal)
{
    for (bool immortal : {false, true}) {
        // Shared rig state is reset so each pass counts only its own hits and sounds.
        units.units.clear();
        stats.hits = 0;
        sounds.journal.clear();
        FakeUnit& unit = units.Add(105, 305);
        LaserDesc desc = Beam(SquareTexture());
        desc.immortal = immortal;
        CLaserCannon gun;
        gun.Init(desc, 0);
        ASSERT_TRUE(gun.ShootBeam(100, 300, 0, -1));
        for (int t = 0; t < 3; ++t) {
            Frame(gun);
        }
        // An immortal beam hits on every one of the three frames and never counts as a hit in the
        // stats; a mortal one hits once and dies.
        if (immortal) {
            EXPECT_EQ(gun.getParticleCount(), 1u);
            EXPECT_EQ(unit.damages, std::vector<float>(3, 3.0f));
            EXPECT_EQ(stats.hits, 0);
        } else {
            // Its health of 1000 does not save it.
            EXPECT_EQ(gun.getParticleCount(), 0u);
            EXPECT_EQ(unit.damages, std::vector<float>{3.0f});
            EXPECT_EQ(stats.hits, 1);
            EXPECT_EQ(Plays("beam_end"), 1);
        }
        EXPECT_TRUE(explosions.calls.empty());
    }
}

TEST_F(LaserTest, TheIntervalGatesBeamsAndFreeFireDoesNot)
{
    CLaserCannon gun;
    gun.Init(Beam(SquareTexture()), 0);
    // With a 10-tick interval, a shot in the start tick is refused even after DisableFireRate; ten
    // ticks later one beam goes out and a second in the same tick is refused.
    gun.SetFrequency(10);
    gun.DisableFireRate();
    EXPECT_FALSE(gun.ShootBeam(100, 300, 0, -1));
    clock.tick += 10;
    EXPECT_TRUE(gun.ShootBeam(100, 300, 0, -1));
    EXPECT_FALSE(gun.ShootBeam(100, 300, 0, -1));
}

} // namespace
