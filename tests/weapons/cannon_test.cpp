// The basic gun: fire interval, dispersion, growth, damage decay, ageing,
// the playfield, hits on the enemies and the hero, and the bullet animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "support/log_capture.h"

#include "weapons/cannon.h"
#include "weapons/weapon_fakes.h"

namespace {

// A square single-frame shell whose max_width equals its size and whose damage and health are both
// 10; the tests change single fields from here.
ShellDesc SquareShell(const std::string& texture, int size = 10)
{
    ShellDesc desc;
    desc.graphics.texture = texture;
    desc.graphics.width = size;
    desc.graphics.height = size;
    desc.graphics.animation_file = "default";
    desc.graphics.frames = 1;
    desc.graphics.speed = 1;
    desc.graphics.color = 0xFFFFFFFF;
    desc.max_width = size;
    desc.damage = 10;
    desc.health = 10;
    return desc;
}

class CannonTest : public WeaponRig {
protected:
    // Fires straight up from (x, y); the result of Shoot.
    bool Fire(CCannon& gun, float x = 400, float y = 300, float speed = 2, int lifetime = 100)
    {
        // A negative y speed moves the bullet up; the lifetime is counted in ticks.
        return gun.Shoot(x, y, 0, -speed, 0, 0, 0, lifetime);
    }
    void Frame(CCannon& gun)
    {
        // Update first, then the tick, the reverse of the tail tests' Frame.
        gun.Update();
        ++clock.tick;
    }
};

TEST_F(CannonTest, FiresWhenItsIntervalHasPassed)
{
    struct Case {
        int interval;
        bool free_fire;
        bool reset_first;
        std::vector<int> fired_ticks;
    };
    // Interval 0 fires every tick; interval 10 first fires at tick 10, not 0, unless
    // ResetFireTimer is called; DisableFireRate ignores the interval altogether. Ticks count from
    // `start` because the rig's clock runs on across cases.
    const Case cases[] = {
        {0, false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {10, false, false, {10, 20}},
        {10, false, true, {0, 10, 20}},
        {10, true, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
    };
    for (const Case& c : cases) {
        const uint32_t start = clock.tick;
        CCannon gun;
        gun.Init(SquareShell(SquareTexture()), 0);
        gun.SetFrequency(c.interval);
        if (c.free_fire) {
            gun.DisableFireRate();
        }
        if (c.reset_first) {
            gun.ResetFireTimer();
        }
        std::vector<int> fired;
        for (int t = 0; t < 25; ++t) {
            if (Fire(gun)) {
                fired.push_back(int(clock.tick - start));
            }
            ++clock.tick;
        }
        EXPECT_EQ(fired, c.fired_ticks) << "interval " << c.interval << " free " << c.free_fire;
    }
}

TEST_F(CannonTest, DispersionSpreadsSpeedAndDirection)
{
    ShellDesc desc = SquareShell(SquareTexture());
    desc.speed_dispersion = 20;
    CCannon speed_gun;
    speed_gun.Init(desc, 0);
    std::set<int> speeds;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(speed_gun.Shoot(400, 300, 0, -10, 0, 0, 0, 100));
        const CParticle* p = speed_gun.GetParticle(speed_gun.getParticleCount() - 1);
        EXPECT_FLOAT_EQ(p->speed_x, 0);
        speeds.insert(int(std::lround(-p->speed_y)));
    }
    // Dispersion 20 around speed 10 leaves the horizontal speed at 0 and rounds to exactly 9, 10
    // and 11 over 200 shots.
    EXPECT_EQ(speeds, (std::set<int>{9, 10, 11}));

    // Straight up is the angle 270; 4 % turns it by a whole number of degrees
    // from trunc(360 - 7.2) to trunc(360 + 7.2): 352 to 367.
    desc = SquareShell(SquareTexture());
    desc.shoot_dir_dispersion = 4;
    CCannon dir_gun;
    dir_gun.Init(desc, 0);
    std::set<int> turns;
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(dir_gun.Shoot(400, 300, 0, -10, 0, 0, 0, 100));
        const CParticle* p = dir_gun.GetParticle(dir_gun.getParticleCount() - 1);
        EXPECT_NEAR(std::hypot(p->speed_x, p->speed_y), 10.0f, 1e-3);
        turns.insert(int(std::lround(std::atan2(p->speed_x, -p->speed_y) * 180 / M_PI)));
    }
    // Relative to straight up, 352 and 367 are -8 and +7 degrees; the hypot check shows only the
    // direction changes, never the speed.
    EXPECT_EQ(*turns.begin(), -8);
    EXPECT_EQ(*turns.rbegin(), 7);
    // More than ten distinct values shows the turn is spread across the range, not only at its
    // ends.
    EXPECT_GT(turns.size(), 10u);
}

TEST_F(CannonTest, BulletsGrowOnceOrPulse)
{
    ShellDesc desc = SquareShell(SquareTexture());
    desc.max_width = 20;
    desc.growth_speed = 4;
    CCannon once;
    once.Init(desc, 0);
    desc.growth_reverse = true;
    CCannon pulse;
    pulse.Init(desc, 0);
    ASSERT_TRUE(Fire(once, 400, 300, 0.01f));
    ASSERT_TRUE(Fire(pulse, 400, 300, 0.01f));
    std::vector<int> once_widths, pulse_widths;
    // Each update adds 4 to the 10-pixel width: 14, 18, 22. Past max_width 20 the one-way bullet
    // stays at 22; the pulsing one shrinks 18, 14, 10, 6 (10 is not narrower than 10) and then
    // grows 10, 14. The tiny speed keeps both in place.
    for (int t = 0; t < 9; ++t) {
        once.Update();
        pulse.Update();
        once_widths.push_back(int(once.GetParticle(0)->GetWidth()));
        pulse_widths.push_back(int(pulse.GetParticle(0)->GetWidth()));
    }
    EXPECT_EQ(once_widths, (std::vector<int>{14, 18, 22, 22, 22, 22, 22, 22, 22}));
    // Wider than 20: shrink; narrower than 10: grow again.
    EXPECT_EQ(pulse_widths, (std::vector<int>{14, 18, 22, 18, 14, 10, 6, 10, 14}));
}

TEST_F(CannonTest, DamageDecaysToZeroAndTheBulletStillHitsForZero)
{
    ShellDesc desc = SquareShell(SquareTexture());
    desc.damage = 10;
    desc.damage_reduce = 4;
    desc.immortal = true;
    CCannon gun;
    gun.Init(desc, 0);
    enemies.PlaceBox(0, 0, 800, 600);
    ASSERT_TRUE(Fire(gun, 400, 300, 0.5f));
    // Immortal, so the one bullet hits the box covering the playfield every frame; the damage
    // falls by 4 from one hit to the next, 10, 6, 2, and -2 is held at 0, yet each hit is still
    // recorded.
    for (int t = 0; t < 5; ++t) {
        Frame(gun);
    }
    EXPECT_EQ(enemies.damages, (std::vector<float>{10, 6, 2, 0, 0}));
}

TEST_F(CannonTest, BulletsEndSilentlyByLifetimeOrOutsideThePlayfield)
{
    ShellDesc desc = SquareShell(SquareTexture());
    desc.die_expl = "Spark";
    desc.die_sample = "pop";
    CCannon gun;
    gun.Init(desc, 0);
    ASSERT_TRUE(Fire(gun, 400, 300, 0.1f, 3));  // lives 3 ticks
    ASSERT_TRUE(Fire(gun, 400, 12, 4, 1000));   // 10 high, leaves the top after 5 ticks
    std::vector<int> counts;
    for (int t = 0; t < 7; ++t) {
        Frame(gun);
        counts.push_back(gun.GetBulletCount());
    }
    // The lifetime-3 bullet is gone after the third update, the other after the fifth.
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1, 1, 0, 0, 0}));
    // Ending by lifetime or by leaving plays no explosion and no sound: the journal holds only the
    // load done by Init.
    EXPECT_TRUE(explosions.calls.empty());
    EXPECT_EQ(sounds.journal, (std::vector<std::string>{"load pop"}));
}

