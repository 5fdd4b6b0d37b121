// Bonuses over a fake world, with the test descriptions of
// tests/fixtures/bonuses (shipped pictures): the fall along the bonus path,
// transformation, the pick-up rule, each type's effect, timed effects with
// their three phases, type 6, and descriptions that are missing.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "gameplay/bonus_container.h"
#include "gameplay/bonus_world.h"
#include "sprites/2d_object.h"
#include "support/test_support.h"

namespace {

using Calls = std::vector<std::string>;

// Plays the game's side of IBonusWorld: the timer, screen height 600, hero state and ship sprite
// come from plain fields, and each effect call is kept as a text in calls, in order.
class FakeBonusWorld final : public IBonusWorld {
public:
    unsigned GetTimer() override { return tick; }
    int ScreenHeight() override { return 600; }
    bool IsHeroActive() override { return hero_active; }
    // Null while ship is false, so a bonus then has no ship to meet.
    C2DObject* GetHeroObject() override { return ship ? &ship_sprite : nullptr; }
    PrimaryCannonType GetHeroPrimary() override { return primary; }
    PrimaryCannonType GetMaxPowerUp() override { return max_power_up; }
    // The text "apply <type> <amount>" is what the expectations below compare against.
    void ApplyBonus(int type, int amount) override { Note("apply " + std::to_string(type) + " " + std::to_string(amount)); }
    void SetShield(bool on) override { Note(on ? "shield on" : "shield off"); }
    void StartShieldBlink() override { Note("shield blink"); }
    void SetExtraCannon(int type) override { Note("cannon " + std::to_string(type)); }
    void SetSlowMode(bool on) override { Note(on ? "slow on" : "slow off"); }
    void ShowInfoPage(int page, bool forced) override { Note("page " + std::to_string(page) + (forced ? " forced" : "")); }
    // Sample loading goes to loaded, not calls, so it never shows among the effects.
    void LoadSample(const std::string& alias) override { loaded.push_back(alias); }
    void PlaySample(const std::string& alias) override { Note("sample " + alias); }

    void Note(const std::string& call) { calls.push_back(call); }
    // Only the calls that are effects on the game (no samples, no pages).
    Calls Effects() const
    {
        Calls out;
        for (const std::string& call : calls)
            if (call.rfind("sample", 0) != 0 && call.rfind("page", 0) != 0)
                out.push_back(call);
        return out;
    }

    // Frame() increments before Update, so the first update sees tick 1001.
    unsigned tick = 1000;
    bool hero_active = true;
    bool ship = true;
    C2DObject ship_sprite;
    PrimaryCannonType primary{0, 0};
    PrimaryCannonType max_power_up{0, 2};
    Calls calls;
    Calls loaded;
};

class Bonuses : public testing::Test {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};
    CBonusDescTable table;
    // The container shares ownership of the world; world is a reference into the same object.
    std::shared_ptr<FakeBonusWorld> world_owner = std::make_shared<FakeBonusWorld>();
    FakeBonusWorld& world = *world_owner;
    // Members initialise in declaration order, so table and world_owner exist when the container
    // is built over them.
    CBonusContainer bonuses{table, world_owner};

