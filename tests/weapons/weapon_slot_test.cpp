// The player's weapon slots: the battery, the primary gun's power-up levels
// and super shots, the secondary gun's ammunition and strategies, and the
// extra cannon's sprites, on descriptions written for each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "weapons/extra_cannon.h"
#include "weapons/player_links.h"
#include "weapons/primary_cannon.h"
#include "weapons/secondary_cannon.h"
#include "weapons/ship_gun.h"
#include "weapons/ship_gun_factories.h"
#include "weapons/unit_fakes.h"
#include "weapons/weapon_fakes.h"

namespace {

// A plasma shot; `n` of them side by side.
std::string Shots(int n, int frequency = 0)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        // Each shot's dis_x steps by 10, so Shots(3, 6) gives offsets 0, 10 and 20, all with
        // frequency 6 and cannon_id 0.
        text += "<Shot cannon_id=\"0\" shell_id=\"0\" speed_y=\"-6\" dis_x=\"" + std::to_string(i * 10) +
                "\" frequency=\"" + std::to_string(frequency) + "\"/>";
    }
    return text;
}

// The two GetAmmo attributes of the secondary slot; each is written into the description as 0 or
// 1.
struct Strategies {
    bool reset_other = false;
    bool switch_to_type = false;
};

// With with_types false the primary, secondary and extra lists stay empty, but the SecondaryWeapon
// element and its Strategies are still written.
std::string WeaponUser(Strategies s = {}, bool with_types = true)
{
    std::string primary;
    std::string secondary;
    std::string extra;
    if (with_types) {
        // Type 0 has levels at energy_needed 0, 100 and 200 with 1, 2 and 3 shots at frequency 6,
        // plus a four-shot super shot. Type 1 has levels at 0 and 80, and type 2 has a single
        // level. The power and gun counts in the tests follow from these numbers.
        primary = "<PrimaryWeapon max_energy=\"300\">"
                  "<PowerUp consumption=\"4\" energy_needed=\"0\">" + Shots(1, 6) + "</PowerUp>"
                  "<PowerUp consumption=\"6.9\" energy_needed=\"100\">" + Shots(2, 6) + "</PowerUp>"
                  "<PowerUp consumption=\"8\" energy_needed=\"200\">" + Shots(3, 6) + "</PowerUp>"
                  "<SuperShot consumption=\"99\">" + Shots(4, 50) + "</SuperShot></PrimaryWeapon>"
                  "<PrimaryWeapon max_energy=\"200\">"
                  "<PowerUp energy_needed=\"0\">" + Shots(1) + "</PowerUp>"
                  "<PowerUp energy_needed=\"80\">" + Shots(2) + "</PowerUp></PrimaryWeapon>"
                  "<PrimaryWeapon max_energy=\"50\"><PowerUp>" + Shots(1) + "</PowerUp></PrimaryWeapon>";
        // Secondary types 0, 1 and 2 fire 1, 3 and 2 shots. There is one super shot, so only
        // super-shot index 0 is valid.
        secondary = "<Weapon>" + Shots(1) + "</Weapon><Weapon>" + Shots(3) + "</Weapon><Weapon>" + Shots(2) +
                    "</Weapon><SuperShot>" + Shots(2, 40) + "</SuperShot>";
        // Extra type 0 has two shots and two sprites (33x20 at 0,0 and 10x11 at -30,6). Type 1 has
        // one shot and one 8x8 sprite at dis_x 12.
        extra = "<ExtraWeapon><Shots>" + Shots(2) + "</Shots><GraphElts>"
                "<Elt dis_x=\"0\" dis_y=\"0\"><graphics texture=\"Textures\\Common\\square.tga\" width=\"33\" height=\"20\"/></Elt>"
                "<Elt dis_x=\"-30\" dis_y=\"6\"><graphics texture=\"Textures\\Common\\square.tga\" width=\"10\" height=\"11\"/></Elt>"
                "</GraphElts></ExtraWeapon>"
                "<ExtraWeapon><Shots>" + Shots(1) + "</Shots><GraphElts>"
                "<Elt dis_x=\"12\"><graphics texture=\"Textures\\Common\\square.tga\" width=\"8\" height=\"8\"/></Elt>"
                "</GraphElts></ExtraWeapon>";
    }
    return "<WeaponUser>" + primary + "<SecondaryWeapon>" + secondary +
           "<Strategies><GetAmmo reset_other=\"" + std::to_string(int(s.reset_other)) + "\" switch_to_type=\"" +
           std::to_string(int(s.switch_to_type)) + "\"/></Strategies></SecondaryWeapon>" + extra + "</WeaponUser>";
}

