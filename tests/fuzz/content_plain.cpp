// The content fuzzer without libFuzzer, for the project's own configurations
// (the sanitizer build among them): random inputs of the same form as
// fuzz_content's, for a given time: half the rewrites are of numbers, most
// from the table of extremes, half of structure and names (elements
// repeated or removed, lists lengthened or emptied, names swapped).
// An input that faults, has a frame that takes longer than a second of
// processor time, or grows the process by more than the memory limit fails
// the run; it is written out as a file that
// fuzz_content or this program (given the file) plays again. The input with
// the slowest frame so far is kept as content-slowest-<seed>.bin.
//   content_plain <seconds> [seed] [input file]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "content_mutation.h"
#include "fuzz_log.h"

namespace {

constexpr int kFrames = 300;
// An input's play may grow the process by this much (the caps on what
// description files make keep it far below); frames are held to
// content_fuzz::kFrameSecondsLimit.
constexpr long kGrowthLimitKb = 512 * 1024;

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::vector<uint8_t> RandomInput(std::mt19937& random)
{
    content_fuzz::Input input;
    input.level_choice = random() % 256;
    input.start_tick = int(random() % content_fuzz::kLatestStartTick);
    const int count = 1 + int(random() % 6);
    for (int i = 0; i < count; ++i) {
        content_fuzz::Rewrite rewrite;
        rewrite.file = uint8_t(random());
        rewrite.number = uint16_t(random());
        if (random() % 2 == 0) {
            // Mostly the table's extremes, sometimes any integer or float.
            rewrite.kind = uint8_t(random() % 8 < 6 ? 0 : 2 + random() % 2);
        } else {
            // Structure and names: each kind of rewrite alike.
            rewrite.kind = uint8_t(0x80 + (random() % 8) * 0x10);
        }
        rewrite.payload = uint32_t(random());
        input.rewrites.push_back(rewrite);
    }
    std::vector<uint8_t> bytes;
    content_fuzz::Encode(input, bytes);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: content_plain <seconds> [seed] [input file]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const unsigned seed = argc >= 3 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : unsigned(std::random_device{}());
    const std::string folder = "vantrel_content_plain_" + std::to_string(getpid());
    DiscardLog(folder.c_str());
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / folder;
    content_fuzz::CContentCopy copy;
    if (!copy.Create(VANTREL_DATA_DIR, scratch)) {
        std::fprintf(stderr, "content_plain: the shipped content was not found in %s\n", VANTREL_DATA_DIR);
        return 2;
    }
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(copy.Root());

    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    int runs = 0;
    int status = 0;
    double slowest = 0;
    long most_growth = 0;
    for (;;) {
        std::vector<uint8_t> bytes;
        if (argc >= 4) {
            std::ifstream in(home / argv[3], std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        } else {
            bytes = RandomInput(random);
        }
        // Written before it plays: a fault leaves it behind (an input given
        // as a file is kept where it is).
        const bool replaying = argc >= 4;
        const std::filesystem::path kept =
            replaying ? home / argv[3] : home / ("content-input-" + std::to_string(seed) + ".bin");
        if (!replaying)
            std::ofstream(kept, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

        const content_fuzz::Input input = content_fuzz::Decode(bytes.data(), bytes.size());
        copy.Apply(input.rewrites);
        const long peak_before = PeakKb();
        const content_fuzz::PlayCost cost = content_fuzz::PlayContent(input.level_choice, input.start_tick, kFrames);
        const long growth = PeakKb() - peak_before;
        ++runs;
        if (!replaying && cost.slowest_frame > slowest) {
            // The slowest input so far is kept for a closer look.
            std::ofstream(home / ("content-slowest-" + std::to_string(seed) + ".bin"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        slowest = std::max(slowest, cost.slowest_frame);
        most_growth = std::max(most_growth, growth);
        if (cost.slowest_frame > content_fuzz::kFrameSecondsLimit || growth > kGrowthLimitKb) {
            std::fprintf(stderr,
                         "content_plain: an input's slowest frame took %.2f s and its play grew the process by %ld MB "
                         "(kept in %s)\n",
                         cost.slowest_frame, growth / 1024, kept.c_str());
            status = 1;
            break;
        }
        if (replaying)
            break;
        std::filesystem::remove(kept);
        if (
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            break;
    }
    std::filesystem::current_path(home);
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    std::printf("content_plain: %d inputs played (seed %u)%s; slowest frame %.3f s, most growth %ld MB\n", runs, seed,
                status ? ", one failed" : "", slowest, most_growth / 1024);
    return status;
}
