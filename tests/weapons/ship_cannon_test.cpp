// Ship cannon kinds and their keeper: the shell records of every kind, shots
// turned by the firing direction, control shots, rapid fire, the keeper's
// lazy kinds and what it forwards, and the chaingun's weave and lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "weapons/plasmatron.h"
#include "weapons/player_links.h"
#include "weapons/ship_cannon_keeper.h"
#include "weapons/ship_cannon_kinds.h"
#include "weapons/weapon_fakes.h"

namespace {

// A gun of the factory kinds that notes what it was asked.
struct FakeShipGun : IShipGun {
    int GetFrequency() override { return frequency; }
    void SetFrequency(int ticks) override { frequency = ticks; }
    int GetBulletCount() override { return bullets; }
    void Update() override { ++updates; }
    void Clear() override {}
    void ClearBullets() override
    {
        bullets = 0;
        ++clears;
    }
    void SetShooter(IShooter* s) override { shooter = s; }
    void Pause() override { paused = true; }
    void Resume() override { paused = false; }
    bool HitTest(float, const CPolygon*) override { return ++hit_tests, takes_hits; }
    bool ShootShot(float x, float y, float vx, float vy, float ax, float ay) override
    {
        shots.push_back({x, y, vx, vy, ax, ay});
        ++bullets;
        return true;
    }

    int frequency = -1;
    int bullets = 0;
    int updates = 0;
    int clears = 0;
    int hit_tests = 0;
    bool takes_hits = false;
    bool paused = false;
    IShooter* shooter = nullptr;
    std::vector<std::array<float, 6>> shots;
};

class ShipCannonTest : public WeaponRig {
protected:
    ShipCannonTest() : _working(test_support::ShippedData(""))
    {
        RegisterMissileGun([this](const LauncherDescr&, int) { return Made(); });
        RegisterLaserGun([this](const LaserDesc&, int) { return Made(); });
        RegisterGrenadeGun([this](const MineDesc&, int) { return Made(); });
        RegisterLightningGun([this](const LightningDesc&, int) { return Made(); });
    }
    ~ShipCannonTest() override
    {
        RegisterMissileGun({});
        RegisterLaserGun({});
        RegisterGrenadeGun({});
        RegisterLightningGun({});
    }

    std::shared_ptr<IShipGun> Made()
    {
        made.push_back(std::make_shared<FakeShipGun>());
        return made.back();
    }
    static std::string ShellBase() { return test_support::Fixture("weapons/shell_base.xml").string(); }
    CShipCannonKeeper Keeper(int owner = 0)
    {
        CShipCannonKeeper keeper;
        keeper.Init(owner, ShellBase());
        return keeper;
    }
    static PGShotDesc Shot(int kind, int shell, float vx, float vy, int frequency = 0)
    {
        PGShotDesc shot;
        shot.cannon_id = kind;
        shot.shell_index = shell;
        shot.speed_x = vx;
        shot.speed_y = vy;
        shot.frequency = frequency;
        return shot;
    }
    void Frame(CShipCannonKeeper& keeper)
    {
        keeper.Update();
        ++clock.tick;
    }