// One object serves as both player links: AddShots counts into `shots`, the centre is fixed at
// 400,500, and `demo` is switched per case.
struct FakeShip : IPlayerShip, IPlayerGame {
    float GetCenterX() const override { return 400; }
    float GetCenterY() const override { return 500; }
    IShooter* GetShooter() override { return nullptr; }
    void AddShots(int count) override { shots += count; }
    bool IsDemo() const override { return demo; }
    int shots = 0;
    bool demo = false;
};

class WeaponSlotTest : public WeaponRig {
protected:
    // Each test writes its own batteries and weapons into a temporary folder, while the working
    // directory is the shipped data folder.
    WeaponSlotTest() : _working(test_support::ShippedData(""))
    {
        // The same fake is both the ship link and the game link, so shots the slot reports land in
        // ship.shots.
        SetPlayerLinks({&ship, &ship});
        // Battery 0 holds 100 and recharges 2 per update; battery 1 holds 50 and recharges 1.
        Write("battery.xml", "<Batteries><Battery capasity=\"100\" recharge_speed=\"2\"/>"
                             "<Battery capasity=\"50\" recharge_speed=\"1\"/></Batteries>");
        Write("no_battery.xml", "<Batteries/>");
        files.battery = Path("battery.xml");
        files.shell_base = test_support::Fixture("weapons/shell_base.xml").string();
        UseWeapons(WeaponUser());
    }
    // The links are cleared so that nothing outlives this fixture's ship.
    ~WeaponSlotTest() override { SetPlayerLinks({}); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(Path(name)) << text; }
    std::string Path(const std::string& name) const { return (_dir.Path() / name).string(); }
    // Each call overwrites the same file, so a cannon reads whichever text was written last before
    // its Init.
    void UseWeapons(const std::string& text)
    {
        Write("weapon_user.xml", text);
        files.weapon_user = Path("weapon_user.xml");
    }
    // Kind 0 is the kind every shot here names through cannon_id 0; a slot without that kind
    // counts 0 guns.
    static size_t Guns(const CWeaponSlot& slot)
    {
        const CBaseShipCannon* plasma = slot.GetKeeper()->GetKind(0);
        return plasma == nullptr ? 0 : plasma->GetGunCount();
    }
    // Bullets of the slot's plasma guns, active and retired.
    static int Bullets(const CWeaponSlot& slot)
    {
        CBaseShipCannon* plasma = slot.GetKeeper()->GetKind(0);
        int count = 0;
        for (size_t g = 0; plasma != nullptr && g < plasma->GetGunCount(); ++g) {
            count += plasma->GetGun(g)->GetBulletCount();
        }
        return count;
    }

    FakeShip ship;
    WeaponFiles files;

private:
    // _dir is declared before _working, so the working directory is restored before the temporary
    // folder goes.
    test_support::TempDir _dir;
    test_support::ScopedWorkingDir _working;
};

