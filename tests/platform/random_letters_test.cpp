// The letters of temporary names: the system's generator is never waited
// for, a call a signal cut short is made again, and a generator with
// nothing to give still leaves names no one guesses from the last one.
#include "platform/random_letters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <sys/random.h>

namespace {

// What the stand-in generator answers, call by call: a negative number
// fails with that errno, else that many bytes of `bytes` (from where the
// last answer stopped) are given.
struct Script {
    std::vector<int> answers;
    std::string bytes;
    std::size_t given = 0;
    std::vector<unsigned int> flags;
};
Script* g_script = nullptr;

ssize_t ScriptedGenerator(void* buffer, std::size_t length, unsigned int flags)
{
    Script& script = *g_script;
    const std::size_t call = script.flags.size();
    script.flags.push_back(flags);
    const int answer = call < script.answers.size() ? script.answers[call] : -EAGAIN;
    if (answer < 0) {
        errno = -answer;
        return -1;
    }
    const std::size_t count = std::min<std::size_t>(std::size_t(answer), length);
    std::memcpy(buffer, script.bytes.data() + script.given, count);
    script.given += count;
    return ssize_t(count);
}

class RandomLetters : public testing::Test {
protected:
    Script script;
    void SetUp() override { g_script = &script; }
    void TearDown() override { g_script = nullptr; }
};

// Bytes 0, 1, 26, 61, 62 and 255 pick A, B, a, 9, A and H (255 % 62 = 7).
TEST_F(RandomLetters, ACallCutShortBySignalsIsMadeAgainWithoutWaitingForTheGenerator)
{
    script.answers = {-EINTR, -EINTR, 2, -EINTR, 4};
    script.bytes = std::string("\x00\x01\x1a\x3d\x3e\xff", 6);
    EXPECT_EQ(platform::RandomLetters(6, &ScriptedGenerator), "ABa9AH");
    ASSERT_EQ(script.flags.size(), 5u);
    for (const unsigned int flags : script.flags)
        EXPECT_EQ(flags, unsigned(GRND_NONBLOCK));
}

// Before the system's pool is seeded (EAGAIN), or on a system without the
// call (ENOSYS), the letters come from elsewhere: still of the alphabet,
// never the same twice in a row.
TEST_F(RandomLetters, AGeneratorWithNothingToGiveStillYieldsLettersThatChange)
{
    for (const int error : {EAGAIN, ENOSYS}) {
        script = {};
        script.answers.assign(100, -error);
        std::set<std::string> seen;
        for (int i = 0; i < 20; ++i) {
            const std::string letters = platform::RandomLetters(6, &ScriptedGenerator);
            ASSERT_EQ(letters.size(), 6u);
            EXPECT_EQ(letters.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
                      std::string::npos)
                << letters;
            seen.insert(letters);
        }
        EXPECT_EQ(seen.size(), 20u) << "errno " << error;
        EXPECT_EQ(script.flags.size(), 20u) << "the generator is asked once a call, not held in a loop";
    }
}

} // namespace
