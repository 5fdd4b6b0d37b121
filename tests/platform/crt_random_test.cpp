// The generator reproduces the runtime's sequence for a seed, including the
// default seed, and stays within 15 bits.
#include "platform/crt_random.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(platform::CrtRand());
    }
    return values;
}

} // namespace

TEST(CrtRandom, SeedsGiveTheRuntimeSequence)
{
    struct Case {
        uint32_t seed;
        std::vector<int> first;
    };
    // Values computed by hand from state = state * 214013 + 2531011, (state >> 16) & 0x7fff.
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {548485, {21687, 23748, 29499}},
    };
    for (const Case& c : cases) {
        platform::CrtSrand(c.seed);
        const std::vector<int> drawn = Draw(static_cast<int>(c.first.size()));
        EXPECT_EQ(drawn, c.first) << "seed " << c.seed;
    }

    platform::CrtSrand(548485);
    const std::vector<int> once = Draw(50);
    platform::CrtSrand(548485);
    EXPECT_EQ(Draw(50), once);
}

TEST(CrtRandom, AnUnseededProcessStartsFromSeedOne)
{
    // A fresh process, so that no earlier draw of this suite moves the state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(platform::CrtRand() == 41 && platform::CrtRand() == 18467 ? 0 : 1),
                testing::ExitedWithCode(0), "");
}

TEST(CrtRandom, ValuesStayWithinFifteenBitsAndCoverTheRange)
{
    platform::CrtSrand(0xFFFFFFFFu);
    int lowest = platform::kCrtRandMax;
    int highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int value = platform::CrtRand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::kCrtRandMax);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, 16);
    EXPECT_GT(highest, platform::kCrtRandMax - 16);
}