TEST_F(WeaponSlotTest, TheBatteryPaysForEachFiringAndRecharges)
{
    CPrimaryCannon pg;
    // Type 0, level 0 costs 4 per shot, and battery 0 holds 100.
    pg.Init(0, 0, files);
    EXPECT_EQ(pg.GetBatteryCapacity(), 100);
    clock.tick += 6;  // the level's guns fire one interval after they were made
    pg.Recharge(4);
    // Firing needs more energy than the consumption: 4 is not enough, but 5 pays 4 and leaves 1.
    EXPECT_FALSE(pg.Fire());  // energy equal to the consumption
    pg.Recharge(1);
    EXPECT_TRUE(pg.Fire());
    EXPECT_EQ(pg.GetEnergy(), 1);
    EXPECT_EQ(ship.shots, 1);

    // An update adds battery 0's recharge_speed of 2, so 1 becomes 3. While the clock is paused
    // nothing is added.
    pg.Update();
    EXPECT_EQ(pg.GetEnergy(), 3);
    clock.paused = true;
    pg.Update();
    EXPECT_EQ(pg.GetEnergy(), 3);
    clock.paused = false;
    // Recharging clamps to the capacity, so 500 gives 100, and a full battery gains nothing on
    // update.
    pg.Recharge(500);
    EXPECT_EQ(pg.GetEnergy(), 100);
    pg.Update();
    EXPECT_EQ(pg.GetEnergy(), 100);

    // A smaller battery keeps the charge above its capacity until it is spent.
    pg.SetBattery(1);
    EXPECT_EQ(pg.GetBatteryCapacity(), 50);
    pg.Update();
    EXPECT_EQ(pg.GetEnergy(), 100);
    // Six more ticks pass the gun's interval again, and the shot takes 4 of the 100 held.
    clock.tick += 6;
    EXPECT_TRUE(pg.Fire());
    EXPECT_EQ(pg.GetEnergy(), 96);

    // Batteries exist only at indices 0 and 1, so each of these indices leaves battery 1 in place.
    for (int index : {2, 99, -1}) {
        pg.SetBattery(index);
        EXPECT_EQ(pg.GetBatteryIndex(), 1) << index;
    }

    CScopedLogCapture log;
    // An empty battery list logs an error and leaves index 0 with capacity 0, so no charge lets
    // the cannon fire.
    files.battery = Path("no_battery.xml");
    CPrimaryCannon empty;
    empty.Init(0, 0, files);
    EXPECT_TRUE(log.Contains("Error: no battery in"));
    EXPECT_EQ(empty.GetBatteryIndex(), 0);
    EXPECT_EQ(empty.GetBatteryCapacity(), 0);
    empty.Recharge(50);
    EXPECT_FALSE(empty.Fire());
}

TEST_F(WeaponSlotTest, PowerUpsMoveThroughTheLevels)
{
    // Each step acts on one cannon in turn. It then checks the {type, level} reached, the power of
    // that type and the guns built, which equal the level's shot count.
    struct Step {
        const char* what;
        std::function<void(CPrimaryCannon&)> act;
        PrimaryCannonType after;
        int power;
        size_t guns;
    };
    // Trace for type 0: 250 reaches level 2 (200 or more). Losing 60 leaves 190, which is level 1.
    // A bonus of 500 caps at 300 but climbs only one level; from level 0, 900 likewise stops at
    // level 1. Choosing another type or restoring a level sets the power to that level's
    // energy_needed, for example 80 for type 1. A respawn drops to level 0 but keeps the 200.
    const Step steps[] = {
        {"start", [](CPrimaryCannon&) {}, {0, 0}, 0, 1},
        {"to the third level at once", [](CPrimaryCannon& pg) { pg.AddPower(0, 250); }, {0, 2}, 250, 3},
        {"lose some", [](CPrimaryCannon& pg) { pg.LosePower(60); }, {0, 1}, 190, 2},
        {"past max_energy climbs one level", [](CPrimaryCannon& pg) { pg.AddPower(0, 500); }, {0, 2}, 300, 3},
        {"lose more than there is", [](CPrimaryCannon& pg) { pg.LosePower(1000); }, {0, 0}, 0, 1},
        {"past max_energy from level 0", [](CPrimaryCannon& pg) { pg.AddPower(0, 900); }, {0, 1}, 300, 2},
        {"another type", [](CPrimaryCannon& pg) { pg.AddPower(1, 5); }, {1, 1}, 80, 2},
        {"a type with one level", [](CPrimaryCannon& pg) { pg.AddPower(2, 5); }, {2, 0}, 0, 1},
        {"negative restore ignored", [](CPrimaryCannon& pg) { pg.SetPowerUp(-1, 2); }, {2, 0}, 0, 1},
        {"negative level ignored", [](CPrimaryCannon& pg) { pg.SetPowerUp(1, -1); }, {2, 0}, 0, 1},
        {"restore", [](CPrimaryCannon& pg) { pg.SetPowerUp(0, 2); }, {0, 2}, 200, 3},
        {"respawn keeps the power", [](CPrimaryCannon& pg) { pg.ResetPowerUp(); }, {0, 0}, 200, 1},
        {"unknown bonus type ignored", [](CPrimaryCannon& pg) { pg.AddPower(-3, 50); }, {0, 0}, 200, 1},
    };
    CPrimaryCannon pg;
    pg.Init(0, 0, files);
    for (const Step& step : steps) {
        step.act(pg);
        EXPECT_EQ(pg.GetPrimaryCannonType(), step.after) << step.what;
        EXPECT_EQ(pg.GetPower(pg.GetPrimaryCannonType().type), step.power) << step.what;
        EXPECT_EQ(Guns(pg), step.guns) << step.what;
    }
    // Type 1's power reads 0 once the cannon has moved on to other types.
    EXPECT_EQ(pg.GetPower(1), 0);
    // The maximum reported for type 0 is one below its max_energy of 300.
    EXPECT_EQ(pg.GetMaxPower(0), 299);
    EXPECT_EQ(pg.GetMinPower(0), 0);
}

