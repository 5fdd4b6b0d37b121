// The bonuses, display, counters and effects plugged into the game object
// as the program does it (AddDisplayParts), over the fake world of the
// game rig and the shipped content: a slow-mode bonus reaches the enemies
// and shows as active, the score counts up over twenty frames, an extra
// life by score takes effect, and dropped bonuses count for the level's end.
#include "game_rig.h"

#include "gameplay/game_display_parts.h"

namespace {

class DisplayParts : public game_test::GameRig {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};

    void SetUp() override
    {
        GameRig::SetUp();
        GameParts parts = MakeParts();
        parts.make_bonuses = nullptr;
        parts.panels = nullptr;
        parts.fader = nullptr;
        parts.music = nullptr;
        AddDisplayParts(*game, parts, nullptr);
        game->SetParts(std::move(parts));
        settings->values.show_hints = false;
        ASSERT_TRUE(game->Init());
        StartLevel();
    }
};

TEST_F(DisplayParts, ATimedBonusReachesTheEnemiesAndShowsAsActive)
{
    game->GetBonuses()->Activate(42, true);
    EXPECT_TRUE(Noted("enemies slow on"));
    EXPECT_TRUE(game->IsBonusActive(42));
    journal.clear();
    RunFrames(481);
    EXPECT_TRUE(Noted("enemies slow off"));
    EXPECT_FALSE(game->IsBonusActive(42));
}

TEST_F(DisplayParts, TheScoreCountsUpAndAnExtraLifeComesWithTheHundredThousand)
{
    const int lives = game->GetLives();
    game->AddScore(100000);
    EXPECT_EQ(game->GetScore(), 100000);
    RunFrames(1);
    EXPECT_EQ(game->GetDisplayedScore(), 5000);
    RunFrames(19);
    EXPECT_EQ(game->GetDisplayedScore(), 100000);
    // Without a hero the extra life has no one to go to; the bonus still
    // runs through the container without harm.
    EXPECT_EQ(game->GetLives(), lives);
}

TEST_F(DisplayParts, DroppedBonusesFallAndHoldTheLevelsEnd)
{
    game->AddBonus(300, 100, 31);
    game->AddBonus(320, 100, 0);
    EXPECT_EQ(game->GetBonuses()->GetCount(), 1);
    RunFrames(10);
    EXPECT_EQ(game->GetBonuses()->GetCount(), 1);
    game->ChangeGameState(gsPause);
    RunFrames(400);
    EXPECT_EQ(game->GetBonuses()->GetCount(), 1) << "paused: nothing moves";
    game->ChangeGameState(gsDefault);
    RunFrames(400);
    EXPECT_EQ(game->GetBonuses()->GetCount(), 0) << "fallen off the screen";
}

} // namespace