    std::vector<std::shared_ptr<FakeShipGun>> made;

private:
    test_support::ScopedWorkingDir _working;
};

template <typename Kind>
std::unique_ptr<Kind> Loaded(const std::string& file)
{
    auto kind = std::make_unique<Kind>();
    CXMLFile xml(file);
    kind->LoadShells(0, xml);
    return kind;
}

TEST_F(ShipCannonTest, EveryKindReadsItsShellsWithItsDefaultsAndQuirks)
{
    const auto plasma = Loaded<CPlasmatron>(ShellBase());
    ASSERT_EQ(plasma->GetShellCount(), 2);
    EXPECT_EQ(plasma->GetShells()[1].rotate_speed, 7.0f);
    EXPECT_TRUE(plasma->GetShells()[1].killable);

    const auto missiles = Loaded<CMissileLauncher>(ShellBase());
    ASSERT_EQ(missiles->GetShellCount(), 2);
    EXPECT_EQ(missiles->GetShells()[0].max_speed, 9.0f);
    EXPECT_EQ(missiles->GetShells()[0].speed_dec, 0.8f);
    EXPECT_EQ(missiles->GetShells()[0].witness, 1.0f);
    EXPECT_FALSE(missiles->GetShells()[0].homing);
    EXPECT_EQ(missiles->GetShells()[1].acceleration, 0.5f);
    EXPECT_TRUE(missiles->GetShells()[1].homing);
    EXPECT_EQ(missiles->GetShells()[1].max_speed, 12.0f);

    // Without `behavior` the weave is 30 wide; a `behavior` without amp_x
    // gives 0; the word "true" is not a set flag.
    const auto chaingun = Loaded<CGazonoKosilka>(ShellBase());
    ASSERT_EQ(chaingun->GetShellCount(), 3);
    EXPECT_EQ(chaingun->GetShells()[0].amp_x, 30.0f);
    EXPECT_FALSE(chaingun->GetShells()[0].flip);
    EXPECT_EQ(chaingun->GetShells()[1].amp_x, 0.0f);
    EXPECT_TRUE(chaingun->GetShells()[1].flip);
    EXPECT_EQ(chaingun->GetShells()[2].amp_x, 12.0f);
    EXPECT_FALSE(chaingun->GetShells()[2].flip);

    // A beam without `ttl` lives 20 ticks; growth_speed is an integer.
    const auto laser = Loaded<CLaser>(ShellBase());
    ASSERT_EQ(laser->GetShellCount(), 2);
    EXPECT_EQ(laser->GetShells()[0].ttl, 20);
    EXPECT_EQ(laser->GetShells()[0].growth_speed, 39.0f);
    EXPECT_FLOAT_EQ(laser->GetShells()[0].fade_start, 0.1f);
    EXPECT_EQ(laser->GetShells()[1].ttl, 45);
    EXPECT_EQ(laser->GetShells()[1].growth_speed, 12.0f);
    EXPECT_TRUE(laser->GetShells()[1].follow_shooter);

    const auto grenades = Loaded<CGrenadeThrower>(ShellBase());
    ASSERT_EQ(grenades->GetShellCount(), 2);
    EXPECT_EQ(grenades->GetShells()[0].explode_at, 200);
    EXPECT_FALSE(grenades->GetShells()[0].infection.enabled);
    const MineDesc& mine = grenades->GetShells()[1];
    EXPECT_EQ(mine.explode_at, 60);
    EXPECT_EQ(mine.shell.rotate_speed, 4.0f);
    EXPECT_EQ(mine.shell.speed_dispersion, 0);
    EXPECT_EQ(mine.shell.max_width, 12);
    EXPECT_EQ(mine.slivers.owner_type, 0);
    EXPECT_TRUE(mine.infection.enabled);
    EXPECT_EQ(mine.infection.damage, 1.5f);
    EXPECT_EQ(mine.infection.ttl, 90);
    EXPECT_FALSE(mine.infection.chain_infection);
    EXPECT_FALSE(mine.infection.explode);

    // Lightning damage is an integer; its own ttl is apart from the common one.
    const auto lightning = Loaded<CLightning>(ShellBase());
    ASSERT_EQ(lightning->GetShellCount(), 2);
    EXPECT_EQ(lightning->GetShells()[0].damage, 2.0f);
    EXPECT_EQ(lightning->GetShells()[0].ttl, 20000);
    EXPECT_EQ(lightning->GetShells()[0].bolt_ttl, 0);
    EXPECT_TRUE(lightning->GetShells()[0].hold_target);
    const LightningDesc& bolt = lightning->GetShells()[1];
    EXPECT_EQ(bolt.bolt_ttl, 9);
    EXPECT_EQ(bolt.levels, 3);
    EXPECT_EQ(bolt.child_count, 2);
    EXPECT_EQ(bolt.emit_distance, 250);
    EXPECT_FALSE(bolt.hold_target);
    EXPECT_EQ(bolt.emitter_graphics.width, 10);
    EXPECT_EQ(bolt.edge_graphics.width, 0);
}

TEST_F(ShipCannonTest, ShotsOfAMissingShellAreRefused)
{
    CScopedLogCapture log;
    CShipCannonKeeper keeper = Keeper();
    keeper.AddShot(0, Shot(0, 2, 0, -5));
    keeper.AddShot(0, Shot(0, -1, 0, -5));
    EXPECT_TRUE(log.Contains("Error: Adding shot to Plasmatron. Shell index=2, max shell index=1"));
    EXPECT_TRUE(log.Contains("Error: Adding shot to Plasmatron. Shell index=-1, max shell index=1"));
    EXPECT_EQ(keeper.GetKind(0)->GetGunCount(), 0u);
    EXPECT_FALSE(keeper.Fire(400, 300, CVector(0, 1)));

    // A shell base without the kind's element leaves it without shells.
    CShipCannonKeeper bare;
    bare.Init(0, test_support::Fixture("weapons/explosions.xml").string());
    bare.AddShot(2, Shot(2, 0, 0, -5));
    EXPECT_TRUE(log.Contains("Error: Adding shot to Chaingun. Shell index=0, max shell index=-1"));
}

TEST_F(ShipCannonTest, EveryKindFiresItsShotsTurnedByTheDirection)
{
    struct Direction {
        CVector direction;
        float vx;
        float vy;
    };
    // A shot written as (0, 5) fired in each direction.
    const Direction directions[] = {
        {{0, 1}, 0, 5},
        {{1, 1}, -3.5355f, 3.5355f},
        {{0, -1}, 0, -5},
        {{-1, 0}, 5, 0},
    };
    for (int kind = 0; kind < kShipCannonKinds; ++kind) {
        for (const Direction& d : directions) {
            made.clear();
            CShipCannonKeeper keeper = Keeper();
            PGShotDesc shot = Shot(kind, 0, 0, 5);
            shot.dis_x = 3;
            shot.dis_y = -4;
            shot.accel_x = 0.25f;
            keeper.AddShot(kind, shot);
            keeper.Update();  // plasma guns of interval 0 are ready after a frame
            ASSERT_TRUE(keeper.Fire(100, 200, d.direction)) << "kind " << kind;
            float x = 0, y = 0, vx = 0, vy = 0, ax = 0;
            if (kind == 0 || kind == 2) {
                auto* gun = dynamic_cast<CCannon*>(keeper.GetKind(kind)->GetGun(0));
                ASSERT_EQ(gun->GetBulletCount(), 1);
                const CParticle* bullet = gun->GetParticle(0);
                x = bullet->GetX() + bullet->GetWidth() / 2;
                y = bullet->GetY() + bullet->GetHeight() / 2;
                vx = bullet->speed_x;
                vy = bullet->speed_y;
                ax = bullet->decay_x;
            } else {
                ASSERT_EQ(made.size(), 1u);
                ASSERT_EQ(made[0]->shots.size(), 1u);
                const auto& s = made[0]->shots[0];
                x = s[0], y = s[1], vx = s[2], vy = s[3], ax = s[4];
            }
            EXPECT_NEAR(x, 103, 0.01) << "kind " << kind;
            EXPECT_NEAR(y, 196, 0.01) << "kind " << kind;
            EXPECT_NEAR(vx, d.vx, 0.001) << "kind " << kind << " direction " << d.direction.x << "," << d.direction.y;
            EXPECT_NEAR(vy, d.vy, 0.001) << "kind " << kind << " direction " << d.direction.x << "," << d.direction.y;
            // Only the plasma and grenade guns take the shot's acceleration.
            EXPECT_EQ(ax, (kind == 0 || kind == 4) ? 0.25f : 0.0f) << "kind " << kind;
        }
    }
}

TEST_F(ShipCannonTest, FiringPlaysTheSampleAndCountsThePlayersShots)
{
    struct FakeGame : IPlayerGame {
        void AddShots(int count) override { shots += count; }
        bool IsDemo() const override { return false; }
        int shots = 0;
    } game;
    SetPlayerLinks({nullptr, &game});
    for (int owner : {0, 1}) {
        sounds.journal.clear();
        CShipCannonKeeper keeper = Keeper(owner);
        PGShotDesc loud = Shot(3, 0, 0, -5);
        loud.sample = "zap";
        keeper.AddShot(3, loud);
        keeper.AddShot(3, Shot(3, 1, 0, -5));
        EXPECT_TRUE(keeper.Fire(0, 0, CVector(0, 1)));
        EXPECT_EQ(std::count(sounds.journal.begin(), sounds.journal.end(), "load zap"), 1);
        EXPECT_EQ(std::count(sounds.journal.begin(), sounds.journal.end(), "play zap"), 1);
    }
    EXPECT_EQ(game.shots, 2);  // two guns of the player's; the enemy's are not counted
    SetPlayerLinks({});
}

TEST_F(ShipCannonTest, AControlShotLetsThePlasmaGunsFireWhenItsBulletIsGone)
{
    CShipCannonKeeper keeper = Keeper();
    PGShotDesc control = Shot(0, 0, 0, -50, 1000);
    control.control_shot = true;
    keeper.AddShot(0, control);
    keeper.AddShot(0, Shot(0, 0, 0, -50, 1000));
    // Before the control bullet first flew the guns are ready after a frame.
    EXPECT_FALSE(keeper.Fire(400, 300, CVector(0, 1)));
    Frame(keeper);
    ASSERT_TRUE(keeper.Fire(400, 300, CVector(0, 1)));
    // While it flies, the interval holds.
    std::vector<int> fired;
    for (int t = 1; t <= 12; ++t) {
        Frame(keeper);
        if (keeper.Fire(400, 300, CVector(0, 1))) {
            fired.push_back(t);
        }
    }
    // 300 pixels at 50 a tick: it leaves the playfield in the seventh frame,
    // whose end resets the timers; the next call fires.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 7);
    auto* first = dynamic_cast<CCannon*>(keeper.GetKind(0)->GetGun(0));
    auto* second = dynamic_cast<CCannon*>(keeper.GetKind(0)->GetGun(1));
    EXPECT_EQ(first->GetBulletCount(), second->GetBulletCount());

    // Without a control shot the same guns keep their interval.
    CShipCannonKeeper plain = Keeper();
    plain.AddShot(0, Shot(0, 0, 0, -50, 1000));
    int plain_fired = 0;
    for (int t = 0; t < 20; ++t) {
        Frame(plain);
        plain_fired += plain.Fire(400, 300, CVector(0, 1)) ? 1 : 0;
    }
    EXPECT_EQ(plain_fired, 0);
}

TEST_F(ShipCannonTest, RapidFireIntervalsFollowTheShotsFrequency)
{
    struct Case {
        std::vector<bool> switches_before;  // rapid-fire switches before the shot is added
        std::vector<bool> switches_after;
        int frequency;
        int interval;
    };
    const Case cases[] = {
        {{}, {}, 10, 10},
        {{}, {true}, 10, 5},
        {{}, {true, false}, 10, 10},
        {{}, {true, true}, 10, 5},
        {{}, {true, false}, 7, 7},
        {{true}, {}, 10, 5},  // a gun made while rapid fire is on
        {{true}, {false}, 7, 7},
    };
    for (const Case& c : cases) {
        made.clear();
        CShipCannonKeeper keeper = Keeper();
        keeper.AddShot(0, Shot(0, 0, 0, -1));  // the plasma kind exists before the switches
        for (bool on : c.switches_before) {
            keeper.SetRapidFire(on);
        }
        for (int kind : {0, 3}) {
            keeper.AddShot(kind, Shot(kind, 0, 0, -1, c.frequency));
        }
        for (bool on : c.switches_after) {
            keeper.SetRapidFire(on);
        }
        EXPECT_EQ(keeper.GetKind(0)->GetGun(1)->GetFrequency(), c.interval) << "frequency " << c.frequency;
        EXPECT_EQ(keeper.GetKind(3)->GetGun(0)->GetFrequency(), c.interval) << "frequency " << c.frequency;
    }

    // A gun of interval 10 fires every 5 ticks with rapid fire on.
    CShipCannonKeeper keeper = Keeper();
    keeper.AddShot(0, Shot(0, 0, 0, -1, 10));
    keeper.SetRapidFire(true);
    std::vector<int> fired;
    for (int t = 1; t <= 15; ++t) {
        ++clock.tick;
        if (keeper.Fire(400, 300, CVector(0, 1))) {
            fired.push_back(t);
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{5, 10, 15}));
}

TEST_F(ShipCannonTest, TheKeeperMakesKindsOnTheirFirstShotAndForwardsToAll)
{
    CShipCannonKeeper keeper = Keeper();
    EXPECT_EQ(keeper.GetCount(), 6);
    EXPECT_FALSE(keeper.Fire(0, 0, CVector(0, 1)));
    keeper.AddShot(3, Shot(3, 0, 0, -1));
    CBaseShipCannon* laser = keeper.GetKind(3);
    ASSERT_NE(laser, nullptr);
    keeper.AddShot(3, Shot(3, 1, 0, -1));
    keeper.AddShot(5, Shot(5, 0, 0, -1));
    EXPECT_EQ(keeper.GetKind(3), laser);
    EXPECT_EQ(laser->GetGunCount(), 2u);
    for (int other : {0, 1, 2, 4}) {
        EXPECT_EQ(keeper.GetKind(other), nullptr) << other;
    }
    ASSERT_EQ(made.size(), 3u);

    EXPECT_TRUE(keeper.Fire(0, 0, CVector(0, 1)));
    for (const auto& gun : made) {
        EXPECT_EQ(gun->shots.size(), 1u);  // every gun was asked, also after one fired
    }
    keeper.Update();
    keeper.Pause();
    made[1]->takes_hits = true;
    EXPECT_TRUE(keeper.HitTest(5, nullptr));
    int shooter_tag = 0;
    auto* shooter = reinterpret_cast<IShooter*>(&shooter_tag);
    keeper.SetShooter(5, shooter);
    for (const auto& gun : made) {
        EXPECT_EQ(gun->updates, 1);
        EXPECT_TRUE(gun->paused);
        EXPECT_EQ(gun->hit_tests, 1);  // all asked, also after one took the hit
    }
    EXPECT_EQ(made[2]->shooter, shooter);
    EXPECT_EQ(made[0]->shooter, nullptr);
    keeper.Resume();
    EXPECT_FALSE(made[0]->paused);

    // New shots retire the guns with bullets; they still run and are cleared.
    keeper.ResetShots();
    EXPECT_EQ(laser->GetGunCount(), 0u);
    EXPECT_EQ(laser->GetDyingGunCount(), 2u);
    keeper.Update();
    EXPECT_EQ(made[0]->updates, 2);
    keeper.ClearBullets();
    EXPECT_EQ(made[0]->clears, 1);
    keeper.Update();
    EXPECT_EQ(laser->GetDyingGunCount(), 0u);  // released when their last bullet is gone

    keeper.Clear();
    EXPECT_EQ(keeper.GetCount(), 0);
    CScopedLogCapture log;
    keeper.AddShot(0, Shot(0, 0, 0, -1));
    EXPECT_TRUE(log.Contains("Error: trying to add shot to invalid cannon #0"));
}

TEST_F(ShipCannonTest, KindsOutsideTheSixAreRefused)
{
    CScopedLogCapture log;
    CShipCannonKeeper keeper = Keeper();
    for (int kind : {6, -1}) {
        keeper.AddShot(kind, Shot(kind, 0, 0, -1));
        keeper.SetShooter(kind, nullptr);
        keeper.OnShooterDie(kind, nullptr);
        EXPECT_EQ(keeper.CreateCannon(kind), nullptr);
        const std::string n = std::to_string(kind);
        EXPECT_TRUE(log.Contains("Error: trying to add shot to invalid cannon #" + n)) << n;
        EXPECT_TRUE(log.Contains("Error: trying to SetShooter to invalid cannon #" + n)) << n;
        EXPECT_TRUE(log.Contains("Error: trying to OnShooterDie to invalid cannon #" + n)) << n;
        EXPECT_TRUE(log.Contains("Error: Creating a cannon of invalid type " + n + "!")) << n;
    }
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(keeper.GetKind(kind), nullptr);
    }
}