TEST_F(WeaponSlotTest, APowerUpBeyondTheTopFiresTheSuperShot)
{
    CPrimaryCannon pg;
    pg.Init(0, 0, files);
    // The battery holds 50 before the super shots, so any payment from it would show.
    pg.Recharge(50);
    // Type 0 at its top level with power 200, so a bonus of 100 reaches max_energy 300.
    pg.SetPowerUp(0, 2);
    CBaseShipCannon* plasma = pg.GetKeeper()->GetKind(0);
    EXPECT_EQ(plasma->GetDyingGunCount(), 0u);
    // Reaching max_energy on the top level, and every bonus after that,
    // fires the super shot once; the level and the power stay.
    for (size_t shot = 1; shot <= 2; ++shot) {
        pg.AddPower(0, 100);
        EXPECT_EQ(pg.GetPrimaryCannonType(), (PrimaryCannonType{0, 2}));
        EXPECT_EQ(pg.GetPower(0), 300);
        EXPECT_EQ(pg.GetEnergy(), 50);  // not paid from the battery
        // The level's guns are back; the super shot's four bullets fly on in
        // retired guns.
        EXPECT_EQ(plasma->GetGunCount(), 3u);
        // Each super shot leaves its four bullets in retired guns: 4 after the first bonus and 8
        // after the second.
        EXPECT_EQ(plasma->GetDyingGunCount(), 4 * shot);
    }

    // Asking for a level past the top does the same.
    pg.CreatePowerUp(1, 7);
    // Type 1's levels run from 0 to 1, so level 7 ends at level 1.
    EXPECT_EQ(pg.GetPrimaryCannonType(), (PrimaryCannonType{1, 1}));
}

TEST_F(WeaponSlotTest, PrimaryTypesOutOfRangeAreRefused)
{
    CScopedLogCapture log;
    CPrimaryCannon pg;
    pg.Init(0, 0, files);
    // Types run from 0 to 2. Both 3 and -1 fall back to the last type, 2, at level 0, log a
    // warning, and report a maximum power of 0.
    for (int type : {3, -1}) {
        pg.CreatePowerUp(type, 0);
        EXPECT_EQ(pg.GetPrimaryCannonType(), (PrimaryCannonType{2, 0})) << type;
        EXPECT_TRUE(log.Contains("Warning: trying to create invalid powerup of type #" + std::to_string(type) +
                                 ". Resetting to last available..."));
        EXPECT_EQ(pg.GetMaxPower(type), 0);
        EXPECT_TRUE(log.Contains("Error: Invalid PG type " + std::to_string(type) + "! Max type - 3"));
    }
}