TEST_F(CannonTest, HealthDecidesTheHitThatKillsAndImmortalsNeverDie)
{
    ShellDesc desc = SquareShell(SquareTexture());
    desc.health = 20;  // two hits
    desc.die_expl = "Spark";
    desc.die_sample = "pop";
    CCannon gun;
    gun.Init(desc, 0);
    enemies.PlaceBox(390, 290, 410, 310);
    ASSERT_TRUE(Fire(gun, 400, 300, 0.01f));
    // The box covers the bullet: the first frame's hit leaves it alive with health 20, the second
    // kills it.
    Frame(gun);
    EXPECT_EQ(gun.GetBulletCount(), 1);
    Frame(gun);
    EXPECT_EQ(gun.GetBulletCount(), 0);
    // The death explosion and sound come once, at the bullet's centre (400, 300).
    ASSERT_EQ(explosions.calls.size(), 1u);
    EXPECT_EQ(explosions.calls[0].alias, "Spark");
    EXPECT_NEAR(explosions.calls[0].x, 400, 0.5);
    EXPECT_NEAR(explosions.calls[0].y, 300, 0.5);
    EXPECT_EQ(sounds.journal.back(), "play pop");
    EXPECT_EQ(stats.hits, 1);

    // The same health with immortal set: four frames give four hits and the bullet stays.
    desc.immortal = true;
    CCannon immortal;
    immortal.Init(desc, 0);
    enemies.damages.clear();
    ASSERT_TRUE(Fire(immortal, 400, 300, 0.01f));
    for (int t = 0; t < 4; ++t) {
        Frame(immortal);
    }
    EXPECT_EQ(immortal.GetBulletCount(), 1);
    EXPECT_EQ(enemies.damages.size(), 4u);
}