class ChaingunTest : public ShipCannonTest {
protected:
    // Frames until the bullet fired from (400, y) with vertical speed vy is gone.
    int Lifetime(float y, float vy)
    {
        CKosilkaCannon gun;
        gun.Init(Chaingun(0), 0);
        gun.SetFrequency(0);
        EXPECT_TRUE(gun.Shoot(400, y, 0, vy, 0, 0, 0, 200));
        int frames = 0;
        while (gun.GetBulletCount() > 0 && frames < 1000) {
            gun.Update();
            ++clock.tick;
            ++frames;
        }
        return frames;
    }
    // The left edges of the bullet over a few frames, relative to a straight climb.
    std::vector<float> Weave(const KosilkaDesc& shell)
    {
        CKosilkaCannon gun;
        gun.Init(shell, 0);
        gun.SetFrequency(0);
        gun.Shoot(400, 400, 0, -8, 0, 0, 0, 200);
        const float start = gun.GetParticle(0)->GetX();
        std::vector<float> shifts;
        for (int i = 0; i < 4; ++i) {
            gun.Update();
            shifts.push_back(gun.GetParticle(0)->GetX() - start);
        }
        return shifts;
    }
    KosilkaDesc Chaingun(int shell) { return Loaded<CGazonoKosilka>(ShellBase())->GetShells()[size_t(shell)]; }
};

