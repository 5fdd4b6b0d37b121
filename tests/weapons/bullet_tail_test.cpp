// Bullet tails: when and where sprites are dropped, how they fade, shrink
// and spin, and the lent emitters of particle-effect tails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/log_capture.h"
#include "weapons/bullet_tail_keeper.h"
#include "weapons/cannon.h"
#include "weapons/explosion.h"
#include "weapons/weapon_fakes.h"

namespace {

// Gives the tail tests a 10-pixel single-frame shell and 32-pixel sprite tails, all on the rig's
// square texture.
class BulletTailTest : public WeaponRig {
protected:
    ShellDesc Shell(const TailDesc& tail)
    {
        ShellDesc desc;
        desc.graphics.texture = SquareTexture();
        desc.graphics.width = desc.graphics.height = 10;
        desc.graphics.animation_file = "default";
        desc.graphics.frames = 1;
        desc.max_width = 10;
        desc.tail = tail;
        return desc;
    }
    // `frequency`, `density` and `ttl` go straight into the tail; a zero in any of them gives a
    // tail that draws nothing, as a later test shows.
    TailDesc Sprites(int frequency, int density, int ttl)
    {
        TailDesc tail;
        tail.graphics.texture = SquareTexture();
        tail.graphics.width = tail.graphics.height = 32;
        tail.graphics.tex_rect = FLOAT_RECT(0, 0, 32, 32);
        tail.frequency = frequency;
        tail.density = density;
        tail.ttl = ttl;
        return tail;
    }
    // One game frame of the gun (the tail keeper runs inside it).
    void Frame(CCannon& gun)
    {
        // The clock moves before the update here, the reverse of CannonTest's Frame.
        ++clock.tick;
        gun.Update();
    }
};

TEST_F(BulletTailTest, SpritesAreDroppedEveryFrequencyPlusOneTicksDensityPerBullet)
{
    CCannon gun;
    gun.Init(Shell(Sprites(3, 2, 100)), 0);
    ASSERT_TRUE(gun.Shoot(300, 300, 0, -0.01f, 0, 0, 0, 1000));
    ASSERT_TRUE(gun.Shoot(500, 300, 0, -0.01f, 0, 0, 0, 1000));
    CBulletTailKeeper keeper;
    keeper.Create(&gun, Sprites(3, 2, 100));
    std::vector<unsigned> counts;
    // The ttl of 100 keeps every sprite alive through these 9 ticks, so the counts only grow; the
    // keeper is driven alone, without gun.Update.
    for (int t = 0; t < 9; ++t) {
        ++clock.tick;
        keeper.Update();
        counts.push_back(keeper.GetTail()->getParticleCount());
    }
    // The first emission comes at once (the last one was "at tick 0"), then
    // whenever more than 3 ticks have passed: every fourth tick, 2 x 2 sprites.
    EXPECT_EQ(counts, (std::vector<unsigned>{4, 4, 4, 4, 8, 8, 8, 8, 12}));
}

TEST_F(BulletTailTest, TailsWithoutSomethingToDrawAreNone)
{
    struct Case {
        const char* what;
        TailDesc tail;
    };
    TailDesc no_texture = Sprites(1, 1, 10);
    no_texture.graphics.texture.clear();
    const Case cases[] = {{"density 0", Sprites(1, 0, 10)},
                          {"frequency 0", Sprites(0, 1, 10)},
                          {"ttl 0", Sprites(1, 1, 0)},
                          {"no texture", no_texture}};
    // Each case lacks one thing a sprite tail needs; with the gun made from that same tail, the
    // keeper ends up with neither a sprite tail nor an effect tail.
    for (const Case& c : cases) {
        CCannon gun;
        gun.Init(Shell(c.tail), 0);
        CBulletTailKeeper keeper;
        keeper.Create(&gun, c.tail);
        EXPECT_EQ(keeper.GetTail(), nullptr) << c.what;
        EXPECT_FALSE(keeper.IsPyro()) << c.what;
    }
    // An emitter name beside valid sprite settings: the effect tail is chosen and no sprite tail
    // is made, even with no gun given.
    TailDesc both = Sprites(1, 1, 10);
    both.emitter = "Tail_Spark";
    CBulletTailKeeper keeper;
    keeper.Create(nullptr, both);
    EXPECT_TRUE(keeper.IsPyro());
    EXPECT_EQ(keeper.GetTail(), nullptr);
}

TEST_F(BulletTailTest, SpritesFadeShrinkAndSpinUntilTheirLifetimeEnds)
{
    struct Case {
        int dest_width, dest_height;
        float width_after_three;
    };
    // 32 -> 12 over 10 ticks: 2 per tick. Only one size differing: no shrinking.
    const Case cases[] = {{12, 12, 26}, {0, 32, 32}, {32, 0, 32}};
    // Numbers: the alpha step is 255 / 10 with the fraction dropped, 25; three updates take 255 to
    // 180 and nine to 30, and the tenth removes the sprite. The width falls (32 - 12) / 10 = 2 a
    // tick, 26 after three; the angle goes from the 30 it was added with, 7 a tick, to 51.
    for (const Case& c : cases) {
        TailDesc desc = Sprites(1, 1, 10);
        desc.start_alpha = 255;
        desc.rotate_speed = 7;
        desc.dest_width = c.dest_width;
        desc.dest_height = c.dest_height;
        CBulletTail tail;
        tail.Create(desc);
        EXPECT_EQ(tail.GetAlphaStep(), 25);
        ASSERT_TRUE(tail.AddTailParticle(100, 100, 30));
        const CParticle* sprite = tail.GetParticle(0);
        EXPECT_EQ(sprite->GetAlpha(0), 255u);
        for (int t = 0; t < 3; ++t) {
            tail.Update();
        }
        EXPECT_EQ(sprite->GetAlpha(0), 180u);
        EXPECT_FLOAT_EQ(sprite->GetWidth(), c.width_after_three) << c.dest_width << "x" << c.dest_height;
        EXPECT_FLOAT_EQ(sprite->GetAngle(), 51);
        EXPECT_FLOAT_EQ(sprite->GetX() + sprite->GetWidth() / 2, 100);  // stands still
        for (int t = 3; t < 9; ++t) {
            tail.Update();
        }
        EXPECT_EQ(sprite->GetAlpha(0), 30u);
        tail.Update();
        EXPECT_EQ(tail.getParticleCount(), 0u);
    }
}

TEST_F(BulletTailTest, SpritesSpreadAcrossTheRangeOrSitOnTheBulletWithoutOne)
{
    for (int range : {0, 6}) {
        TailDesc desc = Sprites(1, 40, 10);
        desc.graphics.width = desc.graphics.height = 2;
        desc.range = range;
        desc.dis_x = 1;
        desc.dis_y = 8;
        CCannon gun;
        gun.Init(Shell(desc), 0);
        ASSERT_TRUE(gun.Shoot(300, 200, 0, -0.01f, 0, 0, 0, 1000));
        CBulletTailKeeper keeper;
        keeper.Create(&gun, desc);
        ++clock.tick;
        keeper.Update();
        // With width 2, GetX() + 1 and GetY() + 1 are a sprite's centre; y lands 8 below the
        // shot's 200 from dis_y, while range 6 spreads x over six whole-pixel steps, -3 to +2
        // around the range-0 position, and the 40 sprites are expected to reach all six.
        std::set<float> xs;
        for (unsigned i = 0; i < keeper.GetTail()->getParticleCount(); ++i) {
            const CParticle* p = keeper.GetTail()->GetParticle(i);
            xs.insert(p->GetX() + 1);
            EXPECT_FLOAT_EQ(p->GetY() + 1, 208);
        }
        if (range == 0) {
            EXPECT_EQ(xs, (std::set<float>{301.5f}));
        } else {
            // 300 + 0.5 + 1 - 3 + (0..5)
            EXPECT_EQ(xs, (std::set<float>{298.5f, 299.5f, 300.5f, 301.5f, 302.5f, 303.5f}));
        }
    }
}

TEST_F(BulletTailTest, EffectTailsHoldOneLentEmitterPerBulletMatchedByPosition)
{
    TailDesc desc;
    desc.emitter = "Tail_Plasma";
    CCannon gun;
    gun.Init(Shell(desc), 0);
    for (float x : {100.0f, 200.0f, 300.0f}) {
        ASSERT_TRUE(gun.Shoot(x, 300, 0, -0.01f, 0, 0, 0, 1000));
    }
    // Three bullets in one frame give three emitters in bullet order, the third at x 300.
    Frame(gun);
    ASSERT_EQ(explosions.positions.size(), 3u);
    EXPECT_NEAR(explosions.positions[2].x, 300, 0.5);

    CPolygon shot;
    shot.SetVertices({{195, 295}, {205, 295}, {205, 305}, {195, 305}});
    ShellDesc killable = Shell(desc);
    killable.killable = true;
    // The middle bullet dies: the last emitter goes back, the second moves on.
    gun.ClearBullets();
    gun.Init(killable, 0);
    for (float x : {100.0f, 200.0f, 300.0f}) {
        ASSERT_TRUE(gun.Shoot(x, 300, 0, -0.01f, 0, 0, 0, 1000));
    }
    Frame(gun);
    // The square around (200, 300) kills the middle bullet of the second volley, whose emitters
    // are entries 3 to 5.
    ASSERT_TRUE(gun.HitTest(1, &shot));
    Frame(gun);
    // Entry 5, the last, is given back and entry 4 now sits at the third bullet's x 300: emitters
    // follow bullets by their place in the list, not by the bullet they started on.
    EXPECT_EQ(explosions.live, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_NEAR(explosions.positions[4].x, 300, 0.5);
    Frame(gun);  // tails are drawn before they are updated
    // Only emitters 3 and 4 are left to draw.
    EXPECT_EQ(explosions.rendered.back(), (std::vector<explosion::EmitterId>{3, 4}));
}

TEST_F(BulletTailTest, AGunThatOutlivesItsManagerBorrowsAfreshFromTheNextOne)
{
    test_support::ScopedWorkingDir working(test_support::ShippedData(""));
    TailDesc desc;
    desc.emitter = "Tail_Rocket";
    CCannon gun;
    UseExplosions(explosion::GetExplosionManager());
    gun.Init(Shell(desc), 0);
    ASSERT_TRUE(gun.Shoot(100, 300, 0, -0.01f, 0, 0, 0, 1000));
    ASSERT_TRUE(gun.Shoot(200, 300, 0, -0.01f, 0, 0, 0, 1000));
    Frame(gun);
    // The gun still holds emitter ids from the released manager; the frames below must neither
    // move nor remove the new manager's own emitter, even after ClearBullets.
    explosion::ReleaseExplosionManager();

    explosion::IExplosionManager* next = explosion::GetExplosionManager();
    UseExplosions(next);
    const explosion::EmitterId background = next->AddEmitter("Back_Smoke", 50, 50);
    Frame(gun);
    Frame(gun);
    EXPECT_TRUE(next->EmitterExists(background));
    float x = 0, y = 0;
    ASSERT_TRUE(next->GetEmitterPos(background, x, y));
    EXPECT_FLOAT_EQ(x, 50);
    gun.ClearBullets();
    Frame(gun);
    EXPECT_TRUE(next->EmitterExists(background));
    // The rig lets go of the manager before it is released.
    UseExplosions(nullptr);
    explosion::ReleaseExplosionManager();
}

} // namespace

namespace {

TEST_F(BulletTailTest, OneTailHoldsAtMostItsCapOfSpritesWithOneLogLine)
{
    // 300 bullets, 16 sprites each at every other tick: the first emission
    // alone would make 4800 sprites.
    CCannon gun;
    gun.Init(Shell(Sprites(1, 16, 1000)), 0);
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(gun.Shoot(300, 300, 0, -0.01f, 0, 0, 0, 1000));
    CBulletTailKeeper keeper;
    keeper.Create(&gun, Sprites(1, 16, 1000));
    ASSERT_NE(keeper.GetTail(), nullptr);
    CScopedLogCapture log;
    for (int t = 0; t < 6; ++t) {
        ++clock.tick;
        keeper.Update();
        // Checked after every update, not only at the end, so no single emission may pass the cap;
        // the warning appears once over all six.
        EXPECT_LE(keeper.GetTail()->getParticleCount(), CBulletTail::kMaxSprites) << t;
    }
    EXPECT_EQ(keeper.GetTail()->getParticleCount(), CBulletTail::kMaxSprites);
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const auto& e) { return e.text.find("new ones are dropped") != std::string::npos; }),
              1);
}

} // namespace
