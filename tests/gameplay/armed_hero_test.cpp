// The hero armed with the real weapon slots in the real game object: every
// kind of secondary weapon fires from the ship with the right mouse button,
// spends its ammunition and counts its shots, with nothing to complain of.
#include "game_rig.h"

#include "support/log_capture.h"
#include "gameplay/game_weapon_parts.h"
#include "gameplay/input_fakes.h"
#include "sprites/sprite_device.h"
#include "weapons/game_links.h"

using namespace game_test;

namespace {

class ArmedHero : public GameRig {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};
    std::shared_ptr<input_test::FakeDevices> devices = std::make_shared<input_test::FakeDevices>();
    std::unique_ptr<CWeaponLinks> links;
    CGameHero* ship = nullptr;
    SpriteDeviceSource previous;

    void SetUp() override
    {
        GameRig::SetUp();
        // The weapons' sprites draw on the engine's recording device.
        previous = SetSpriteDeviceSource([this] { return &Device(); });
        GameParts parts = MakeParts();
        links = AddArmedPlayerParts(*game, parts, devices);
        ship = static_cast<CGameHero*>(parts.hero.get());
        game->SetParts(std::move(parts));
        settings->values.show_hints = false;
        settings->values.controller = 0;
        ASSERT_TRUE(game->Init());
    }
    void TearDown() override
    {
        // The level's explosion manager goes with the level, before the device.
        game->DestroyLevel();
        game.reset();
        links.reset();
        SetSpriteDeviceSource(previous);
        GameRig::TearDown();
    }
};

TEST_F(ArmedHero, EverySecondaryKindFiresFromTheShipAndSpendsItsAmmunition)
{
    StartLevel();
    ASSERT_NE(GetGameLinks().clock, nullptr);
    CScopedLogCapture log;
    // Rockets, spore grenades, lightning, the laser.
    for (int type : {0, 3, 6, 10}) {
        ship->SetSecondaryAmmo(type, 30);
        ship->SelectSecondary(type);
        ASSERT_EQ(ship->GetSelectedSecondary(), type);
        const int shots = game->GetCounter(GameStateDesc::BULLETS_SHOT);
        devices->mouse.down.insert(1);
        for (int frame = 0; frame < 90; ++frame) {
            game->UpdateFrame();
        }
        devices->mouse.down.clear();
        EXPECT_LT(ship->GetSecondaryAmmo(type), 30) << type;
        EXPECT_GT(game->GetCounter(GameStateDesc::BULLETS_SHOT), shots) << type;
        EXPECT_EQ(GetGameLinks().clock->GetTimer(), game->GetTimer());
    }
    for (const auto& entry : log.Entries()) {
        if (entry.level >= LOG_ERROR) {
            ADD_FAILURE() << entry.text;
        }
    }
}

} // namespace