TEST_F(CannonTest, PausedBulletsAreDrawnAndTestedButDoNotMove)
{
    CCannon gun;
    // Init's 1 makes this gun's bullets hit the hero, as in the enemy test below; the hero's box
    // starts out of reach.
    gun.Init(SquareShell(SquareTexture()), 1);
    hero.PlaceBox(0, 0, 10, 10);  // out of reach
    ASSERT_TRUE(Fire(gun, 400, 300, 2, 5));
    clock.paused = true;
    for (int t = 0; t < 10; ++t) {
        const auto& draws = DrawnBy([&] { Frame(gun); });
        EXPECT_FALSE(draws.empty());
    }
    ASSERT_EQ(gun.GetBulletCount(), 1);
    // Still at its first top edge, 300 - 5, and its lifetime of 5 untouched after ten paused
    // frames.
    EXPECT_FLOAT_EQ(gun.GetParticle(0)->GetY(), 295);
    EXPECT_EQ(gun.GetParticle(0)->lifetime, 5);
    hero.PlaceBox(390, 290, 410, 310);
    Frame(gun);
    // Hit tests keep running while paused.
    EXPECT_EQ(hero.damages.size(), 1u);
}

TEST_F(CannonTest, EnemyBulletsHitTheHeroWithTheFullDamage)
{
    ShellDesc desc = SquareShell(SquareTexture());
    desc.damage_reduce = 3;
    desc.immortal = true;
    CCannon gun;
    gun.Init(desc, 1);
    hero.PlaceBox(390, 280, 410, 320);
    ASSERT_TRUE(Fire(gun, 400, 300, 0.1f));
    Frame(gun);
    Frame(gun);
    hero.can_be_hit = false;
    Frame(gun);
    // damage_reduce 3 does not lower what the hero takes: both hits are the full 10, and
    // can_be_hit false stops the third.
    EXPECT_EQ(hero.damages, (std::vector<float>{10, 10}));
    EXPECT_TRUE(enemies.damages.empty());
}

