// The clock in force can be replaced by a manual one and restored.
#include "platform/clock.h"

#include <gtest/gtest.h>

// The manual clock starts with 1500 ms on it before it is put in force, so the first read checks
// that the scope reports the manual clock's own count.
TEST(Clock, ManualClockReplacesTheSystemClockUntilRestored)
{
    platform::CManualClock manual;
    manual.AdvanceMs(1500);
    {
        platform::CScopedClock scope(manual);
        EXPECT_EQ(platform::Clock().TickMs(), 1500u);
        manual.AdvanceMicros(2500);
        // 1500 ms plus 2500 µs is 1502.5 ms: TickMs drops the fraction to 1502, while Counter
        // gives 1502500, which means it counts microseconds.
        EXPECT_EQ(platform::Clock().TickMs(), 1502u);
        EXPECT_EQ(platform::Clock().Counter(), 1502500u);
    }
    // Once the scope has ended, Clock() no longer hands out the manual clock.
    EXPECT_NE(&platform::Clock(), static_cast<platform::IClock*>(&manual));
}

TEST(Clock, SystemClockIsMonotonic)
{
    const auto first = platform::Clock().Counter();
    const auto second = platform::Clock().Counter();
    // Two reads in a row may be equal, so the test only asks that the counter never goes back.
    EXPECT_LE(first, second);
    EXPECT_GT(platform::Clock().CounterFrequency(), 0u);
}
