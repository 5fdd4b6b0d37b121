// Entry point of every test executable: the tests always run headless, on
// SDL's offscreen video driver and its silent audio driver, whether started by
// CTest or by hand. A caller's own choice of driver is kept. Audio is mixed
// only when a test renders it (manual mixing), so sound tests hear exactly
// what they asked for, whichever test opened the output first. The save folder
// (and so the process log) goes to a temporary folder, never the user's own.
#include <cstdlib>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// The software GL driver and its EGL vendor library keep blocks they never
// free, and they are unloaded when a test closes its window, long before the
// leak check at exit; the check can then no longer tell whose blocks they are
// and the suppressions of tests/lsan.supp miss them. Keeping both loaded lets
// them match.
void KeepGlDriverLoaded()
{
    constexpr int kFlags = RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE;
    dlopen("libEGL_mesa.so.0", kFlags);
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                             "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, kFlags))
            return;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VANTREL_AUDIO_MIX", "manual", 0);
    // Outlives every test and the process log, which is written until exit.
    static test_support::TempDir data_home;
    setenv("XDG_DATA_HOME", data_home.Path().c_str(), 1);
    KeepGlDriverLoaded();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
