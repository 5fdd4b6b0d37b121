// The test suites build and run headless: the environment that every suite
// relies on is in place.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

TEST(HeadlessEnvironment, VideoAndAudioDriversAreHeadless)
{
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const char* audio = std::getenv("SDL_AUDIODRIVER");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(std::string(video), "offscreen");
    EXPECT_EQ(std::string(audio), "dummy");
}