TEST_F(WeaponSlotTest, GunsMadeWhileRapidFireIsOnTakeHalfTheInterval)
{
    CPrimaryCannon pg;
    pg.Init(0, 0, files);
    // Rapid fire is on when level 1's two guns are built, so the new gun fires every 3 ticks
    // instead of 6. Turning it off restores 6 on that same gun.
    pg.SetRapidFire(true);
    pg.AddPower(0, 120);
    CBaseShipCannon* plasma = pg.GetKeeper()->GetKind(0);
    ASSERT_EQ(plasma->GetGunCount(), 2u);
    EXPECT_EQ(plasma->GetGun(1)->GetFrequency(), 3);
    pg.SetRapidFire(false);
    EXPECT_EQ(plasma->GetGun(1)->GetFrequency(), 6);
}

TEST_F(WeaponSlotTest, DescriptionsWithoutTypesGiveSlotsThatNeverFire)
{
    // Without types the slots still accept every call; each refusal is logged, not fired.
    UseWeapons(WeaponUser({}, false));
    CScopedLogCapture log;
    CPrimaryCannon pg;
    pg.Init(0, 0, files);
    pg.Recharge(100);
    EXPECT_FALSE(pg.Fire());
    pg.AddPower(0, 10);
    pg.LosePower(10);
    // At least one of the calls above logs this failed condition.
    EXPECT_TRUE(log.Contains("types_list.GetLength() != 0"));

    CSecondaryCannon sg;
    sg.Init(files);
    // With no secondary types the selected type is -1 and every ammunition count reads 0.
    EXPECT_EQ(sg.GetType(), -1);
    EXPECT_FALSE(sg.Fire(0, 0));
    EXPECT_EQ(sg.GetAmmo(0), 0);
    sg.SelectNextType();
    sg.SelectPrevType();
    sg.Reset();
    EXPECT_TRUE(log.Contains("Error: trying to create invalid secondary gun #0! Max type=-1"));

    CExtraCannon extra;
    extra.Init(0, files);
    EXPECT_FALSE(extra.IsActive());
    EXPECT_FALSE(extra.Fire());
}

TEST_F(WeaponSlotTest, SecondaryAmmunitionIsSpentPerShotAndRunsOutToAnotherType)
{
    CSecondaryCannon sg;
    // The first type is selected on Init, and adding ammunition to other types leaves that choice
    // alone.
    sg.Init(files);
    EXPECT_EQ(sg.GetType(), 0);
    sg.AddAmmo(1, 5);
    sg.AddAmmo(2, 4);
    sg.SelectType(1);
    // Type 1 fires three shots, one unit each, so 5 becomes 2.
    EXPECT_TRUE(sg.Fire(100, 100));  // three shots, three units
    EXPECT_EQ(sg.GetAmmo(1), 2);
    EXPECT_EQ(Bullets(sg), 3);
    // Advancing the clock keeps the gun interval out of the way: the following shot fails only
    // because of its ammunition.
    ++clock.tick;
    EXPECT_FALSE(sg.Fire(100, 100));  // two left: the first type with some is chosen
    EXPECT_EQ(sg.GetType(), 1);       // type 1 still has two
    // Once type 1 is emptied, the failing Fire moves the selection to type 2, the first type with
    // ammunition left, and the next Fire spends 2 of its 4.
    sg.SetAmmo(1, 0);
    EXPECT_FALSE(sg.Fire(100, 100));
    EXPECT_EQ(sg.GetType(), 2);
    EXPECT_TRUE(sg.Fire(100, 100));
    EXPECT_EQ(sg.GetAmmo(2), 2);

    // The super shot costs nothing and keeps the type.
    sg.FireSuperShot(0, 100, 100);
    EXPECT_EQ(sg.GetType(), 2);
    EXPECT_EQ(sg.GetAmmo(2), 2);
    EXPECT_EQ(Guns(sg), 2u);

    // Reset selects type 0 again and clears the ammunition.
    sg.Reset();
    EXPECT_EQ(sg.GetType(), 0);
    EXPECT_EQ(sg.GetAmmo(2), 0);
}

