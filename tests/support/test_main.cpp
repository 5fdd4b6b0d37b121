// Entry point of every test executable: the tests always run headless, on
// SDL's offscreen video driver and its silent audio driver, whether started by
// CTest or by hand. A caller's own choice of driver is kept. Audio is mixed
// only when a test renders it (manual mixing), so sound tests hear exactly
// what they asked for, whichever test opened the output first. The save folder
// (and so the process log) goes to a temporary folder, never the user's own.
#include <dlfcn.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// Mesa's EGL and its software driver are loaded and unloaded with every window
// and GL context. Their few allocations that live until exit would then be
// reported by the leak checker with no library to name them by; kept resident,
// they carry the library's name and tests/lsan.supp passes over them. Our own
// code is never covered by that.
void KeepGlDriversResident()
{
    const char* libraries[] = {"libEGL.so.1", "libEGL_mesa.so.0"};
    for (const char* library : libraries)
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    const char* drivers[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/dri/swrast_dri.so",
    };
    for (const char* driver : drivers) {
        if (dlopen(driver, RTLD_NOW | RTLD_NODELETE))
            return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    KeepGlDriversResident();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VANTREL_AUDIO_MIX", "manual", 0);
    // Outlives every test and the process log, which is written until exit.
    static test_support::TempDir data_home;
    setenv("XDG_DATA_HOME", data_home.Path().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
