// The main of a benchmark of the game headless: SDL's offscreen video and
// dummy audio (unless the environment picks others), a data home of its own
// under the temporary folder (removed afterwards) so no player's profiles are
// touched, the shipped content as the working folder. `run` runs between
// SDL_Init and SDL_Quit; by default it runs the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace bench {

// Google Benchmark over the command line, for what is registered now.
inline void RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

inline int HeadlessMain(int argc, char** argv, const char* home_name,
                        const std::function<void(int&, char**)>& run = RunBenchmarks)
{
    namespace fs = std::filesystem;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path home = fs::temp_directory_path() / home_name;
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    fs::current_path(VANTREL_DATA_DIR);
    SDL_Init(SDL_INIT_VIDEO);
    run(argc, argv);
    SDL_Quit();
    fs::remove_all(home);
    return 0;
}

} // namespace bench
