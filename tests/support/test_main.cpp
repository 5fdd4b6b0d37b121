// Entry point of every test executable: the tests always run headless, on
// SDL's offscreen video driver and its silent audio driver, whether started by
// CTest or by hand. A caller's own choice of driver is kept.
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
