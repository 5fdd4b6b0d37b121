// Sliver bursts: their description reader, the spread, speeds and lifetimes
// of a burst, the reseeded generator, killable fragments and the screen edges.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/log_capture.h"
#include "weapons/slivers.h"
#include "weapons/weapon_fakes.h"

namespace {

// Pins the count and speed ranges to single values so that each burst's layout is fixed, and gives
// the shell the death explosion "Chip" that the explosion checks look for.
SliversDesc Burst(const std::string& texture, int count, float speed = 4)
{
    SliversDesc desc;
    desc.owner_type = -1;
    desc.count_min = desc.count_max = count;
    desc.speed_min = desc.speed_max = speed;
    desc.shell.graphics.texture = texture;
    desc.shell.graphics.width = desc.shell.graphics.height = 4;
    desc.shell.graphics.animation_file = "default";
    desc.shell.graphics.frames = 1;
    desc.shell.die_expl = "Chip";
    return desc;
}

// Reads each fragment's velocity from the gun's particles in index order, which is the order the
// spread cases list them.
std::vector<CVector> Velocities(CSlivers& burst)
{
    std::vector<CVector> v;
    for (int i = 0; i < burst.GetSliverCount(); ++i) {
        const CParticle* p = burst.GetGun().GetParticle(unsigned(i));
        v.push_back({p->speed_x, p->speed_y});
    }
    return v;
}

class SliversTest : public WeaponRig {
protected:
    // Starts a burst of killable fragments of the given health at (400, 300)
    // and draws it once; the square around that point hits them.
    void StartKillable(CSlivers& burst, int count, int health)
    {
        // At speed 0.001 the fragments barely move, so they stay inside the 4-pixel square that
        // the shot covers.
        SliversDesc desc = Burst(SquareTexture(), count, 0.001f);
        desc.health = health;
        desc.sliver_killable = true;
        burst.Init(desc);
        burst.Start(400, 300);
        DrawnBy([&] { burst.Update(); });
        shot.SetVertices({{398, 298}, {402, 298}, {402, 302}, {398, 302}});
    }

    // Set by StartKillable to the square from (398, 298) to (402, 302).
    CPolygon shot;
};

TEST_F(SliversTest, ReaderTakesRangesAndMendsBrokenOnes)
{
    struct Case {
        const char* attributes;
        int count_min, count_max, ttl_min, ttl_max;
        float speed_min, speed_max;
        bool logged;
    };
    // A range may be written with a dash or a space. A lone leading sign is dropped, so "-7" reads
    // as 7, and a third number such as "9" is ignored without a warning. In the last case the
    // minimum 20 stays and only the maximum is cut.
    const Case cases[] = {
        {"", 0, 0, 0, 0, 4, 4, false},
        {R"(count="5" ttl="50" speed="3")", 5, 5, 50, 50, 3, 3, false},
        {R"(count="3-6" ttl="10 20" speed="2.5-6")", 3, 6, 10, 20, 2.5f, 6, false},
        {R"(count="-7" speed=" 1 - 2 - 9")", 7, 7, 0, 0, 1, 2, false},
        // No number: the key keeps its default.
        {R"(count="many" speed="-")", 0, 0, 0, 0, 4, 4, true},
        // A maximum below the minimum: the minimum for both.
        {R"(count="6-3" ttl="9-2" speed="5-1")", 6, 6, 9, 9, 5, 5, true},
        // More fragments than a burst may hold: cut to the most it may.
        {R"(count="20-90000")", 20, kMaxSlivers, 0, 0, 4, 4, true},
    };
    for (const Case& c : cases) {
        CScopedLogCapture log;
        // Every case gives damage="3", and the reader is expected to copy that damage into the
        // shell's health as well.
        XmlText xml(std::string("<Slivers ") + c.attributes + R"( damage="3"/>)");
        const SliversDesc desc = ReadSliversDesc(xml.Root());
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(desc.count_min, c.count_min);
        EXPECT_EQ(desc.count_max, c.count_max);
        EXPECT_EQ(desc.ttl_min, c.ttl_min);
        EXPECT_EQ(desc.ttl_max, c.ttl_max);
        EXPECT_FLOAT_EQ(desc.speed_min, c.speed_min);
        EXPECT_FLOAT_EQ(desc.speed_max, c.speed_max);
        EXPECT_EQ(desc.owner_type, 1);
        EXPECT_FLOAT_EQ(desc.shell.damage, 3);
        EXPECT_FLOAT_EQ(desc.shell.health, 3);
        // A warning is expected exactly in the cases where a value had to be mended.
        EXPECT_EQ(log.CountAt(LOG_WARNING) > 0, c.logged);
    }
}

TEST_F(SliversTest, FragmentsSpreadEvenlyStartingTowardsMinusX)
{
    // Screen velocities (y down) of each fragment at speed 4.
    struct Case {
        int count;
        std::vector<CVector> velocities;
    };
    // Fragment i leaves at 180° + i·360°/count in screen axes. For 5 fragments the steps are 72°,
    // so #1 goes at 252°: 4·(cos 252°, sin 252°) = (-1.236, -3.804), which is up and to the left
    // on screen.
    const Case cases[] = {
        {1, {{-4, 0}}},
        {4, {{-4, 0}, {0, -4}, {4, 0}, {0, 4}}},
        {5, {{-4, 0}, {-1.2361f, -3.8042f}, {3.2361f, -2.3511f}, {3.2361f, 2.3511f}, {-1.2361f, 3.8042f}}},
    };
    for (const Case& c : cases) {
        CSlivers burst;
        burst.Init(Burst(SquareTexture(), c.count));
        burst.Start(400, 300);
        const auto v = Velocities(burst);
        ASSERT_EQ(v.size(), c.velocities.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i].x, c.velocities[i].x, 1e-3) << c.count << " #" << i;
            EXPECT_NEAR(v[i].y, c.velocities[i].y, 1e-3) << c.count << " #" << i;
        }
    }
}

