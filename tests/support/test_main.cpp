// Entry point of every test executable: the tests always run headless, on
// SDL's offscreen video driver and its silent audio driver, whether started by
// CTest or by hand. A caller's own choice of driver is kept. Audio is mixed
// only when a test renders it (manual mixing), so sound tests hear exactly
// what they asked for, whichever test opened the output first. The save folder
// (and so the process log) goes to a temporary folder, never the user's own.
// Each test starts from the process as it was before the first one: the
// working folder and the environment are put back after every test, as is
// what the layers under test keep (support/engine_state.h and the other
// support/*_state.h), so the tests of one program pass in any order, all in
// one process.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/log_file.h"
#include "support/engine_state.h"
#include "support/test_support.h"

extern char** environ;

namespace {

// Mesa's EGL and its software driver are loaded and unloaded with every window
// and GL context. Their few allocations that live until exit would then be
// reported by the leak checker with no library to name them by; kept resident,
// they carry the library's name and tests/lsan.supp passes over them. Our own
// code is never covered by that. Without the leak checker they are kept only
// for a process that runs several tests, which then loads them once: loading
// them costs a fifth of a second, more than many a test, and CTest starts a
// process for each test, most of which draw nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeaksChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeaksChecked = true;
#else
constexpr bool kLeaksChecked = false;
#endif
#else
constexpr bool kLeaksChecked = false;
#endif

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

std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals != nullptr)
            variables.emplace(std::string(*entry, size_t(equals - *entry)), std::string(equals + 1));
    }
    return variables;
}

// Whether GoogleTest started this process to run one death test's statement.
bool IsDeathTestChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "gtest_internal_run_death_test") != nullptr)
            return true;
    }
    return false;
}

class FreshProcessForEachTest : public testing::EmptyTestEventListener {
public:
    FreshProcessForEachTest() : _folder(std::filesystem::current_path()), _environment(Environment()) {}

    void OnTestIterationStart(const testing::UnitTest& unit_test, int) override
    {
        if (kLeaksChecked || unit_test.test_to_run_count() > 1)
            KeepGlDriversResident();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        test_support::AfterEachTest::RunAfterTest();
        RestoreEnvironment();
        std::error_code error;
        std::filesystem::current_path(_folder, error);
    }

private:
    void RestoreEnvironment() const
    {
        for (const auto& [name, value] : Environment()) {
            if (_environment.count(name) == 0)
                unsetenv(name.c_str());
        }
        for (const auto& [name, value] : _environment)
            setenv(name.c_str(), value.c_str(), 1);
    }

    const std::filesystem::path _folder;
    const std::map<std::string, std::string> _environment;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VANTREL_AUDIO_MIX", "manual", 0);
    // Outlives every test and the process log, which is written until exit.
    static test_support::TempDir data_home;
    setenv("XDG_DATA_HOME", data_home.Path().c_str(), 1);
    // The process log finds its folder on first use: opened here, it lives in
    // that folder, not in the passing save folder of whichever test logs first.
    // A death test's child process is left to open it where its test says.
    if (!IsDeathTestChild(argc, argv))
        GetLog();
    testing::InitGoogleTest(&argc, argv);
    test_support::AfterEachTest::SaveBeforeTests();
    // Owned by GoogleTest's list of listeners from here on.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessForEachTest);
    return RUN_ALL_TESTS();
}
