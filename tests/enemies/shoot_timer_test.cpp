// The shoot timer in ticks: windows and pauses, the first window's delay,
// shot counts, jitter drawn from the game's generator, the speed and
// difficulty factors, stopped and restarted timers.
#include "enemies/shoot_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/log_capture.h"
#include "weapons/game_links.h"

namespace {

// Hands out the given values in turn.
class ScriptedRandom : public IGameRandom {
public:
    explicit ScriptedRandom(std::vector<int> values) : _values(std::move(values)) {}
    int Rand() override { return _values[_next++ % _values.size()]; }
    void Seed(uint32_t) override {}

private:
    std::vector<int> _values;
    size_t _next = 0;
};

CShootTimer Timer(EnemyCannonDescr desc, bool difficulty = false)
{
    CShootTimer timer;
    timer.SetDesc(desc);
    timer.SetUseDifficulty(difficulty);
    return timer;
}

// The ticks in [from, to] at which the test says "fire".
std::vector<uint32_t> Shots(CShootTimer& timer, uint32_t from, uint32_t to)
{
    std::vector<uint32_t> shots;
    for (uint32_t now = from; now <= to; ++now)
        if (timer.IsTimeToShoot(now))
            shots.push_back(now);
    return shots;
}

class ShootTimer : public testing::Test {
protected:
    void TearDown() override
    {
        SetGameLinks(GameLinks{});
        SetEnemyCannonFactor(1.0f);
    }
};

TEST_F(ShootTimer, WindowsPausesAndTheFirstDelay)
{
    struct Case {
        const char* name;
        EnemyCannonDescr desc;
        std::vector<uint32_t> scheduled;
        std::vector<uint32_t> shots; // between 1000 and 1300
    } cases[] = {
        // Window 1000..1100, pause to 1150, next window from 1150.
        {"two shots", {100, 50, 2, 0, 0}, {1000, 1050}, {1001, 1051, 1151, 1201, 1301}},
        // Only the first window waits D.
        {"first delay", {100, 50, 2, 30, 0}, {1030, 1080}, {1031, 1081, 1181, 1231}},
        {"one shot", {100, 0, 1, 0, 0}, {1000}, {1001, 1102, 1203}},
        // A window of 0 ticks puts every shot at its start; they come out
        // although the window is over when they are due.
        {"no window", {0, 100, 3, 0, 0}, {1000, 1000, 1000}, {1001, 1002, 1003, 1101, 1102, 1103, 1201, 1202, 1203, 1301}},
    };
    for (const Case& c : cases) {
        CShootTimer timer = Timer(c.desc);
        timer.Start(1000);
        EXPECT_EQ(timer.GetScheduled(), c.scheduled) << c.name;
        EXPECT_EQ(Shots(timer, 1000, 1301), c.shots) << c.name;
    }
}

TEST_F(ShootTimer, OverdueShotsComeOutOnePerTest)
{
    CShootTimer timer = Timer({100, 500, 4, 0, 0});
    timer.Start(0);
    EXPECT_EQ(Shots(timer, 90, 95), (std::vector<uint32_t>{90, 91, 92, 93}));
}

TEST_F(ShootTimer, StoppedTimersNeverFireAndStartingTwiceChangesNothing)
{
    CShootTimer timer = Timer({100, 50, 2, 0, 0});
    EXPECT_TRUE(Shots(timer, 0, 500).empty()); // never started
    timer.Start(1000);
    timer.Start(1020);
    EXPECT_EQ(timer.GetScheduled(), (std::vector<uint32_t>{1000, 1050}));
    timer.Stop();
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_TRUE(Shots(timer, 1000, 1100).empty());
    timer.Start(2000);
    EXPECT_EQ(timer.GetScheduled(), (std::vector<uint32_t>{2000, 2050}));
    // A new record stops the timer.
    timer.SetDesc({10, 0, 1, 0, 0});
    EXPECT_FALSE(timer.IsStarted());
}

TEST_F(ShootTimer, JitterMovesEachShotWithinItsShareOfTheStep)
{
    // Step 50, E 10: offsets rand % 10 - 5, so -5 .. +4.
    ScriptedRandom random({0, 9, 13});
    GameLinks links;
    links.random = &random;
    SetGameLinks(links);
    CShootTimer timer = Timer({150, 0, 3, 0, 10});
    timer.Start(1000);
    EXPECT_EQ(timer.GetScheduled(), (std::vector<uint32_t>{1054, 1098}));
    // The first shot went before the window's start and was dropped.

    // The share is exact: 58 % of a step of 50 is 29 (a floating-point
    // quotient gave 28), so the offsets are rand % 58 - 29.
    ScriptedRandom exact({0, 57});
    links.random = &exact;
    SetGameLinks(links);
    CShootTimer whole = Timer({100, 0, 2, 0, 58});
    whole.Start(1000);
    EXPECT_EQ(whole.GetScheduled(), (std::vector<uint32_t>{1078}));

    // With the process-wide generator, seeded, the draw repeats.
    SetGameLinks(GameLinks{});
    std::vector<uint32_t> first, second;
    for (auto* out : {&first, &second}) {
        SeedGameRandom(77);
        CShootTimer seeded = Timer({500, 0, 10, 0, 40});
        seeded.Start(5000);
        *out = seeded.GetScheduled();
        // Shot i lies in 5000 + 50 i - 20 .. 5000 + 50 i + 19.
        for (uint32_t tick : *out)
            EXPECT_LE((tick - 5000 + 20) % 50, 39u) << tick;
    }
    EXPECT_EQ(first, second);
}

TEST_F(ShootTimer, SpeedAndDifficultyStretchThePeriod)
{
    CShootTimer timer = Timer({100, 0, 1, 0, 0});
    timer.SetSpeedFactor(0.2f);
    EXPECT_EQ(timer.GetPeriod(), 499u); // 0.2f is a little above 0.2
    timer.SetSpeedFactor(1.0f);
    SetEnemyCannonFactor(1.5f);
    EXPECT_EQ(timer.GetPeriod(), 100u); // this timer ignores the difficulty
    timer.SetUseDifficulty(true);
    EXPECT_EQ(timer.GetPeriod(), 150u);
    SetEnemyCannonFactor(0.5f);
    EXPECT_EQ(timer.GetPeriod(), 50u); // taken anew on every use
}

TEST_F(ShootTimer, ZeroShotsPerWindowAreReadAsOne)
{
    CScopedLogCapture log;
    CShootTimer timer = Timer({100, 0, 0, 0, 0});
    EXPECT_EQ(timer.GetDesc().C, 1);
    EXPECT_TRUE(log.Contains("Shoot parameter C == 0! Assigning C to 1"));
}

TEST_F(ShootTimer, RecordsOfAnySizeScheduleABoundedWindowInRange)
{
    // Records as code may make them, past what the readers let through:
    // every window holds at most kMaxShotsPerWindow ticks, all inside it,
    // and nothing divides by zero or leaves its type on the way.
    const struct {
        const char* name;
        EnemyCannonDescr desc;
        float speed_factor;
        float cannon_factor;
        size_t shots; // scheduled ticks at most
    } cases[] = {
        {"jitter of twice a 2^30 step", {1 << 30, 0, 1, 0, 200}, 1.0f, 1.0f, 1},
        {"largest window in slow mode", {INT32_MAX, 0, 1, 0, 0}, 0.2f, 1.0f, 1},
        {"largest jitter", {1000, 0, 1, 0, INT32_MAX}, 1.0f, 1.0f, 1},
        {"shots beyond the cap", {1000, 0, INT32_MAX, 0, 10}, 1.0f, 1.0f, size_t(kMaxShotsPerWindow)},
        {"negative count", {1000, 0, -5, 0, 0}, 1.0f, 1.0f, 1},
        {"huge difficulty factor", {1000000, 0, 2, 0, 100}, 0.2f, 1e30f, 2},
        {"negative spans", {-1, -1, 3, -1, -1}, 1.0f, 1.0f, 3},
    };
    for (const auto& c : cases) {
        CScopedLogCapture log;
        CShootTimer timer = Timer(c.desc, true);
        SetEnemyCannonFactor(c.cannon_factor);
        timer.SetSpeedFactor(c.speed_factor);
        const uint32_t period = timer.GetPeriod();
        EXPECT_LE(period, CShootTimer::kMaxPeriod) << c.name;
        timer.Start(1000);
        EXPECT_LE(timer.GetScheduled().size(), c.shots) << c.name;
        EXPECT_LE(timer.GetDesc().C, kMaxShotsPerWindow) << c.name;
        const uint32_t delay = uint32_t(timer.GetDesc().D);
        for (uint32_t tick : timer.GetScheduled())
            EXPECT_LE(uint64_t(tick - 1000u), uint64_t(delay) + period) << c.name;
        timer.IsTimeToShoot(1001);
        SetEnemyCannonFactor(1.0f);
    }
}

} // namespace
