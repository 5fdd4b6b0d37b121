// The frame timer measured against a clock the test moves by hand.
#include "engine/frame_timer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

constexpr uint64_t kMicrosPerFrameAt60 = 1000000 / 60; // 16666 us, a hair short of 1/60 s

class FrameTimerTest : public testing::Test {
protected:
    FrameTimerTest() : _scope(_clock) {}

    // One frame of the given length, then the update that closes it.
    void Frame(uint64_t micros)
    {
        _clock.AdvanceMicros(micros);
        _timer.Update();
    }

    // The refresh counter is shared by every timer of the process. Slow frames
    // show 15 fps only once an update refreshes the figure; right after that
    // update the next refresh comes exactly 21 updates later.
    void AlignToRefresh()
    {
        for (int i = 0; i < 21 && std::fabs(_timer.GetMeasuredFps() - 15.0f) > 0.01f; ++i) {
            Frame(kMicrosPerFrameAt60 * 4);
        }
        ASSERT_NEAR(_timer.GetMeasuredFps(), 15.0f, 0.01f);
    }

    platform::CManualClock _clock;
    platform::CScopedClock _scope;
    CFrameTimer _timer;
};

} // namespace

TEST_F(FrameTimerTest, StartsOnTimeWithTheTargetRate)
{
    EXPECT_FLOAT_EQ(_timer.GetFps(), 60.0f);
    EXPECT_FLOAT_EQ(_timer.GetSpeed(), 1.0f);
    _timer.Start(50.0f);
    EXPECT_FLOAT_EQ(_timer.GetFps(), 50.0f);
    EXPECT_FLOAT_EQ(_timer.GetMeasuredFps(), 50.0f);
}

TEST_F(FrameTimerTest, SpeedIsTheFrameLengthOverTheTargetFrameTime)
{
    _timer.Start(60.0f);
    struct Case {
        uint64_t micros;
        float speed;
    };
    const Case cases[] = {
        {kMicrosPerFrameAt60, 0.99996f},
        {1000000 / 30, 1.99998f},
        {1000000 / 120, 0.49998f},
        {1000000, 60.0f},
    };
    for (const Case& c : cases) {
        Frame(c.micros);
        EXPECT_NEAR(_timer.GetSpeed(), c.speed, 1e-4f) << c.micros;
    }
}

TEST_F(FrameTimerTest, FigureRefreshesOnEveryTwentyFirstUpdateFromThatFrameOnly)
{
    _timer.Start(60.0f);
    AlignToRefresh();

    // Twenty slow frames change nothing; the 21st, on time, sets the figure alone.
    for (int i = 0; i < 20; ++i) {
        Frame(kMicrosPerFrameAt60 * 3);
        EXPECT_NEAR(_timer.GetMeasuredFps(), 15.0f, 0.01f) << i;
    }
    Frame(1000000 / 60 + 1);
    EXPECT_NEAR(_timer.GetMeasuredFps(), 60.0f, 0.01f);

    for (int i = 0; i < 20; ++i) {
        Frame(kMicrosPerFrameAt60);
    }
    Frame(1000000 / 30);
    EXPECT_NEAR(_timer.GetMeasuredFps(), 30.0f, 0.01f);
}

TEST_F(FrameTimerTest, AFrameWithinOneCounterTickCountsAsOnTime)
{
    _timer.Start(60.0f);
    AlignToRefresh();
    for (int i = 0; i < 20; ++i) {
        Frame(kMicrosPerFrameAt60);
    }
    // The refreshing update itself takes no time: the figure must stay a number.
    Frame(0);
    EXPECT_FLOAT_EQ(_timer.GetSpeed(), 1.0f);
    EXPECT_TRUE(std::isfinite(_timer.GetMeasuredFps()));
    EXPECT_FLOAT_EQ(_timer.GetMeasuredFps(), 60.0f);

    Frame(kMicrosPerFrameAt60 * 2);
    EXPECT_NEAR(_timer.GetSpeed(), 2.0f, 1e-3f);
}