TEST_F(WeaponSlotTest, NextAndPreviousTypeSkipTypesWithoutAmmunition)
{
    CSecondaryCannon sg;
    sg.Init(files);
    // Only type 2 has ammunition, so stepping forward from 0 skips type 1. Further steps in either
    // direction stay on 2 until type 0 gets some.
    sg.AddAmmo(2, 1);
    sg.SelectNextType();
    EXPECT_EQ(sg.GetType(), 2);
    sg.SelectNextType();
    EXPECT_EQ(sg.GetType(), 2);
    sg.SelectPrevType();
    EXPECT_EQ(sg.GetType(), 2);  // types 0 and 1 have none
    sg.AddAmmo(0, 1);
    sg.SelectPrevType();
    EXPECT_EQ(sg.GetType(), 0);
    sg.SelectPrevType();
    EXPECT_EQ(sg.GetType(), 0);
    EXPECT_EQ(sg.GetFirstTypeWithAmmo(), 0);
}

TEST_F(WeaponSlotTest, PickingUpAmmunitionFollowsTheStrategies)
{
    // One pickup per case: type 0 holds 3, then 4 units of type 2 arrive, and the test checks the
    // type selected and type 0's remaining ammunition.
    struct Case {
        Strategies strategies;
        bool demo;
        int type_after;
        int other_ammo_after;
    };
    // switch_to_type selects type 2, and reset_other empties type 0. In a demo, type 2 is chosen
    // even with both strategies off, and type 0 keeps its 3.
    const Case cases[] = {
        {{false, false}, false, 0, 3},
        {{false, true}, false, 2, 3},
        {{true, false}, false, 0, 0},
        {{true, true}, false, 2, 0},
        {{false, false}, true, 2, 3},
    };
    // Each case writes its own description before a fresh cannon reads it.
    for (const Case& c : cases) {
        UseWeapons(WeaponUser(c.strategies));
        ship.demo = c.demo;
        CSecondaryCannon sg;
        sg.Init(files);
        sg.SetAmmo(0, 3);
        sg.AddAmmo(2, 4);
        EXPECT_EQ(sg.GetType(), c.type_after) << c.strategies.reset_other << c.strategies.switch_to_type << c.demo;
        EXPECT_EQ(sg.GetAmmo(0), c.other_ammo_after) << c.strategies.reset_other << c.strategies.switch_to_type;
        EXPECT_EQ(sg.GetAmmo(2), 4);
    }
}

TEST_F(WeaponSlotTest, SecondaryTypesOutOfRangeAreRefused)
{
    CScopedLogCapture log;
    CSecondaryCannon sg;
    sg.Init(files);
    // The maximum type is 2, so 3 and -1 are refused by every call: the type stays 0, the
    // ammunition reads 0, and each refusal is logged.
    for (int type : {3, -1}) {
        const std::string n = std::to_string(type);
        sg.SetType(type);
        sg.SelectType(type);
        sg.AddAmmo(type, 5);
        sg.SetAmmo(type, 5);
        EXPECT_EQ(sg.GetAmmo(type), 0);
        // Only super-shot index 0 is described, so 1 and -1 are both refused.
        sg.FireSuperShot(type == 3 ? 1 : -1, 0, 0);
        EXPECT_EQ(sg.GetType(), 0);
        EXPECT_TRUE(log.Contains("Error: trying to create invalid secondary gun #" + n + "! Max type=2")) << n;
        EXPECT_TRUE(log.Contains("Error: trying to increase ammo of invalid SG type=" + n + "! Timer=")) << n;
        EXPECT_TRUE(log.Contains("Error: trying to set ammo of invalid SG type=" + n + "! Max SG type=2. Timer="))
            << n;
        EXPECT_TRUE(log.Contains("Error: trying to Get ammo of invalid SG type=" + n + "! Timer=")) << n;
    }
    EXPECT_TRUE(log.Contains("Error: Invalid SG SuperShot index: 1!"));
    EXPECT_TRUE(log.Contains("Error: Invalid SG SuperShot index: -1!"));
}