TEST_F(ChaingunTest, BulletsLiveTheTimeToCrossTheHeightTheyWereFiredFrom)
{
    EXPECT_EQ(Lifetime(400, -8), 50);
    EXPECT_EQ(Lifetime(400, 8), 50);
    EXPECT_EQ(Lifetime(401, -8), 50);
    EXPECT_EQ(Lifetime(400, 0), 200);  // no vertical speed: the kind's 200
}

TEST_F(ChaingunTest, BulletsWeaveToTheSideTheFlipChooses)
{
    KosilkaDesc shell = Chaingun(0);
    const std::vector<float> plain = Weave(shell);
    shell.flip = true;
    const std::vector<float> flipped = Weave(shell);
    float total = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(plain[i], -flipped[i], 0.01) << i;
        total += std::fabs(plain[i]);
    }
    EXPECT_GT(total, 5.0f);
    // A different width of weave moves the bullet differently.
    shell.flip = false;
    shell.amp_x = 12;
    EXPECT_NE(Weave(shell), plain);
}

// A kind's name reaches the log escaped where its row is made: a backslash
// doubled, so that "\x1b" in a row stands for one byte, and a control
// character as its escape, so it can neither forge a row nor act on a
// terminal that shows the log.
TEST(ShipCannonNames, RowsOfAShotRefusedNameTheKindEscaped)
{
    // One shell whose gun cannot be made.
    struct GunlessKind final : CBaseShipCannon {
        GunlessKind() : CBaseShipCannon("Odd\\Gun\x1b[2J\nError: forged") {}
        int GetShellCount() const override { return 1; }
        std::shared_ptr<IBaseCannon> CreateGun(int) override { return nullptr; }
        bool ApplyShot(int, float, float, const CVector&) override { return false; }
    };
    const std::string escaped = "Odd\\\\Gun\\x1b[2J\\nError: forged";
    const struct {
        int shell;
        std::string row;
    } cases[] = {
        {3, "Error: Adding shot to " + escaped + ". Shell index=3, max shell index=0"},
        {0, "Error: " + escaped + " has no gun for shell 0."},
    };
    for (const auto& c : cases) {
        CScopedLogCapture log;
        GunlessKind kind;
        PGShotDesc shot;
        shot.shell_index = c.shell;
        kind.AddShot(shot);
        ASSERT_EQ(log.Entries().size(), 1u) << c.row;
        EXPECT_EQ(log.Entries()[0].text, c.row);
    }
}

} // namespace
