// Enemy cannons over the ship cannon kinds, with the shipped weapons and
// shells: every weapon's shells fly from the firing point and hit the hero,
// never the enemies; cleared bullets and released cannons hit nothing.
#include "enemies/enemy_ship_guns.h"

#include <gtest/gtest.h>

#include "enemies/enemy_cannon_keeper.h"
#include "engine/xml_file.h"
#include "support/test_support.h"
#include "weapons/weapon_fakes.h"

namespace {

class EnemyShipGuns : public WeaponRig {
protected:
    EnemyShipGuns()
    {
        InstallEnemyShipGuns();
        // The hero sits 100 pixels below the firing point; the enemies' box
        // covers the same place, and enemy shells must leave it alone.
        hero.PlaceBox(280, 380, 320, 420);
        enemies.PlaceBox(280, 380, 320, 420);
        SetEnemyAimTarget([] { return CVector(300, 400); });
    }
    ~EnemyShipGuns() override
    {
        CEnemyCannonKeeper::Release();
        SetEnemyGunsMaker(nullptr);
        SetEnemyAimTarget(nullptr);
    }

    static int WeaponCount()
    {
        const CXMLFile file("Settings\\WeaponEnemy.xml");
        return file.SelectNodes("//WeaponEnemy/Weapon").GetCount();
    }
    // Fires the weapon once from (300, 300), facing down, and lets its
    // bullets fly for `frames` frames.
    CEnemyCannon* FireAndFly(int weapon, int frames)
    {
        CEnemyCannon* cannon = CEnemyCannonKeeper::Instance()->GetCannon(weapon);
        cannon->Shoot(300, 300, 0, -1);
        Fly(frames);
        return cannon;
    }
    void Fly(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            CEnemyCannonKeeper::Instance()->Update();
            ++clock.tick;
        }
    }

    test_support::ScopedWorkingDir content{test_support::ShippedData("")};
};

TEST_F(EnemyShipGuns, EveryShippedWeaponsShellsReachTheHeroAndSpareTheEnemies)
{
    const int weapons = WeaponCount();
    ASSERT_GT(weapons, 0);
    for (int weapon = 0; weapon < weapons; ++weapon) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        hero.damages.clear();
        const CEnemyCannon* cannon = FireAndFly(weapon, 120);
        EXPECT_TRUE(cannon->HasGuns());
        EXPECT_FALSE(hero.damages.empty());
        for (float damage : hero.damages)
            EXPECT_GT(damage, 0.0f);
    }
    EXPECT_TRUE(enemies.damages.empty());
}

TEST_F(EnemyShipGuns, ClearedBulletsAndReleasedCannonsHitNothing)
{
    CEnemyCannon* cannon = FireAndFly(0, 2);
    cannon->ClearBullets();
    Fly(120);
    EXPECT_TRUE(hero.damages.empty());

    cannon->Shoot(300, 300, 0, -1);
    CEnemyCannonKeeper::Instance()->Clear();
    Fly(120);
    EXPECT_TRUE(hero.damages.empty());
}

} // namespace