TEST_F(WeaponSlotTest, TheExtraCannonCentresItsSpritesAndFiresOnlyWhenFitted)
{
    CExtraCannon extra;
    // With no extra cannon fitted, the slot is inactive and refuses to fire.
    extra.Init(kNoExtraCannon, files);
    EXPECT_FALSE(extra.IsActive());
    EXPECT_FALSE(extra.Fire());

    extra.SetType(0);
    ASSERT_EQ(extra.GetSprites().size(), 2u);
    // Each sprite's top left is the position plus its Elt offset minus half its size, halved as
    // integers: 11 / 2 gives 5.
    extra.SetPosition(100, 200);
    EXPECT_EQ(extra.GetSprites()[0]->GetX(), 84);  // 100 - 33 / 2
    EXPECT_EQ(extra.GetSprites()[0]->GetY(), 190);
    EXPECT_EQ(extra.GetSprites()[1]->GetX(), 65);  // 100 - 30 - 5
    EXPECT_EQ(extra.GetSprites()[1]->GetY(), 201); // 200 + 6 - 5
    EXPECT_TRUE(extra.Fire());
    // Type 0 describes two shots, so one Fire leaves two bullets.
    EXPECT_EQ(Bullets(extra), 2);
    EXPECT_EQ(DrawnBy([&] { extra.Update(); }).size(), 4u);  // each gun's bullets, then each sprite

    // Switched off, the sprites stay but nothing is drawn or fired.
    extra.SetType(kNoExtraCannon);
    EXPECT_EQ(extra.GetSprites().size(), 2u);
    EXPECT_TRUE(DrawnBy([&] { extra.Update(); }).empty());
    EXPECT_FALSE(extra.Fire());

    CScopedLogCapture log;
    // 5 and -1 both fall back to the last type, 1, whose single sprite replaces the two.
    for (int type : {5, -1}) {
        extra.SetType(type);
        EXPECT_EQ(extra.GetType(), 1) << type;
        EXPECT_EQ(extra.GetSprites().size(), 1u);
        EXPECT_TRUE(log.Contains("Warning: trying to create invalid extra cannon of type #" + std::to_string(type) +
                                 ". Resetting to last available..."));
    }
    // Dropping the extra cannon deactivates it and removes its bullets.
    extra.Drop();
    EXPECT_FALSE(extra.IsActive());
    EXPECT_EQ(Bullets(extra), 0);
}

} // namespace

namespace {

// The shipped descriptions with every kind's real guns; a shell whose
// texture is missing complains in the log.
class ShippedWeaponsTest : public WeaponRig {
protected:
    ShippedWeaponsTest() : _working(test_support::ShippedData(""))
    {
        // The shipped gun factories are registered for this fixture; the destructor registers
        // empty ones again so that later tests start without them.
        RegisterShipGuns();
        // Held beams and bolts follow the ship they were fired from.
        SetPlayerLinks({&_ship, nullptr});
    }
    ~ShippedWeaponsTest() override
    {
        // The links and factories are cleared so that nothing points at this fixture's ship after
        // it is gone.
        SetPlayerLinks({});
        RegisterMissileGun({});
        RegisterLaserGun({});
        RegisterGrenadeGun({});
        RegisterLightningGun({});
    }

    // Descriptions write paths with backslashes; they are turned into slashes before being
    // resolved under the shipped data folder.
    static std::filesystem::path TexturePath(std::string name)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        return test_support::ShippedData(name);
    }
    // What a level looks like on screen: its shells and how many of each.
    static std::map<std::pair<int, int>, int> Look(const std::vector<PGShotDesc>& shots)
    {
        std::map<std::pair<int, int>, int> look;
        for (const PGShotDesc& shot : shots) {
            ++look[{shot.cannon_id, shot.shell_index}];
        }
        return look;
    }

private:
    test_support::ScopedWorkingDir _working;
    FakeHeroShip _ship;
};