TEST_F(CannonTest, OnlyKillableBulletsCanBeShotDownAndThatCountsAsAPlayerHit)
{
    ShellDesc desc = SquareShell(SquareTexture());
    CCannon plain;
    plain.Init(desc, 0);
    desc.killable = true;
    CCannon killable;
    killable.Init(desc, 0);
    ASSERT_TRUE(Fire(plain, 400, 300, 0.1f));
    ASSERT_TRUE(Fire(killable, 400, 300, 0.1f));
    ASSERT_TRUE(Fire(killable, 100, 100, 0.1f));
    DrawnBy([&] {
        plain.Update();
        killable.Update();
    });
    CPolygon shot;
    shot.SetVertices({{395, 295}, {405, 295}, {405, 305}, {395, 305}});
    EXPECT_FALSE(plain.HitTest(50, &shot));
    EXPECT_TRUE(killable.HitTest(50, &shot));
    EXPECT_EQ(killable.GetBulletCount(), 1);
    // The survivor is the one fired at (100, 100), its left edge 100 - 5; the second HitTest finds
    // nothing in the square.
    EXPECT_FLOAT_EQ(killable.GetParticle(0)->GetX(), 95);
    // Shooting down the killable bullet counts one player hit.
    EXPECT_EQ(stats.hits, 1);
    EXPECT_FALSE(killable.HitTest(50, &shot));
}

TEST_F(CannonTest, DefaultAnimationCutsFramesSideBySideWithAnInsetPolygon)
{
    BaseShellDesc desc;
    desc.graphics.animation_file = "default";
    desc.graphics.width = 20;
    desc.graphics.height = 10;
    desc.graphics.frames = 3;
    desc.graphics.speed = 4;
    CAnimation animation;
    ASSERT_TRUE(CreateBulletAnimation(desc, &animation));
    ASSERT_EQ(animation.GetFrameCount(), 3);
    EXPECT_TRUE(animation.IsPlaying());
    // Frame i takes the texture from 20i to 20i + 20 across and 0 to 10 down, with delay 4 from
    // speed; its polygon is centred on the origin and inset to 16 x 8, 80 % of 20 x 10, so its
    // left is -8.
    for (int i = 0; i < 3; ++i) {
        const auto& frame = animation.GetFrames()[size_t(i)];
        EXPECT_FLOAT_EQ(frame.tex_rect.left, 20.0f * float(i));
        EXPECT_FLOAT_EQ(frame.tex_rect.right, 20.0f * float(i) + 20);
        EXPECT_FLOAT_EQ(frame.tex_rect.bottom, 10);
        EXPECT_EQ(frame.delay, 4);
        FLOAT_RECT box;
        ASSERT_TRUE(frame.polygon.GetBoundingBox(&box));
        EXPECT_FLOAT_EQ(box.Width(), 16);
        EXPECT_FLOAT_EQ(box.Height(), 8);
        EXPECT_FLOAT_EQ(box.left, -8);
    }
    // A null animation is refused.
    EXPECT_FALSE(CreateBulletAnimation(desc, nullptr));
}

TEST_F(CannonTest, AGunHoldsAtMostItsCapOfBulletsWithOneLogLine)
{
    // Standing bullets that never leave: one a request, however many asked.
    CCannon gun;
    gun.Init(SquareShell(SquareTexture()), 0);
    CScopedLogCapture log;
    int fired = 0;
    // Speed 0 and lifetime 1000 keep every bullet in place for the whole loop, so only the cap
    // stops it: exactly kMaxBullets shots succeed and the 500 extra ones fail with one log line in
    // all.
    for (unsigned i = 0; i < CCannon::kMaxBullets + 500; ++i)
        fired += gun.Shoot(400, 300, 0, 0, 0, 0, 0, 1000) ? 1 : 0;
    EXPECT_EQ(fired, int(CCannon::kMaxBullets));
    EXPECT_EQ(gun.GetBulletCount(), int(CCannon::kMaxBullets));
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const auto& e) { return e.text.find("fires no more") != std::string::npos; }),
              1);
    // Once some are gone it fires again.
    gun.ClearBullets();
    EXPECT_TRUE(gun.Shoot(400, 300, 0, 0, 0, 0, 0, 1000));
}

