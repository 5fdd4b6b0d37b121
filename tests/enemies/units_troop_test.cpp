// Troops flying scripted levels on the recording device with a stepped game
// clock: the phases with formations, dance times, end and attack delays,
// cycles, the dive and the hero-following dance, the state map counted in
// game ticks, kills with bonus, crater and shots dying with their shooter,
// slow mode, and the end tests.
#include "enemies/units_troop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "enemies/unit_factories.h"
#include "enemy_rig.h"
#include "sprites/renderer_keeper.h"

namespace {

using namespace enemy_test;

struct Change {
    unsigned unit;
    int phase;
    uint32_t time; // troop ticks
    bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Change& c)
{
    return out << "{" << c.unit << ", " << c.phase << ", " << c.time << "}";
}

class TroopTest : public EnemyRig {
protected:
    TroopTest()
    {
        RegisterSimpleUnitCreator();
        factories.Load();
    }

    std::unique_ptr<CUnitsTroop> Make(const CTroopDescr& desc)
    {
        auto troop = std::make_unique<CUnitsTroop>();
        troop->Create(&factories, &keeper, desc);
        return troop;
    }

    // One game frame as the container runs it: move, then update and draw.
    void Frame(CUnitsTroop& troop)
    {
        ++clock.tick;
        troop.Move();
        troop.Update();
        troop.Render();
    }

    // Flies frames until the troop is over (or the limit), noting every
    // change of a unit's phase with the troop time it happened at.
    std::vector<Change> Fly(CUnitsTroop& troop, int frames)
    {
        std::vector<int> last(troop.GetUnitCount(), -1);
        std::vector<Change> changes;
        for (int f = 0; f < frames && troop.IsActive(); ++f) {
            const uint32_t time = troop.GetTime();
            Frame(troop);
            for (unsigned i = 0; i < troop.GetUnitCount(); ++i) {
                const int phase = troop.GetUnit(i)->GetPhase();
                if (phase != last[i])
                    changes.push_back({i, phase, time});
                last[i] = phase;
            }
        }
        return changes;
    }

    static std::vector<Change> Of(const std::vector<Change>& all, unsigned unit)
    {
        std::vector<Change> mine;
        for (const Change& c : all)
            if (c.unit == unit)
                mine.push_back(c);
        return mine;
    }

