// Rewrites numbers of the shipped description files and the effect library
// with extremes and fuzzed values, then starts the game from that content
// and plays the menu and a level headless (see content_mutation.h). Every
// number must be cut to its range where it is read: no fault, no undefined
// conversion, and bounded time and memory for each input.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "content_mutation.h"
#include "fuzz_log.h"

namespace {

// Frames of the level played for each input.
constexpr int kFrames = 300;

content_fuzz::CContentCopy& Copy()
{
    static content_fuzz::CContentCopy copy;
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string folder = "vantrel_fuzz_content_" + std::to_string(getpid());
    DiscardLog(folder.c_str());
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / folder;
    if (!Copy().Create(VANTREL_DATA_DIR, scratch))
        std::abort();
    static const std::filesystem::path removed = scratch;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(removed, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const content_fuzz::Input input = content_fuzz::Decode(data, size);
    Copy().Apply(input.rewrites);
    // The game runs in its content folder; libFuzzer keeps its own paths
    // relative to where it was started.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(Copy().Root());
    const content_fuzz::PlayCost cost = content_fuzz::PlayContent(input.level_choice, input.start_tick, kFrames);
    std::filesystem::current_path(started);
    // Numbers that make work per frame are capped where they are read.
    if (cost.slowest_frame > content_fuzz::kFrameSecondsLimit)
        std::abort();
    return 0;
}