TEST_F(ShippedWeaponsTest, EveryShippedWeaponLoadsAndFiresWithoutAComplaint)
{
    CScopedLogCapture log;
    CPrimaryCannon pg;
    // Without explicit files the cannon reads the shipped descriptions.
    pg.Init(0, 0);
    EXPECT_GE(pg.GetTypeCount(), 4);  // the power-up bonuses name types 0 to 3
    pg.Recharge(pg.GetBatteryCapacity());
    for (int type = 0; type < pg.GetTypeCount(); ++type) {
        const auto* desc = pg.GetTypeDesc(type);
        ASSERT_GE(desc->levels.size(), 2u) << type;
        for (size_t level = 0; level < desc->levels.size(); ++level) {
            pg.SetPowerUp(type, int(level));
            // 100 ticks pass any gun's interval, and the battery is refilled so every level can
            // pay for a shot.
            clock.tick += 100;
            pg.Recharge(pg.GetBatteryCapacity());
            EXPECT_TRUE(pg.Fire()) << type << "/" << level;
            pg.Update();
            if (level > 0) {
                // Every level shows more, or other, bullets than the one below.
                EXPECT_NE(Look(desc->levels[level].shots), Look(desc->levels[level - 1].shots)) << type << "/" << level;
                EXPECT_GT(desc->levels[level].energy_needed, desc->levels[level - 1].energy_needed);
            }
        }
        EXPECT_FALSE(desc->super_shot.shots.empty()) << type;
        // The loop leaves the type at its top level, so each large bonus fires the type's super
        // shot.
        pg.AddPower(type, 10000);
        pg.AddPower(type, 10000);
    }
    // The shipped battery list must hold at least four batteries: each index 0 to 3 is accepted.
    for (int battery = 0; battery < 4; ++battery) {
        pg.SetBattery(battery);
        EXPECT_EQ(pg.GetBatteryIndex(), battery);
    }

    CSecondaryCannon sg;
    sg.Init();
    EXPECT_EQ(sg.GetTypeCount(), 13);  // ammunition bonuses name types 0 to 12
    for (int type = 0; type < sg.GetTypeCount(); ++type) {
        sg.AddAmmo(type, 10);
        sg.SelectType(type);
        clock.tick += 100;
        EXPECT_TRUE(sg.Fire(400, 500)) << type;
        // Every secondary type's icon texture has to exist on disk.
        EXPECT_TRUE(std::filesystem::exists(TexturePath(sg.GetDesc().cannons_desc[size_t(type)].icon.texture)));
        sg.Update();
    }
    sg.FireSuperShot(0, 400, 500);
    sg.FireSuperShot(1, 400, 500);

    CExtraCannon extra;
    extra.Init(kNoExtraCannon);
    for (int type = 0; type < extra.GetTypeCount(); ++type) {
        extra.SetType(type);
        extra.SetPosition(400, 500);
        clock.tick += 100;
        EXPECT_TRUE(extra.Fire()) << type;
        extra.Update();
    }
    // Any log line at all, warning or error, fails the test.
    for (const auto& entry : log.Entries()) {
        ADD_FAILURE() << entry.text;
    }
    // Every sample a shot or shell plays is in the sample table.
    EXPECT_NE(std::find(sounds.journal.begin(), sounds.journal.end(), "load plasma"), sounds.journal.end());
    CXMLFile samples("Settings/Samples.xml");
    for (const std::string& line : sounds.journal) {
        // Journal lines of the form "load <alias>" are checked; the length test skips a bare "load
        // " with no alias.
        if (line.rfind("load ", 0) == 0 && line.size() > 5) {
            const std::string alias = line.substr(5);
            EXPECT_TRUE(samples.SelectNode("//Samples/Sample[@alias='" + alias + "']").IsValid()) << alias;
        }
    }
}

} // namespace