    CUnitFactories factories;
    CRendererKeeper keeper;
};

// Two units, two formations (dance 20 then 15, unit 1 waiting 3 more after
// the first), attack delays 0 and 4, two cycles 5 ticks apart.
CTroopDescr TwoFormations()
{
    CTroopDescr troop = SimpleTroop(2, 10);
    troop.cycles_count = 2;
    troop.cycle_delay = 5;
    troop.synchro = false;
    troop.arrange_count = 2;
    troop.arrange_points = {{{100, 300}, {200, 300}}, {{150, 250}, {250, 250}}};
    troop.arrange_speeds = {10.0f, 10.0f};
    troop.dance_times = {20, 15};
    troop.end_delays = {{0, 3}, {0, 0}};
    troop.arrange_curves = {"wiggle.xml", "wiggle.xml"};
    troop.attack_delays = {0, 4};
    return troop;
}

TEST_F(TroopTest, FliesAppearArrangeAwaitAttackThroughFormationsAndCycles)
{
    auto troop = Make(TwoFormations());
    EXPECT_EQ(troop->GetUnit(0)->GetPhase(), PHASE_WAITING);
    EXPECT_TRUE(troop->IsBeforeAppear());
    const auto changes = Fly(*troop, 2000);
    EXPECT_FALSE(troop->IsActive());
    EXPECT_TRUE(troop->IsDone());
    EXPECT_TRUE(troop->IsFinished());
    EXPECT_EQ(troop->GetCycle(), 3u);

    const auto first = Of(changes, 0);
    const auto second = Of(changes, 1);
    // Both cycles run the same phases.
    std::vector<int> phases;
    for (const Change& c : first)
        phases.push_back(c.phase);
    const std::vector<int> cycle = {PHASE_APPEAR, PHASE_ARRANGE, PHASE_AWAIT, PHASE_ARRANGE, PHASE_AWAIT,
                                    PHASE_ATTACK, PHASE_GONE};
    std::vector<int> expected = {PHASE_WAITING};
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.push_back(PHASE_WAITING);
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    ASSERT_EQ(phases, expected) << testing::PrintToString(changes);
    ASSERT_GE(second.size(), 7u);

    // The first appearance at main_delay, for both (distance 0).
    EXPECT_EQ(first[1].time, 10u);
    EXPECT_EQ(second[1].time, 10u);
    // The first formation dances 20 ticks after it is complete; unit 1 waits its end delay of 3 more.
    const uint32_t complete = std::max(first[3].time, second[3].time);
    EXPECT_EQ(first[4].time, complete + 20 + 1);
    EXPECT_EQ(second[4].time, complete + 20 + 3 + 1);
    // After the last formation, the attack delays (0 and 4) follow the dance of 15.
    const uint32_t complete2 = std::max(first[5].time, second[5].time);
    EXPECT_EQ(first[6].time, complete2 + 15 + 1);
    EXPECT_EQ(second[6].time, complete2 + 15 + 4 + 1);
    // The next cycle starts only when the later unit is gone too (in the
    // step it goes), and its units wake cycle_delay later.
    EXPECT_GT(first[8].time, first[7].time);
    EXPECT_EQ(first[9].time, first[8].time + 5);
    EXPECT_FALSE(log.Contains("Error"));
}

TEST_F(TroopTest, UnitsReachTheirPlacesInTheFormation)
{
    CTroopDescr desc = TwoFormations();
    desc.dance_times = {1000, 1000};
    auto troop = Make(desc);
    for (int f = 0; f < 300 && troop->GetArrangeIndex() == 0; ++f)
        Frame(*troop);
    // Formation points are the units' centres; the sprites are 20 x 20.
    for (unsigned i = 0; i < 2; ++i) {
        const CSimpleUnit& unit = *troop->GetUnit(i);
        EXPECT_EQ(unit.GetPhase(), PHASE_AWAIT);
        EXPECT_EQ(unit.GetFormationPoint().x, 140.0f + 100.0f * float(i)) << "next formation";
    }
    // Dancing along the wiggle around its place: never more than 2 pixels off.
    for (int f = 0; f < 10; ++f) {
        Frame(*troop);
        EXPECT_NEAR(troop->GetUnit(0)->GetX(), 90.0f, 2.0f);
        EXPECT_EQ(troop->GetUnit(0)->GetY(), 290.0f);
    }
}

TEST_F(TroopTest, AppearFollowsTheCurveFromEachStartPoint)
{
    CTroopDescr desc = SimpleTroop(2);
    desc.appear_distance = 3;
    desc.attack_delays = {1000, 1000};
    auto troop = Make(desc);
    // Unit 1 waits 3 ticks and for unit 0 to be 3 path points along.
    std::vector<float> ys0, ys1;
    for (int f = 0; f < 8; ++f) {
        Frame(*troop);
        ys0.push_back(troop->GetUnit(0)->GetY());
        ys1.push_back(troop->GetUnit(1)->GetY());
    }
    EXPECT_EQ(ys0, (std::vector<float>{90, 100, 110, 120, 130, 140, 150, 160}));
    EXPECT_EQ(ys1, (std::vector<float>{90, 90, 90, 90, 100, 110, 120, 130}));
    EXPECT_EQ(troop->GetUnit(1)->GetX(), 190.0f);
}

TEST_F(TroopTest, DancingUnitFollowsTheHeroAcross)
{
    CTroopDescr desc = SimpleTroop(1);
    desc.unit_type = 2; // follow_user_speed 4
    desc.attack_delays = {1000};
    auto troop = Make(desc);
    world.hero = CVector(130.0f, 550.0f);
    for (int f = 0; f < 30 && troop->GetUnit(0)->GetPhase() != PHASE_AWAIT; ++f)
        Frame(*troop);
    ASSERT_EQ(troop->GetUnit(0)->GetPhase(), PHASE_AWAIT);
    std::vector<float> centres;
    for (int f = 0; f < 10; ++f) {
        Frame(*troop);
        centres.push_back(troop->GetUnit(0)->GetX() + 10.0f);
    }
    // 4 pixels a frame until within 4 of the hero, then it holds.
    EXPECT_EQ(centres, (std::vector<float>{104, 108, 112, 116, 120, 124, 128, 128, 128, 128}));
}

TEST_F(TroopTest, DiveGoesAtTheHeroAndEndsBelowTheScreen)
{
    CTroopDescr desc = SimpleTroop(1);
    desc.attack_method = 1;
    desc.attack_user_speed = 10.0f;
    world.hero = CVector(500.0f, 550.0f);
    auto troop = Make(desc);
    float last_x = 0.0f;
    int frames = 0;
    while (troop->GetUnit(0)->GetPhase() != PHASE_ATTACK && frames++ < 50)
        Frame(*troop);
    last_x = troop->GetUnit(0)->GetX();
    Frame(*troop);
    EXPECT_GT(troop->GetUnit(0)->GetX(), last_x);
    while (troop->IsActive() && frames++ < 500)
        Frame(*troop);
    EXPECT_FALSE(troop->IsActive());
    // Gone once below the screen by 40 and a picture's height.
    EXPECT_GT(troop->GetUnit(0)->GetY(), 600.0f + 40.0f + 20.0f);
    EXPECT_LT(troop->GetUnit(0)->GetY(), 600.0f + 40.0f + 20.0f + 10.0f);
}

TEST_F(TroopTest, StateMapSwitchesFromGameTickMainDelayPlusKeyPlusOne)
{
    CTroopDescr desc = SimpleTroop(2, 10);
    desc.attack_delays = {1000, 1000};
    desc.StateMap = {{0, "NORMAL"}, {30, "WEAK"}};
    auto troop = Make(desc);
    while (clock.tick < 40)
        Frame(*troop);
    EXPECT_EQ(troop->GetUnit(1)->GetStateName(), "NORMAL");
    Frame(*troop);
    EXPECT_EQ(clock.tick, 41u);
    EXPECT_EQ(troop->GetUnit(1)->GetStateName(), "WEAK");
    EXPECT_FLOAT_EQ(troop->GetUnit(1)->GetHealth(), 40.0f);

    // A first key above 0: the units keep their first state, and the map is
    // reported invalid on each frame until the key has passed.
    clock.tick = 0;
    desc.StateMap = {{5, "WEAK"}, {7, "NORMAL"}};
    troop = Make(desc);
    EXPECT_EQ(troop->GetUnit(0)->GetStateName(), "WEAK");
    log.Clear();
    while (clock.tick < 16)
        Frame(*troop);
    size_t invalid = 0;
    for (const auto& entry : log.Entries())
        invalid += entry.text == "Error: invalid state map!";
    EXPECT_EQ(invalid, 5u); // game ticks 11 to 15
    EXPECT_EQ(troop->GetUnit(0)->GetStateName(), "WEAK");
    while (clock.tick < 18)
        Frame(*troop);
    EXPECT_EQ(troop->GetUnit(0)->GetStateName(), "NORMAL");
}

TEST_F(TroopTest, KillDropsTheBonusLeavesACraterAndEndsShotsWithTheShooter)
{
    world.ground = true;
    CTroopDescr desc = SimpleTroop(1);
    desc.unit_type = 3; // ground unit, crater 7
    desc.bonus_type = 12;
    desc.attack_delays = {1000};
    desc.cannons_dance = {0};
    auto troop = Make(desc);
    EXPECT_EQ(world.journal, (Journal{"carrier 12"}));
    Frame(*troop);
    Frame(*troop);
    const CPolygon everything = Box(0, 0, 800, 600);
    EXPECT_TRUE(troop->HitUnits(150.0f, &everything));
    EXPECT_TRUE(troop->GetUnit(0)->isDead());
    EXPECT_EQ(troop->GetKilledCount(), 1);
    EXPECT_EQ(world.journal, (Journal{"carrier 12", "score 50", "bonus 100 110 type 12", "crater 100 110 type 7"}));
    // The troop's dance cannon tells its weapon, whose shots die with the shooter.
    EXPECT_EQ(shots, (Journal{"shooter died"}));
    // Dead units are not hit again, and keep flying unseen.
    EXPECT_FALSE(troop->HitUnits(150.0f, &everything));
}

TEST_F(TroopTest, FlyingUnitsLeaveNoCraterGroundUnitsNeverTouchTheHero)
{
    world.ground = true;
    auto flying = Make(SimpleTroop(1));
    Frame(*flying);
    const CPolygon everything = Box(0, 0, 800, 600);
    flying->HitUnits(500.0f, &everything);
    EXPECT_EQ(world.journal, (Journal{"score 50"}));

    CTroopDescr desc = SimpleTroop(1);
    desc.unit_type = 3;
    auto ground = Make(desc);
    Frame(*ground);
    world.ship = Box(0, 0, 800, 600);
    float damage = 0.0f;
    EXPECT_FALSE(ground->CollideWithHero(damage));
}

TEST_F(TroopTest, TouchingTheHeroCostsTheUnitFiveHundredAndTheHeroItsDamage)
{
    auto troop = Make(SimpleTroop(2));
    float damage = 0.0f;
    world.ship = Box(0, 0, 800, 600);
    EXPECT_FALSE(troop->CollideWithHero(damage)) << "before any unit appears";
    Frame(*troop);
    world.ship = Box(85, 85, 95, 95); // over unit 0 only
    EXPECT_TRUE(troop->CollideWithHero(damage));
    EXPECT_EQ(damage, 30.0f);
    EXPECT_TRUE(troop->GetUnit(0)->isDead());
    EXPECT_FALSE(troop->GetUnit(1)->isDead());
}

TEST_F(TroopTest, SlowModeCountsEveryFourthFrameAndMovesAtAFifth)
{
    CTroopDescr desc = SimpleTroop(1);
    desc.attack_delays = {1000};
    auto troop = Make(desc);
    Frame(*troop);
    troop->SetSlowMode(true);
    EXPECT_EQ(troop->GetSpeedFactor(0), 0.2f);
    const uint32_t start = troop->GetTime();
    const float y = troop->GetUnit(0)->GetY();
    for (int f = 0; f < 8; ++f)
        Frame(*troop);
    EXPECT_EQ(troop->GetTime(), start + 2);
    // The first slow move still shows the full step taken before, then 7
    // steps of 0.2 path points of 10 pixels.
    EXPECT_NEAR(troop->GetUnit(0)->GetY(), y + 10.0f + 14.0f, 0.01f);
    troop->SetSlowMode(false);
    for (int f = 0; f < 3; ++f)
        Frame(*troop);
    EXPECT_EQ(troop->GetTime(), start + 5);
    EXPECT_THROW(troop->GetSpeedFactor(1), std::runtime_error);
}

TEST_F(TroopTest, UnitEventsAreTriedOnlyForUnitsOutOfPlay)
{
    auto plays = [this](float start_y) {
        CTroopDescr desc = SimpleTroop(1);
        desc.unit_type = 6;
        desc.start_points = {{100.0f, start_y}};
        desc.appear_curve = "";
        desc.attack_delays = {1000};
        auto troop = Make(desc);
        Frame(*troop);
        sounds.journal.clear();
        for (int f = 0; f < 30; ++f)
            Frame(*troop);
        return std::count(sounds.journal.begin(), sounds.journal.end(), "play flap");
    };
    EXPECT_EQ(plays(100.0f), 0) << "on screen";
    EXPECT_GT(plays(-500.0f), 0) << "above the screen";
}

TEST_F(TroopTest, FinishedLooksNinetyTicksAhead)
{
    auto troop = Make(SimpleTroop(1, 200));
    clock.tick = 110;
    EXPECT_TRUE(troop->IsFinished());
    EXPECT_FALSE(troop->IsDone());
    clock.tick = 111;
    EXPECT_FALSE(troop->IsFinished());
}

TEST_F(TroopTest, EdgeCountsAndCycles)
{
    // 45 units become 40.
    CTroopDescr many = SimpleTroop(45);
    auto big = Make(many);
    EXPECT_EQ(big->GetUnitCount(), 40u);
    EXPECT_LT(big->GetBonusUnit(), 40u);

    // cycles_count 0: over from the start, never seen, never hit.
    CTroopDescr none = SimpleTroop(1);
    none.cycles_count = 0;
    auto idle = Make(none);
    EXPECT_FALSE(idle->IsActive());
    EXPECT_TRUE(idle->IsFinished());
    EXPECT_TRUE(idle->IsDone());
    world.ship = Box(0, 0, 800, 600);
    float damage = 0.0f;
    EXPECT_FALSE(idle->CollideWithHero(damage));

    // No units: logged, finished and done, no slow mode, no targets.
    auto empty = Make(SimpleTroop(0));
    EXPECT_TRUE(log.Contains("Invalid Zero Value (CUnitsTroop::Create)"));
    EXPECT_TRUE(empty->IsFinished());
    EXPECT_TRUE(empty->IsDone());
    EXPECT_NO_THROW(empty->SetSlowMode(true));
    std::vector<CUnitCoords> targets;
    EXPECT_EQ(empty->CollectTargets(targets), 0);
    EXPECT_NO_THROW(Frame(*empty));
}

// Any state of the map that the unit type lacks fails the troop when it is
// made, not each tick once the troop's time reaches it.
TEST_F(TroopTest, AStateTheUnitTypeLacksFailsTheTroop)
{
    const std::map<int, std::string> maps[] = {
        {{0, "MISSING"}},
        {{0, "NORMAL"}, {30, "WEAK"}, {60, "MISSING"}},
        {{-5, "WEAK"}, {0, ""}},
    };
    for (const auto& map : maps) {
        CTroopDescr desc = SimpleTroop(1);
        desc.StateMap = map;
        log.Clear();
        EXPECT_THROW(Make(desc), std::runtime_error) << map.rbegin()->second;
        EXPECT_TRUE(log.Contains("Error: Invalid unit state '" + map.rbegin()->second + "'!"));
    }
}

// Whatever keeps a troop's units from being made, or from taking a state of
// the state map in play, is thrown naming the unit type as the start check
// names it, with one "Error:", so the player learns which description to mend.
TEST_F(TroopTest, AUnitThatCannotBeMadeOrChangedNamesItsType)
{
    const std::string picture = "<graphics texture=\"" + SquareTexture() +
                                "\" width=\"20\" height=\"20\" tex_rect=\"0 0 8 8\">";
    std::ofstream("Settings/Enemies.xml")
        << "<Enemies><SimpleUnits><Unit><State id=\"NORMAL\" health=\"10\">" + picture +
               "</graphics></State><State id=\"BROKEN\" health=\"10\">" + picture +
               "<animation file=\"Textures\\gone.xml\"/></graphics></State></Unit></SimpleUnits>"
               "<DemonUnits/><BombUnits/><ComplexUnits/><MineUnits/><CarrierUnits/></Enemies>";
    factories.Load();
    const std::string type0 = "Error: unit type GID=0 Type=0 of 'Settings/Enemies.xml': ";
    const struct {
        const char* what;
        int type;
        std::map<int, std::string> states;
        std::string failure;
    } cases[] = {
        {"a first state whose picture does not load", 0, {{0, "BROKEN"}},
         type0 + "can't find file: 'Textures/gone.xml'"},
        {"a later state whose picture does not load", 0, {{0, "NORMAL"}, {5, "BROKEN"}},
         type0 + "can't find file: 'Textures/gone.xml'"},
        {"a first state the type lacks", 0, {{0, "MISSING"}}, type0 + "Unit creation failed!"},
        {"a type the list lacks", 4, {{0, "NORMAL"}},
         "Error: unit type GID=0 Type=4 of 'Settings/Enemies.xml': Unit creation error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clock.tick = 0;
        CTroopDescr desc = SimpleTroop(2);
        desc.unit_type = c.type;
        desc.attack_delays = {1000, 1000};
        desc.StateMap = c.states;
        try {
            auto troop = Make(desc);
            while (clock.tick < 10)
                Frame(*troop);
            ADD_FAILURE() << "the troop flew on";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.failure);
        }
    }
}

TEST_F(TroopTest, TickTimerSlowdownFactors)
{
    struct Case {
        float speed;
        uint32_t frames_per_tick;
    } cases[] = {{1.0f, 1}, {0.2f, 4}, {0.5f, 2}, {3.0f, 1}, {-1.0f, 1}};
    for (const Case& c : cases) {
        CTickTimer timer;
        timer.SetSlowdownFactor(c.speed);
        EXPECT_EQ(timer.GetSlowdown(), c.frames_per_tick) << c.speed;
    }
    CTickTimer timer;
    EXPECT_THROW(timer.SetSlowdownFactor(0.0f), std::runtime_error);
}

} // namespace
