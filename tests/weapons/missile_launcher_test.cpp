// Missiles: the climb, targets chosen bottom-up above the hero and spread
// over the launcher's missiles, steering, the lifetime, hits and the
// "Kirpich" explosion, and the hero as the aim of an enemy's missile.
#include <gtest/gtest.h>

#include <cmath>

#include "support/log_capture.h"
#include "weapons/sec_cannon_launcher.h"
#include "weapons/unit_fakes.h"
#include "weapons/weapon_fakes.h"

namespace {

// Builds a 10x20 missile with 40 damage and 40 health. Homing is on unless the caller turns it
// off.
LauncherDescr Missile(const std::string& texture, bool homing = true)
{
    LauncherDescr desc;
    desc.graphics.texture = texture;
    desc.graphics.width = 10;
    desc.graphics.height = 20;
    desc.graphics.animation_file = "default";
    desc.graphics.frames = 1;
    desc.damage = desc.health = 40;
    desc.homing = homing;
    return desc;
}

class MissileTest : public WeaponRig {
protected:
    MissileTest()
    {
        UseEnemies(&units);
        // The fake ship comes first in the player links; the enemy homing test reads its position
        // as the aim.
        SetPlayerLinks({&ship, nullptr});
    }
    // Clearing the links keeps later tests from reaching this fixture's ship after it is
    // destroyed.
    ~MissileTest() override { SetPlayerLinks({}); }
    void Frame(CSecCannonLauncher& gun, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            gun.Update();
            ++clock.tick;
        }
    }

    FakeUnits units;
    FakeHeroShip ship;
};

TEST_F(MissileTest, APlayerMissileClimbsStraightUpUntilItPassesTheLineThenTurnsToItsTarget)
{
    units.Add(200, 100);
    CSecCannonLauncher gun;
    gun.Init(Missile(SquareTexture()), 0);
    ASSERT_TRUE(gun.Shoot(400, 580, 0, -3));
    const CSecCannonMissile* missile = gun.GetMissile(0);
    // The target is chosen when the missile is shot, before any update runs.
    EXPECT_EQ(missile->_target, units.units[0].ref);
    Frame(gun);
    // Above y 500 the aim stays straight up its own column at (400, -1000), and the missile keeps
    // almost no sideways speed.
    while (missile->GetY() > 500) {
        EXPECT_EQ(gun.GetAim().x, 400);
        EXPECT_EQ(gun.GetAim().y, -1000);
        EXPECT_LT(std::fabs(missile->speed_x), 0.1f);
        Frame(gun);
    }
    EXPECT_EQ(gun.GetAim().x, 200);
    EXPECT_EQ(gun.GetAim().y, 100);
    // The unit lies to the left (200 < 400), so turning toward it makes the horizontal speed
    // negative.
    EXPECT_LT(missile->speed_x, 0);
}

TEST_F(MissileTest, MissilesOfOneLauncherChaseDifferentUnitsTheLowestAboveTheHeroFirst)
{
    // A larger y is lower on the screen. The unit at y 200 is therefore taken before the one at y
    // 100.
    units.Add(500, 100);
    units.Add(300, 200);
    units.Add(600, 560);  // below the hero's centre (550): never chosen
    CSecCannonLauncher gun;
    gun.Init(Missile(SquareTexture()), 0);
    // Without the fire rate, three shots fit in one tick.
    gun.DisableFireRate();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(gun.Shoot(400, 580, 0, -3));
    }
    EXPECT_EQ(gun.GetMissile(0)->_target, units.units[1].ref);
    EXPECT_EQ(gun.GetMissile(1)->_target, units.units[0].ref);
    // Two usable units exist, so the third missile gets the (-999, -999, -1) ref.
    EXPECT_EQ(gun.GetMissile(2)->_target, CUnitRef(-999, -999, -1));

    // Up the screen, the third one finds nothing and keeps to its column.
    Frame(gun, 30);
    ASSERT_EQ(gun.getParticleCount(), 3u);
    EXPECT_LT(gun.GetMissile(2)->GetY(), 500);
    EXPECT_EQ(gun.GetAim().x, 400);
    EXPECT_EQ(gun.GetAim().y, -1000);

    // When a chased unit dies, its missile takes the next free one.
    units.units[1].alive = false;
    // Unit 3 at (450, 300) is the only free unit above the hero. Unit 0 is held by missile 1, and
    // unit 2 lies below the hero.
    units.Add(450, 300);
    Frame(gun);
    EXPECT_EQ(gun.GetMissile(0)->_target, units.units[3].ref);
}