TEST_F(SliversTest, CountsSpeedsAndLifetimesComeFromTheirRanges)
{
    SliversDesc desc = Burst(SquareTexture(), 0);
    desc.count_min = 3;
    desc.count_max = 6;
    desc.speed_min = 2;
    desc.speed_max = 5;
    std::set<int> counts;
    std::set<float> speeds;
    // Each of the 60 bursts starts on a new tick, so each one is seeded differently and the sets
    // collect every value that can be drawn.
    for (int i = 0; i < 60; ++i) {
        ++clock.tick;
        CSlivers burst;
        burst.Init(desc);
        burst.Start(400, 300);
        counts.insert(burst.GetSliverCount());
        for (const CVector& v : Velocities(burst)) {
            // Rounding to thousandths keeps float noise from adding near-duplicate speeds to the
            // set.
            speeds.insert(std::round(std::hypot(v.x, v.y) * 1000) / 1000);
        }
    }
    // The maxima 6 and 5 never come up: counts and speeds are drawn in whole steps from a range
    // whose upper end is excluded.
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(speeds, (std::set<float>{2, 3, 4}));

    struct Case {
        float speed_min, speed_max;
        int ttl_min, ttl_max;
        std::set<int> lifetimes;
    };
    // With ttl 0 the lifetime comes from the speed, so the fragment crosses 600 + 600 pixels. The
    // ttl range 10–13 gives only 10–12, again leaving out the maximum. Forty fragments per burst
    // give enough draws to see each value.
    const Case cases[] = {
        {4, 4, 0, 0, {300}},        // (600 + 600) / 4
        {4, 4.5f, 0, 0, {300}},     // narrower than one step: the minimum speed
        {4, 4, 50, 50, {50}},
        {4, 4, 10, 13, {10, 11, 12}},
    };
    for (const Case& c : cases) {
        SliversDesc ranged = Burst(SquareTexture(), 40);
        ranged.speed_min = c.speed_min;
        ranged.speed_max = c.speed_max;
        ranged.ttl_min = c.ttl_min;
        ranged.ttl_max = c.ttl_max;
        CSlivers burst;
        burst.Init(ranged);
        burst.Start(400, 300);
        std::set<int> lifetimes;
        for (int i = 0; i < burst.GetSliverCount(); ++i) {
            lifetimes.insert(burst.GetGun().GetParticle(unsigned(i))->lifetime);
        }
        EXPECT_EQ(lifetimes, c.lifetimes) << c.speed_max << " " << c.ttl_max;
    }
}

// Start seeds the generator with the tick times 16, so 777 gives 12432 and 778 gives 12448. Bursts
// started on the same tick therefore match even when the generator is used in between. The
// distortion adds a further draw per fragment that must also repeat.
TEST_F(SliversTest, BurstsReseedTheGameGeneratorFromGameTime)
{
    SliversDesc desc = Burst(SquareTexture(), 0);
    desc.count_min = 4;
    desc.count_max = 12;
    desc.speed_min = 1;
    desc.speed_max = 9;
    desc.distort_by_angle = 30;
    clock.tick = 777;
    CSlivers first, second, later;
    first.Init(desc);
    second.Init(desc);
    later.Init(desc);
    first.Start(100, 100);
    platform::CrtRand();  // other users of the generator in between change nothing
    second.Start(100, 100);
    clock.tick = 778;
    later.Start(100, 100);
    const auto a = Velocities(first);
    const auto b = Velocities(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].y, b[i].y);
    }
    EXPECT_EQ(random.seeds, (std::vector<uint32_t>{777 * 16, 777 * 16, 778 * 16}));
}