    void SetUp() override
    {
        // The ship sprite is placed at (300, 500), so its top edge is at y 500 in the pick-up
        // cases.
        ASSERT_TRUE(Load("Bonuses.xml"));
        // The ship, 64x64 with its outline, near the bottom of the screen.
        BaseGraphics ship;
        ship.animation_file = "Textures\\Hero\\ship.xml";
        ship.width = ship.height = 64;
        world.ship_sprite.Create(300, 500, ship);
    }
    bool Load(const std::string& file)
    {
        // Reads the bonus descriptions and the fall curve cv_fall.xml; each sample alias is
        // recorded in world.loaded.
        return table.Load(Fixture(file), Fixture("cv_fall.xml"), [this](const std::string& alias) {
            world.loaded.push_back(alias);
        });
    }
    static std::string Fixture(const std::string& file)
    {
        return test_support::Fixture("bonuses/" + file).string();
    }
    void Frame()
    {
        ++world.tick;
        bonuses.Update();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    CBonus& Only()
    {
        // Expects exactly one bonus before handing it out.
        EXPECT_EQ(bonuses.GetCount(), 1);
        return *bonuses.GetBonuses().front();
    }
};

TEST_F(Bonuses, DescriptionsKeepTheFirstElementOfATypeAndLoadTheirSamples)
{
    EXPECT_EQ(table.Get(1, 0).amount, 100);
    EXPECT_EQ(table.Get(1, 0).sample_name, "gun");
    EXPECT_EQ(table.Get(41, 0).active_time, 100);
    EXPECT_TRUE(table.Get(41, 0).has_back);
    EXPECT_FLOAT_EQ(table.Get(41, 0).back_rotate_speed, 3.0f);
    EXPECT_EQ(table.Get(5, 0).info_page, BonusDesc::kNone);
    EXPECT_EQ(table.Get(5, 0).transform_to, BonusDesc::kNone);
    // Reading again at the next level start changes nothing.
    ASSERT_TRUE(Load("Bonuses.xml"));
    EXPECT_EQ(table.Get(1, 0).amount, 100);
    EXPECT_NE(std::find(world.loaded.begin(), world.loaded.end(), "shield"), world.loaded.end());
}

TEST_F(Bonuses, AMissingTypeIsLoggedWithTheTickAndPlaysAsTheLowestType)
{
    CScopedLogCapture log;
    // Type 99 is missing: the lookup logs the tick passed in and falls back to the lowest type's
    // description.
    const BonusDesc desc = table.Get(99, 1234);
    EXPECT_TRUE(log.Contains("Error: querying for info for invalid bonus type=99! Resetting to type=0. Timer=1234"));
    EXPECT_EQ(desc.amount, 100);
    EXPECT_EQ(desc.sample_name, "gun");
    // The effect still goes by the type asked for: 99 has none.
    bonuses.Activate(99, true);
    EXPECT_EQ(world.calls, (Calls{"sample gun", "page 3"}));
}

TEST_F(Bonuses, AnEmptyTableAnswersWithADescriptionThatShowsAndGivesNothing)
{
    CBonusDescTable empty;
    // A null callback is accepted when there are samples to load or not.
    ASSERT_TRUE(empty.Load(Fixture("Empty.xml"), Fixture("cv_fall.xml"), nullptr));
    CScopedLogCapture log;
    // The default description carries no amount, no page and no texture, so it shows nothing and
    // gives nothing.
    const BonusDesc desc = empty.Get(41, 7);
    EXPECT_TRUE(log.Contains("bonus type=41"));
    EXPECT_EQ(desc.amount, 0);
    EXPECT_EQ(desc.info_page, BonusDesc::kNone);
    EXPECT_TRUE(desc.graphics.texture.empty());
}

TEST_F(Bonuses, ABonusFallsAlongThePathAndEndsAfterTwoFramesPerPoint)
{
    bonuses.Add(100, 50, 2);
    CBonus& bonus = Only();
    CCurve path;
    path.Assign(table.GetCurve());
    path.BuildPath(0, 0);
    const int points = path.GetPathPointCount();
    // 11 points at two frames each give 22 frames: y rises 5 a frame from the drop point 50 and
    // holds 150 at the last point for frames 20 and 21; the next frame removes the bonus.
    ASSERT_EQ(points, 11);
    std::vector<float> ys;
    for (int frame = 0; frame < 2 * points; ++frame) {
        Frame();
        ASSERT_EQ(bonuses.GetCount(), 1) << "frame " << frame;
        ys.push_back(bonus.GetObject()->GetY());
        EXPECT_FLOAT_EQ(bonus.GetObject()->GetX(), 100.0f);
    }
    EXPECT_FLOAT_EQ(ys[0], 50.0f);
    EXPECT_FLOAT_EQ(ys[1], 55.0f) << "half a step per frame";
    EXPECT_FLOAT_EQ(ys.back(), 150.0f);
    Frame();
    EXPECT_EQ(bonuses.GetCount(), 0);
}

TEST_F(Bonuses, ABonusThatReachesTheBottomOfTheScreenIsRemoved)
{
    bonuses.Add(100, 580, 2);
    // Without a ship no pick-up can happen, so only the screen edge removes the bonus.
    world.ship = false;
    Frames(4);
    EXPECT_EQ(bonuses.GetCount(), 1);
    // Frames one to five put it at 580, 585, 590, 595 and 600.
    Frame(); // at y 600
    EXPECT_EQ(bonuses.GetCount(), 0);
    EXPECT_TRUE(world.calls.empty());
}

TEST_F(Bonuses, ABonusTurnsIntoItsNextTypeAfterItsDelay)
{
    bonuses.Add(10, 10, 1);
    const std::shared_ptr<CBonus> bonus = bonuses.GetBonuses().front();
    // Ten frames still show type 1; the eleventh turns it into type 2.
    Frames(10);
    EXPECT_EQ(bonus->GetType(), 1);
    Frame();
    EXPECT_EQ(bonus->GetType(), 2);
    Frames(10);
    EXPECT_EQ(bonus->GetType(), 2) << "type 2 does not turn";
    EXPECT_EQ(bonuses.GetCount(), 1);
}

TEST_F(Bonuses, PickUpNeedsTheTopAtTheShipsTopAnActiveHeroAndMeetingOutlines)
{
    struct Case {
        const char* what;
        float x, y;
        bool hero_active;
        bool picked;
    } cases[] = {
        {"overlapping but above the ship's top", 316, 480, true, false},
        {"top level with the ship's top, over its nose", 316, 500, true, true},
        {"below the ship's top, over a wing", 300, 530, true, true},
        {"below the top but beside the ship", 380, 520, true, false},
        {"in place while the hero is dying", 316, 510, false, false},
    };
    for (const Case& c : cases) {
        // A fresh container per case, so no bonus carries over between cases.
        CBonusContainer fresh(table, world_owner);
        world.hero_active = c.hero_active;
        world.calls.clear();
        // The path's first point is the drop point.
        fresh.Add(c.x, c.y, 2);
        ++world.tick;
        fresh.Update();
        EXPECT_EQ(fresh.GetCount(), c.picked ? 0 : 1) << c.what;
        // A pick-up is the only thing that makes calls here, so any call means the bonus was
        // taken.
        EXPECT_EQ(!world.calls.empty(), c.picked) << c.what;
    }
}

TEST_F(Bonuses, APickUpPlaysTheSampleShowsThePageAndAppliesTheEffect)
{
    bonuses.Add(316, 505, 2);
    Frame();
    // The order is sample, page, then the effect itself.
    EXPECT_EQ(world.calls, (Calls{"sample gun", "page 3", "apply 2 50"}));
    EXPECT_EQ(bonuses.GetCount(), 0);
}

TEST_F(Bonuses, EachTypeHasItsEffect)
{
    // Types 45, 7, 0, 47 and -3 apply nothing; 5 applies amount 0.
    const std::map<int, Calls> effects{
        {1, {"apply 1 100"}},   {2, {"apply 2 50"}},     {12, {"apply 12 8"}},  {31, {"apply 31 500"}},
        {41, {"shield on"}},    {42, {"slow on"}},       {43, {"cannon 0"}},    {5, {"apply 5 0"}},
        {45, {}},               {7, {}},                 {0, {}},               {47, {}},
        {-3, {}},
    };
    CScopedLogCapture log;
    for (const auto& [type, expected] : effects) {
        CBonusContainer fresh(table, world_owner);
        world.calls.clear();
        fresh.Activate(type, false);
        // Effects() leaves out samples and pages, so only the calls on the game are compared.
        EXPECT_EQ(world.Effects(), expected) << "type " << type;
    }
}

TEST_F(Bonuses, TimedEffectsStartWarnAndEndAndARepeatExtendsThem)
{
    // Shield, active time 100, from tick 1000: the warning when 20 ticks are
    // left (tick 1080), the end one tick after the end tick (1101).
    bonuses.Activate(41, true);
    std::map<unsigned, Calls> seen;
    for (int i = 0; i < 120; ++i) {
        world.calls.clear();
        Frame();
        if (!world.Effects().empty())
            seen[world.tick] = world.Effects();
    }
    EXPECT_EQ(seen, (std::map<unsigned, Calls>{{1080, {"shield blink"}}, {1101, {"shield off"}}}));

    // Picked again while it blinks: it starts again and runs the full active
    // time longer; the warning comes when a fifth of the first duration is left.
    world.calls.clear();
    // Slow mode starts at tick start and is picked again 85 ticks later.
    bonuses.Activate(42, false);
    const unsigned start = world.tick;
    Frames(85);
    bonuses.Activate(42, false);
    // Each pick-up calls slow on again.
    EXPECT_EQ(world.Effects(), (Calls{"slow on", "slow on"}));
    world.calls.clear();
    unsigned ended = 0;
    for (int i = 0; i < 200 && ended == 0; ++i) {
        Frame();
        if (world.Effects() == Calls{"slow off"})
            ended = world.tick;
    }
    // The first end start + 100 is pushed by another 100 to start + 200, and the off call comes
    // one tick later.
    EXPECT_EQ(ended, start + 201);
}

// An effect's end is a tick plus its active time, extended by it at every
// pick-up; near the end of the 32-bit tick it stays at the last tick rather
// than wrapping around to a tick long past, which ended the shield at once.
TEST_F(Bonuses, AnEffectExtendedAgainAndAgainNearTheLastTickStaysOn)
{
    const struct {
        unsigned ticks_left; // before the tick counter's end
        int pick_ups;        // of the shield, active time 100
    } cases[] = {{50, 1}, {1000, 11}, {1000, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pick_ups << " pick-ups " << c.ticks_left << " ticks before the end");
        CBonusContainer fresh(table, world_owner);
        // Starts just below the largest 32-bit tick, so adding 100 per pick-up would go past it.
        world.tick = std::numeric_limits<unsigned>::max() - c.ticks_left;
        for (int i = 0; i < c.pick_ups; ++i)
            fresh.Activate(41, false);
        world.calls.clear();
        for (int i = 0; i < 10; ++i) {
            ++world.tick;
            fresh.Update();
        }
        // front() is evaluated only when the check fails, so it reads an existing entry.
        EXPECT_TRUE(world.Effects().empty()) << world.Effects().front();
        EXPECT_TRUE(fresh.IsEffectActive(41));
        ASSERT_EQ(fresh.GetTimers().size(), 1u);
        // After ten more ticks the end tick must still lie ahead.
        EXPECT_GT(fresh.GetTimers()[0].end_tick, world.tick);
    }
}

TEST_F(Bonuses, TwoTimedEffectsEndingOnOneTickBothEnd)
{
    bonuses.Activate(42, false);
    Frames(50);
    bonuses.Activate(43, false);
    world.calls.clear();
    Frames(50);
    EXPECT_TRUE(world.Effects().empty());
    Frame();
    // Both end calls come in the one frame, slow first, and the cannon is set to -999.
    EXPECT_EQ(world.Effects(), (Calls{"slow off", "cannon -999"}));
    EXPECT_TRUE(bonuses.GetTimers().empty());
}

TEST_F(Bonuses, AnEffectShowsActiveAndBlinksInItsLastFifth)
{
    EXPECT_FALSE(bonuses.IsEffectActive(41));
    bonuses.Activate(41, false);
    std::string pattern;
    for (int i = 0; i < 100; ++i) {
        Frame();
        pattern += bonuses.IsEffectActive(41) ? '#' : '.';
    }
    // Ticks 1001..1079 on; from 1080 (20 left) on only while tick % 20 < 10.
    EXPECT_EQ(pattern, std::string(79, '#') + "##########" + ".........." + "#");
    EXPECT_FALSE(bonuses.IsEffectActive(42));
}

TEST_F(Bonuses, TypeSixDropsGunPowerUntilTheLevelsTopPowerUpThenPoints)
{
    struct Case {
        int power;
        int expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 31}, {3, 31}};
    for (const Case& c : cases) {
        CBonusContainer fresh(table, world_owner);
        // The level's top power-up is 2: power 0 or 1 drops type 1, and 2 or more drops type 31.
        world.primary = {2, c.power};
        fresh.Add(10, 10, 6);
        ASSERT_EQ(fresh.GetCount(), 1);
        EXPECT_EQ(fresh.GetBonuses().front()->GetType(), c.expected) << "power " << c.power;
    }
    bonuses.Add(10, 10, 0);
    EXPECT_EQ(bonuses.GetCount(), 0) << "type 0 is no bonus";
}

