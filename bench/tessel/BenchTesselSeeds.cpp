// What each seed of the Tessel fuzz target costs Tessel: one run of the input
// as the fuzz target makes it (a decoder of its own, every frame through
// Tessel's C interface), its processor time and the most heap in use after
// any of its decode calls (the codec keeps the buffers it makes for a size
// until the decoder goes). After the runs each seed's figures are printed
// against the goal: below 0.1 s and 50 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "BenchFigures.h"
#include "decoders/tessel/fuzz/TesselFuzzInput.h"
#include "tools/fuzzcorpus/TesselSeeds.h"

namespace {

constexpr double kGoalMs = 100;
constexpr double kGoalHeapMb = 50;

void runSeed(benchmark::State& state, const tessel_fuzz::Seed& seed) {
    const size_t baseline = benchfigures::heapBytesInUse();
    size_t heap = baseline;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessel_fuzz::runInput(
            seed.input, [&heap] { heap = std::max(heap, benchfigures::heapBytesInUse()); }));
    }
    state.counters["heap MB"] = double(heap - baseline) / 1048576.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<tessel_fuzz::Seed> seeds = tessel_fuzz::seeds();
    for (const tessel_fuzz::Seed& seed : seeds) {
        benchmark::RegisterBenchmark(("BM_TesselSeed/" + seed.name).c_str(), runSeed, seed)
            ->Unit(benchmark::kMillisecond);
    }
    if (!benchfigures::initialize(argc, argv, 3)) return 1;
    benchfigures::FigureReporter reporter("median", benchfigures::cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nTessel fuzz seeds, one run each (goal: below %.0f ms and %.0f MB):\n", kGoalMs, kGoalHeapMb);
    for (const tessel_fuzz::Seed& seed : seeds) {
        const double ms = reporter["BM_TesselSeed/" + seed.name];
        const double mb = reporter.counter("BM_TesselSeed/" + seed.name, "heap MB");
        const char* verdict = ms == 0 ? "not run" : ms < kGoalMs && mb < kGoalHeapMb ? "within" : "OVER";
        std::printf("  %-32s %5zu bytes %9.2f ms %8.1f MB  %s\n", seed.name.c_str(), seed.input.size(), ms, mb,
                    verdict);
    }
    return 0;
}