// The two fragments sit almost on top of each other, yet a hit reaches only bullet 0. Its health
// is kept as a whole number: 10 - 4.7 = 5.3 is stored as 5, and the next hit of 5 brings it to 0
// and kills it.
TEST_F(SliversTest, KillableFragmentsLoseWholeHealthAndDieWithTheirExplosion)
{
    SliversDesc desc = Burst(SquareTexture(), 2, 0.001f);
    desc.health = 10;
    desc.sliver_killable = true;
    CSlivers burst;
    burst.Init(desc);
    burst.Start(400, 300);
    DrawnBy([&] { burst.Update(); });
    CPolygon shot;
    shot.SetVertices({{398, 298}, {402, 298}, {402, 302}, {398, 302}});
    EXPECT_TRUE(burst.HitTest(4.7f, &shot));
    EXPECT_EQ(burst.GetGun().GetBullet(0)->_growth_dir, 5);  // 10 - 4.7, cut
    EXPECT_EQ(burst.GetGun().GetBullet(1)->_growth_dir, 10);
    EXPECT_TRUE(burst.HitTest(5, &shot));
    EXPECT_EQ(burst.GetSliverCount(), 1);
    ASSERT_EQ(explosions.calls.size(), 1u);
    EXPECT_EQ(explosions.calls[0].alias, "Chip");

    // Fragments that are not killable refuse every hit, however large the damage.
    desc.sliver_killable = false;
    CSlivers armoured;
    armoured.Init(desc);
    armoured.Start(400, 300);
    DrawnBy([&] { armoured.Update(); });
    EXPECT_FALSE(armoured.HitTest(100, &shot));

    // A burst of zero fragments never becomes active and hits nothing.
    CSlivers empty;
    empty.Init(Burst(SquareTexture(), 0));
    empty.Start(400, 300);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.GetSliverCount(), 0);
    EXPECT_FALSE(empty.HitTest(1, &shot));
}

// NaN, infinite and huge damages kill the fragment. Huge negative damages leave the health at the
// largest int. A damage of 2.5 leaves 10 - 2.5 = 7.5, stored as 7.
TEST_F(SliversTest, DamagesBeyondAnyNumberLeaveAFragmentWholeOrKillIt)
{
    const struct {
        float damage;
        int health_left; // 0: the fragment died
    } cases[] = {
        {std::nanf(""), 0},
        {INFINITY, 0},
        {1e30f, 0},
        {-INFINITY, 2147483647},
        {-1e30f, 2147483647},
        {2.5f, 7},
    };
    for (const auto& c : cases) {
        CSlivers burst;
        StartKillable(burst, 1, 10);
        EXPECT_TRUE(burst.HitTest(c.damage, &shot)) << c.damage;
        if (c.health_left == 0) {
            EXPECT_EQ(burst.GetSliverCount(), 0) << c.damage;
        } else {
            ASSERT_EQ(burst.GetSliverCount(), 1) << c.damage;
            EXPECT_EQ(burst.GetGun().GetBullet(0)->_growth_dir, c.health_left) << c.damage;
        }
    }
}

TEST_F(SliversTest, FragmentsVanishAboveOrBelowButDieAtTheSidesByLifetime)
{
    // Four fragments from near the bottom-left corner: left, down, right, up.
    SliversDesc desc = Burst(SquareTexture(), 4, 30);
    desc.ttl_min = desc.ttl_max = 40;
    CSlivers burst;
    burst.Init(desc);
    burst.Start(20, 560);
    std::vector<int> counts;
    // counts[t] holds the count after t + 1 updates.
    for (int t = 0; t < 40; ++t) {
        burst.Update();
        counts.push_back(burst.GetSliverCount());
    }
    // Down leaves the screen in tick 2, up in tick 19: silently. Left and
    // right fly on beyond the sides and die together when their lifetime ends.
    EXPECT_EQ(counts[0], 4);
    // The fragment going down is at y 560 + 2·30 = 620 on tick 2, below the 600-pixel screen.
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts[17], 3);
    // The fragment going up reaches y 560 - 19·30 = -10 on tick 19, but it is still at y 20 on
    // tick 18.
    EXPECT_EQ(counts[18], 2);
    EXPECT_EQ(counts[38], 2);
    // The lifetime of 40 ends on tick 40. By then the left fragment is at x 20 - 1200 and the
    // right one at x 20 + 1200, and they are the only two that explode.
    EXPECT_EQ(counts[39], 0);
    ASSERT_EQ(explosions.calls.size(), 2u);
    EXPECT_LT(explosions.calls[0].x, 0);
    EXPECT_GT(explosions.calls[1].x, 800);
}

} // namespace