TEST_F(MissileTest, SteeringAddsAUnitStepTowardsTheAimAndBrakesAboveTheTopSpeed)
{
    units.Add(700, 300);
    CSecCannonLauncher gun;
    gun.Init(Missile(SquareTexture()), 0);
    // The missile is fired from y 400, already past the 500 line, so it steers from its first
    // update.
    ASSERT_TRUE(gun.Shoot(400, 400, 0, -3));
    const CSecCannonMissile* missile = gun.GetMissile(0);
    CVector before(missile->speed_x, missile->speed_y);
    Frame(gun);
    const CVector step = CVector(missile->speed_x, missile->speed_y) - before;
    // One frame's steering changes the velocity by a vector of length 1. The unit lies almost
    // straight to the right, so nearly all of that step is along x.
    EXPECT_NEAR(step.Length(), 1.0f, 1e-4f);
    EXPECT_GT(step.x, 0.95f);
    bool braked = false;
    for (int t = 0; t < 60; ++t) {
        before = CVector(missile->speed_x, missile->speed_y);
        Frame(gun);
        if (gun.getParticleCount() == 0) {
            break;  // it reached its unit
        }
        const float speed = FastDistance(missile->speed_x, missile->speed_y);
        // The speed never ends a frame above 9.
        EXPECT_LE(speed, 9.0f + 1e-4f) << t;
        // Braking counts as a drop of more than 0.5 in speed during one frame.
        braked = braked || speed < FastDistance(before.x, before.y) - 0.5f;
    }
    EXPECT_TRUE(braked);
}

TEST_F(MissileTest, AMissileExplodesWhereItIsOnItsTwoHundredAndFirstUpdate)
{
    CSecCannonLauncher gun;
    // A non-homing missile flies straight, so its position can be predicted.
    gun.Init(Missile(SquareTexture(), false), 0);
    ASSERT_TRUE(gun.Shoot(400, 300, 0, -0.5f));
    Frame(gun, 200);
    ASSERT_EQ(gun.GetBulletCount(), 1);
    EXPECT_TRUE(explosions.calls.empty());
    const float x = gun.GetMissile(0)->GetX();
    // The 201st update still moves the missile by its -0.5 vertical speed before it bursts. The x
    // value is unchanged because it has no horizontal speed.
    const float y = gun.GetMissile(0)->GetY() - 0.5f;
    Frame(gun);
    EXPECT_EQ(gun.GetBulletCount(), 0);
    ASSERT_EQ(explosions.calls.size(), 1u);
    EXPECT_EQ(explosions.calls[0].alias, "Kirpich");
    EXPECT_FLOAT_EQ(explosions.calls[0].x, x);
    EXPECT_FLOAT_EQ(explosions.calls[0].y, y);
}

TEST_F(MissileTest, AnEnemyMissileHomesOnTheHeroAndAPlainOneFliesStraight)
{
    for (bool homing : {true, false}) {
        CSecCannonLauncher gun;
        gun.Init(Missile(SquareTexture(), homing), 1);
        // Owner 1 makes an enemy missile, fired downward at 2 pixels per tick.
        ASSERT_TRUE(gun.Shoot(100, 100, 0, 2));
        Frame(gun, 5);
        const CSecCannonMissile* missile = gun.GetMissile(0);
        if (homing) {
            EXPECT_EQ(gun.GetAim().x, ship.x);
            EXPECT_EQ(gun.GetAim().y, ship.y);
            EXPECT_GT(missile->speed_x, 1);
        } else {
            // Without homing, five frames leave the fired speed untouched.
            EXPECT_EQ(missile->speed_x, 0);
            EXPECT_EQ(missile->speed_y, 2);
        }
    }
}

TEST_F(MissileTest, HitsCostTheMissileTheDamageAndMissilesCannotBeShotDown)
{
    struct Case {
        float health;
        int frames_to_explode;
    };
    // Each frame's hit deals 40 to the unit and costs the missile 40 health. With 100 health that
    // is 100, 60, 20 and then -20, so it bursts on the third frame; with 40 health it bursts on
    // the first.
    for (const Case c : {Case{40, 1}, Case{100, 3}}) {
        units.units.clear();
        explosions.calls.clear();
        stats.hits = 0;
        FakeUnit& unit = units.Add(400, 300, 40);
        LauncherDescr desc = Missile(SquareTexture(), false);
        desc.health = c.health;
        CSecCannonLauncher gun;
        gun.Init(desc, 0);
        ASSERT_TRUE(gun.Shoot(400, 300, 0, -0.1f));
        CPolygon anything;
        // The polygon covers the whole 800x600 screen, so a refused hit cannot be blamed on a
        // miss.
        anything.SetFromRect(FLOAT_RECT(0, 0, 800, 600));
        EXPECT_FALSE(gun.HitTest(100, &anything));
        Frame(gun, c.frames_to_explode - 1);
        EXPECT_EQ(gun.GetBulletCount(), 1);
        Frame(gun);
        EXPECT_EQ(gun.GetBulletCount(), 0) << c.health;
        EXPECT_EQ(unit.damages, std::vector<float>(size_t(c.frames_to_explode), 40.0f));
        // Each frame's hit counts once in the stats.
        EXPECT_EQ(stats.hits, c.frames_to_explode);
        ASSERT_EQ(explosions.calls.size(), 1u);
        EXPECT_EQ(explosions.calls[0].alias, "Kirpich");
    }
}

} // namespace
