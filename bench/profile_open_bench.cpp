// The profile database's open at start on a well-played profile: a pilot
// with 1,000 hiscores. OpenWithCheck is the store's whole start (schema,
// the quick check of every page, the catalogue, ranks and pilots);
// QuickCheckOnly is the check by itself, its share of the start.
//   build/normal/bench/profile_open_bench
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/save_dir.h"
#include "profiles/database.h"
#include "profiles/query.h"
#include "profiles/user_profiles.h"

#include "headless_bench_main.h"

namespace {

constexpr int kHiscores = 1000;

// The database of the data home, made once for every benchmark.
const std::string& PlayedProfile()
{
    static const std::string path = [] {
        CSaveDir save_dir;
        PROFILES::CUserProfiles profiles(&save_dir);
        profiles.Init();
        profiles.AddPlayer("Tamsin");
        const unsigned player = profiles.GetPlayerCount() - 1;
        for (int i = 0; i < kHiscores; ++i)
            profiles.AddHiScore(player, 1000 + 7 * i);
        return profiles.GetPath();
    }();
    return path;
}

void OpenWithCheck(benchmark::State& state)
{
    PlayedProfile();
    CSaveDir save_dir;
    for (auto _ : state) {
        PROFILES::CUserProfiles profiles(&save_dir);
        profiles.Init();
        benchmark::DoNotOptimize(profiles.GetPlayerCount());
    }
}

void QuickCheckOnly(benchmark::State& state)
{
    db::database connection(PlayedProfile());
    for (auto _ : state) {
        db::query check;
        connection.Prepare("pragma quick_check", check);
        benchmark::DoNotOptimize(check.GetString("quick_check"));
    }
    state.counters["file_kb"] = double(std::filesystem::file_size(PlayedProfile())) / 1024.0;
}

} // namespace

BENCHMARK(OpenWithCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(QuickCheckOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::HeadlessMain(argc, argv, "vantrel_profile_bench");
}