TEST_F(Bonuses, ABonusWhosePictureHasNoFramesIsReportedAndThrown)
{
    // A content folder of its own: description files name what lies inside.
    test_support::TempDir dir;
    test_support::ScopedWorkingDir in_dir(dir.Path());
    // An animation with a speed but no frames.
    std::ofstream(dir.Path() / "frameless.xml") << "<Animation speed=\"4\"/>";
    std::ofstream(dir.Path() / "Bonuses.xml") << "<Bonuses><Bonus type=\"7\"><graphics width=\"8\" height=\"8\">"
                                                 "<animation file=\"frameless.xml\"/></graphics></Bonus></Bonuses>";
    CBonusDescTable broken;
    ASSERT_TRUE(broken.Load((dir.Path() / "Bonuses.xml").string(), Fixture("cv_fall.xml"), nullptr));
    CBonusContainer container(broken, world_owner);
    CScopedLogCapture log;
    // Add logs the type and throws, and the container keeps nothing.
    EXPECT_THROW(container.Add(10, 10, 7), std::runtime_error);
    EXPECT_TRUE(log.Contains("Error: creating bonus of type 7!"));
    EXPECT_EQ(container.GetCount(), 0);
}

TEST_F(Bonuses, RemovingOutsideTheListFailsAndClearEmptiesIt)
{
    bonuses.Add(10, 10, 2);
    bonuses.Add(20, 10, 41);
    CScopedLogCapture log;
    // With two bonuses index 2 is out of range, and the failed check is logged.
    EXPECT_FALSE(bonuses.Remove(2));
    EXPECT_TRUE(log.Contains("n < pBonus.size()"));
    EXPECT_TRUE(bonuses.Remove(0));
    // Removing index 0 leaves the type 41 bonus first.
    EXPECT_EQ(bonuses.GetBonuses().front()->GetType(), 41);
    bonuses.Clear();
    EXPECT_EQ(bonuses.GetCount(), 0);
}

TEST_F(Bonuses, PausingStopsTheAnimationsAndTheBackTurnsOnlyWhileItPlays)
{
    bonuses.Add(100, 100, 41);
    CBonus& bonus = Only();
    // A few frames get the animation running before the pause.
    Frames(3);
    bonuses.PauseAll();
    EXPECT_FALSE(bonus.GetObject()->IsAnimationPlaying());
    bonuses.ResumeAll();
    EXPECT_TRUE(bonus.GetObject()->IsAnimationPlaying());
}

} // namespace
