// A demonstration recorded from scripted input through the real hero and
// input, saved, then replayed with nobody at the controls: the ship must
// fly the same path, tick by tick.
#include "game_rig.h"

#include <cmath>

#include "gameplay/game_hero_world.h"
#include "gameplay/input_fakes.h"

using namespace game_test;

namespace {

class DemoReplay : public GameRig {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};
    test_support::TempDir saves;
    std::shared_ptr<input_test::FakeDevices> devices = std::make_shared<input_test::FakeDevices>();
    CGameHero* ship = nullptr;
    CPlayerInput* player = nullptr;

    void SetUp() override
    {
        GameRig::SetUp();
        GameParts parts = MakeParts();
        ship = AddPlayerParts(*game, parts, {}, devices, 6.0f);
        player = static_cast<CPlayerInput*>(parts.input.get());
        player->SetSaveFolder(saves.Path().string() + "/");
        game->SetParts(std::move(parts));
        settings->values.show_hints = false;
        settings->values.controller = 0;
        ASSERT_TRUE(game->Init());
        level.demo_file = "Levels\\Demo_9\\Level_0.dat";
    }

    struct Sample {
        unsigned tick;
        float x, y;
        bool operator==(const Sample&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Sample& s)
    {
        return out << "tick " << s.tick << " (" << s.x << ", " << s.y << ")";
    }
};

TEST_F(DemoReplay, ReplayWithoutInputFliesTheRecordedPath)
{
    StartLevel(false, true);
    ASSERT_TRUE(game->IsRecordingDemo());
    std::vector<Sample> recorded;
    for (int frame = 0; frame < 240; ++frame) {
        // Wide swerves and a climb, each frame a new displacement.
        devices->mouse.x = 400 + int(std::lround(14.0 * std::sin(frame * 0.05)));
        devices->mouse.y = 300 + (frame < 120 ? -4 : 3);
        game->UpdateFrame();
        recorded.push_back({game->GetTimer(), ship->GetX(), ship->GetY()});
    }
    game->DestroyLevel();

    StartLevel(false, true);
    ASSERT_FALSE(game->IsRecordingDemo());
    std::vector<Sample> replayed;
    for (int frame = 0; frame < 240; ++frame) {
        game->UpdateFrame();
        replayed.push_back({game->GetTimer(), ship->GetX(), ship->GetY()});
    }
    EXPECT_EQ(replayed, recorded);
    // The path did go somewhere.
    EXPECT_NE(recorded[60].x, recorded[200].x);
}

} // namespace
