// The start-up check of the description files over the shipped content: every
// description file read, and every name in them followed as play would follow
// it, once per iteration. It runs before the first window at every start.
//   build/normal/bench/content_check_bench
#include <benchmark/benchmark.h>

#include <string>

#include "app/content_check.h"

#include "headless_bench_main.h"

namespace {

void ShippedContentCheck(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string reason = CheckDescriptionFiles();
        if (!reason.empty()) {
            state.SkipWithError(reason.c_str());
            return;
        }
    }
}
BENCHMARK(ShippedContentCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::HeadlessMain(argc, argv, "vantrel_content_check_bench");
}