TEST(ShellReader, ReadsEveryKeyAndItsDefaults)
{
    XmlText full(R"(<shell damage="10" health="25" ttl="90" killable="1" immortal="true" die_expl="Spark"
        die_sample="pop" speed_dispersion="20" shoot_dir_dispersion="4" damage_reduce="0.5">
      <graphics texture="a.tga" width="12" height="8"><animation file="default" frames="3" speed="2"/></graphics>
      <behavior rotate_speed="5" max_width="20.9" growth_speed="0.5" growth_reverse="2"/>
      <tail emitter="Tail_Spark" density="2" frequency="3" range="6" ttl="20" dis_x="1.5" dis_y="-4">
        <graphics texture="b.tga" width="4" height="4"/>
        <behavior dest_width="1" dest_height="2" rotate_speed="3" start_alpha="200"/>
      </tail>
    </shell>)");
    ShellDesc desc;
    // Full form: growth_reverse="2" reads true as any nonzero number, max_width="20.9" reads as
    // the whole 20, and damage_reduce keeps its fraction 0.5.
    ReadShellDescEx(full.Root(), desc);
    EXPECT_EQ(desc.graphics.texture, "a.tga");
    EXPECT_EQ(desc.graphics.frames, 3);
    EXPECT_FLOAT_EQ(desc.damage, 10);
    EXPECT_FLOAT_EQ(desc.health, 25);
    EXPECT_EQ(desc.ttl, 90);
    EXPECT_TRUE(desc.killable);
    EXPECT_FALSE(desc.immortal);  // a word reads as 0
    EXPECT_EQ(desc.die_expl, "Spark");
    EXPECT_EQ(desc.die_sample, "pop");
    EXPECT_EQ(desc.speed_dispersion, 20);
    EXPECT_EQ(desc.shoot_dir_dispersion, 4);
    EXPECT_FLOAT_EQ(desc.damage_reduce, 0.5f);
    EXPECT_FLOAT_EQ(desc.rotate_speed, 5);
    EXPECT_EQ(desc.max_width, 20);
    EXPECT_FLOAT_EQ(desc.growth_speed, 0.5f);
    EXPECT_TRUE(desc.growth_reverse);
    EXPECT_EQ(desc.tail.emitter, "Tail_Spark");
    EXPECT_EQ(desc.tail.graphics.texture, "b.tga");
    EXPECT_EQ(desc.tail.density, 2);
    EXPECT_EQ(desc.tail.frequency, 3);
    EXPECT_EQ(desc.tail.range, 6);
    EXPECT_EQ(desc.tail.ttl, 20);
    EXPECT_FLOAT_EQ(desc.tail.dis_x, 1.5f);
    EXPECT_FLOAT_EQ(desc.tail.dis_y, -4);
    EXPECT_EQ(desc.tail.dest_width, 1);
    EXPECT_EQ(desc.tail.dest_height, 2);
    EXPECT_FLOAT_EQ(desc.tail.rotate_speed, 3);
    EXPECT_EQ(desc.tail.start_alpha, 200);

    // Bare form: missing keys fall back to keys already read, health to damage 7 and max_width to
    // the graphics width 16, or to fixed values: ttl 20000, start_alpha 255, density 0.
    XmlText bare(R"(<shell damage="7"><graphics width="16" height="16"/><tail/></shell>)");
    ShellDesc defaults;
    ReadShellDescEx(bare.Root(), defaults);
    EXPECT_FLOAT_EQ(defaults.health, 7);  // the damage just read
    EXPECT_EQ(defaults.ttl, 20000);
    EXPECT_EQ(defaults.max_width, 16);  // the graphics width
    EXPECT_FALSE(defaults.killable);
    EXPECT_TRUE(defaults.die_expl.empty());
    EXPECT_EQ(defaults.tail.start_alpha, 255);
    EXPECT_EQ(defaults.tail.density, 0);
}

} // namespace
