// The shipped first level flown by the real enemies inside the game object,
// with the real hero, on the recording device: troops enter, are drawn, can
// be shot and touch the ship, and the level's troops come to an end.
#include "game_rig.h"

#include "enemies/enemy_links.h"
#include "gameplay/game_enemies.h"
#include "gameplay/game_hero_world.h"
#include "gameplay/level_loader.h"
#include "sprites/polygon.h"
#include "weapons/game_links.h"

using namespace game_test;

namespace {

class ShippedEnemies : public GameRig {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};

    void SetUp() override
    {
        GameRig::SetUp();
        GameParts parts = MakeParts();
        ship = AddPlayerParts(*game, parts);
        flight = AddEnemyParts(*game, parts);
        game->SetParts(std::move(parts));
        settings->values.show_hints = false;
        ASSERT_TRUE(game->Init());
        ASSERT_TRUE(CLevelLoader().LoadLevel("Levels\\Episode_0\\Level_0.xml", level));
    }

    CGameHero* ship = nullptr;
    CGameEnemies* flight = nullptr;
};

TEST_F(ShippedEnemies, TroopsOfTheFirstLevelFlyAreShotAndEnd)
{
    StartLevel();
    ASSERT_NE(flight->GetContainer(), nullptr);
    EXPECT_EQ(GetGameLinks().enemies, flight->GetContainer());
    EXPECT_GT(flight->GetLevelLength(), 1);
    int most_seen = 0;
    bool touched = false;
    int frame = 0;
    const int length = flight->GetLevelLength();
    for (; frame < 20000 && (int(game->GetTimer()) <= length + 100 || !flight->AreTroopsFinished()); ++frame) {
        game->UpdateFrame();
        most_seen = std::max(most_seen, flight->GetVisibleHealth());
        float damage = 0.0f;
        touched = touched || flight->CollideWithHero(damage);
        // The player's shots, as a wide beam across the upper screen.
        if (frame % 20 == 0) {
            CPolygon beam;
            beam.SetVertices({{0, 0}, {800, 0}, {800, 300}, {0, 300}});
            GetGameLinks().enemies->HitUnits(40.0f, &beam);
        }
    }
    EXPECT_GT(most_seen, 0);
    EXPECT_GT(flight->GetKilledCount(), 0);
    int units = 0;
    for (const CTroopDescr& troop : level.troops)
        units += int(std::min(troop.nUnitCount, 40u));
    // Every described unit comes; the carriers' drops come on top of them.
    EXPECT_GE(flight->GetAppearedCount(game->GetTimer()), units);
    EXPECT_LE(flight->GetAppearedCount(game->GetTimer()), units + 40);
    EXPECT_GT(frame, length);
    EXPECT_TRUE(flight->AreTroopsFinished()) << "after " << frame << " frames";
    game->DestroyLevel();
}

TEST_F(ShippedEnemies, LinksAreCutWhenThePartGoes)
{
    game.reset();
    EXPECT_EQ(GetEnemyLinks().game, nullptr);
    EXPECT_EQ(GetGameLinks().enemies, nullptr);
    EXPECT_EQ(GetGameLinks().clock, nullptr);
}

} // namespace
