// Enemy cannons over recording guns: the three ways of aiming, one shared
// cannon per weapon index, refused indices, shots that die with the shooter,
// and cannons without a weapon that do nothing.
#include "enemies/enemy_cannon_keeper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "support/test_support.h"

namespace {

using Journal = std::vector<std::string>;

class RecordingGuns : public IEnemyGuns {
public:
    explicit RecordingGuns(Journal& journal) : _journal(journal) {}
    void AddShot(const CXMLNode& shot) override { _journal.push_back("shot " + shot.GetAttribute("name")); }
    void Fire(float x, float y, const CVector& d) override
    {
        char text[96];
        // + 0 writes a negative zero as 0.
        std::snprintf(text, sizeof text, "fire %g %g along %g %g", x, y, d.x + 0.0f, d.y + 0.0f);
        _journal.push_back(text);
    }
    void Update() override { _journal.push_back("update"); }
    void SetShooter(IShooter*) override { _journal.push_back("shooter"); }
    void OnShooterDie(IShooter*) override { _journal.push_back("shooter died"); }
    void Pause() override { _journal.push_back("pause"); }
    void Resume() override { _journal.push_back("resume"); }
    void ClearBullets() override { _journal.push_back("clear bullets"); }
    void Clear() override { _journal.push_back("clear"); }

private:
    Journal& _journal;
};

class EnemyCannons : public testing::Test {
protected:
    void SetUp() override
    {
        SetEnemyGunsMaker([this] { return std::make_unique<RecordingGuns>(journal); });
    }
    void TearDown() override
    {
        CEnemyCannonKeeper::Release();
        SetEnemyGunsMaker(nullptr);
        SetEnemyAimTarget(nullptr);
    }
    // What firing the weapon from (100, 100) with the facing (dx, dy) did.
    Journal Fired(int index, float dx, float dy)
    {
        CEnemyCannon* cannon = CEnemyCannonKeeper::Instance()->GetCannon(index);
        journal.clear();
        cannon->Shoot(100, 100, dx, dy);
        return journal;
    }

    test_support::ScopedWorkingDir content{test_support::Fixture("enemies")};
    Journal journal;
};

TEST_F(EnemyCannons, WeaponsReadWithTheirShots)
{
    CEnemyCannon* cannon = CEnemyCannonKeeper::Instance()->GetCannon(0);
    EXPECT_EQ(journal, (Journal{"shot a", "shot b"}));
    EXPECT_EQ(cannon->GetCorrection(), SHOOT_CORRECTION_DOWN);
    EXPECT_FALSE(cannon->DiesWithShooter());
    EXPECT_EQ(CEnemyCannonKeeper::Instance()->GetCannon(1)->GetCorrection(), SHOOT_CORRECTION_TO_USER);
    // Flags read "true" as false; an unknown word aims as "default".
    EXPECT_FALSE(CEnemyCannonKeeper::Instance()->GetCannon(2)->DiesWithShooter());
    EXPECT_EQ(CEnemyCannonKeeper::Instance()->GetCannon(3)->GetCorrection(), SHOOT_CORRECTION_DEFAULT);
}

TEST_F(EnemyCannons, AimingDownAtTheHeroAndAlongTheFacing)
{
    // Down: the shots fly as described, whatever the facing.
    EXPECT_EQ(Fired(0, 1, 0), (Journal{"fire 100 100 along 0 1"}));
    // Along the facing (y up): (0, -1) down the screen is (0, 1) in screen terms.
    EXPECT_EQ(Fired(2, 0, -1), (Journal{"fire 100 100 along 0 1"}));
    EXPECT_EQ(Fired(2, 1, 0), (Journal{"fire 100 100 along -1 0"}));
    // At the hero: to its right, below, and on the firing point itself.
    SetEnemyAimTarget([] { return CVector(200, 100); });
    EXPECT_EQ(Fired(1, 0, -1), (Journal{"fire 100 100 along -100 0"}));
    SetEnemyAimTarget([] { return CVector(100, 300); });
    EXPECT_EQ(Fired(1, 0, -1), (Journal{"fire 100 100 along 0 200"}));
    SetEnemyAimTarget([] { return CVector(100, 100); });
    EXPECT_EQ(Fired(1, 0, -1), (Journal{"fire 100 100 along 0 0"}));
}

TEST_F(EnemyCannons, OneSharedCannonPerWeapon)
{
    CEnemyCannonKeeper* keeper = CEnemyCannonKeeper::Instance();
    EXPECT_EQ(keeper, CEnemyCannonKeeper::Instance());
    CEnemyCannon* first = keeper->GetCannon(0);
    EXPECT_EQ(keeper->GetCannon(0), first);
    keeper->GetCannon(1);
    EXPECT_EQ(keeper->GetCount(), 2u);
    journal.clear();
    keeper->Update();
    EXPECT_EQ(journal, (Journal{"update", "update"})); // one update per weapon
    journal.clear();
    keeper->ClearBullets();
    keeper->Clear();
    EXPECT_EQ(journal, (Journal{"clear bullets", "clear bullets", "clear", "clear"}));
    EXPECT_EQ(keeper->GetCount(), 0u);
}

TEST_F(EnemyCannons, ShotsDieWithTheShooterOnlyWhenTheWeaponSaysSo)
{
    CEnemyCannon* plain = CEnemyCannonKeeper::Instance()->GetCannon(0);
    CEnemyCannon* dying = CEnemyCannonKeeper::Instance()->GetCannon(1);
    journal.clear();
    plain->SetShooter(nullptr);
    plain->OnShooterDie(nullptr);
    dying->OnShooterDie(nullptr);
    EXPECT_EQ(journal, (Journal{"shooter", "shooter died"}));
}

TEST_F(EnemyCannons, CannonsWithoutAWeaponDoNothing)
{
    struct Case {
        int index;
        const char* logged;
    } cases[] = {{-1, ""}, {4, "Error: trying to create invalid enemy cannon #4!"},
                 {-7, "Error: trying to create invalid enemy cannon #-7!"}};
    for (const Case& c : cases) {
        CScopedLogCapture log;
        CEnemyCannon* cannon = CEnemyCannonKeeper::Instance()->GetCannon(c.index);
        journal.clear();
        cannon->Shoot(1, 2, 0, -1);
        cannon->Update();
        EXPECT_TRUE(journal.empty()) << c.index;
        EXPECT_FALSE(cannon->HasGuns()) << c.index;
        EXPECT_TRUE(*c.logged == '\0' ? log.CountAt(LOG_ERROR) == 0 : log.Contains(c.logged)) << c.index;
    }
    // Without a registered maker a cannon has no guns at all.
    SetEnemyGunsMaker(nullptr);
    CScopedLogCapture log;
    CEnemyCannon bare;
    bare.Init(0);
    EXPECT_FALSE(bare.HasGuns());
    bare.Shoot(0, 0, 0, -1);
    bare.Release();
}

} // namespace
