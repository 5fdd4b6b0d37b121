// Entry point of every test executable: the tests always run headless, on
// SDL's offscreen video driver and its silent audio driver, whether started by
// CTest or by hand. A caller's own choice of driver is kept. Audio is mixed
// only when a test renders it (manual mixing), so sound tests hear exactly
// what they asked for, whichever test opened the output first. The save folder
// (and so the process log) goes to a temporary folder, never the user's own.
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/test_support.h"

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VANTREL_AUDIO_MIX", "manual", 0);
    // Outlives every test and the process log, which is written until exit.
    static test_support::TempDir data_home;
    setenv("XDG_DATA_HOME", data_home.Path().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
