// The main form beside the export dialog (offscreen), on a disk whose MPEG-4
// recording is clean and on one where the group the dialog previews is
// crafted to announce 8176 x 8176 in every entry: the form holds the first
// group and steps four frames into it, the dialog opens, previews the third
// group and closes, and the form steps one frame back (tests/shell
// HeldGroupScenario). Each run reports its time and the most heap the
// process held after a pass (the codec keeps the buffers it made for a size
// until the next size comes); after the runs the crafted disk's figures are
// printed against the clean one's (goal: at most 3x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "BenchFigures.h"
#include "BenchForms.h"
#include "shell/QuillonApplication.h"
#include "tests/shell/HeldGroupScenario.h"

namespace {

void BM_StepsBesideTheDialog(benchmark::State& state, bool crafted) {
    shell_test::FormOnMedia media;
    const QString image = media.path(QStringLiteral("disk.img"));
    shell_test::writeHeldGroupDisk(image, crafted);
    shell::StartForms forms = media.start(image);
    size_t heap = 0;
    for (auto _ : state) {
        shell_test::stepBesideTheExportDialog(*forms.marlet);
        heap = std::max(heap, benchfigures::heapBytesInUse());
    }
    state.counters["heap MB"] = double(heap) / 1048576.0;
}

BENCHMARK_CAPTURE(BM_StepsBesideTheDialog, clean, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepsBesideTheDialog, crafted, true)->Unit(benchmark::kMillisecond);

void printComparison(const benchfigures::FigureReporter& figures) {
    const double clean = figures["BM_StepsBesideTheDialog/clean"];
    const double crafted = figures["BM_StepsBesideTheDialog/crafted"];
    const double cleanMb = figures.counter("BM_StepsBesideTheDialog/clean", "heap MB");
    const double craftedMb = figures.counter("BM_StepsBesideTheDialog/crafted", "heap MB");
    std::printf("\nHeld group, four steps, the export dialog on the third group, one step back (goal: crafted at most "
                "3x clean):\n");
    std::printf("  clean    %9.2f ms %8.1f MB\n", clean, cleanMb);
    std::printf("  crafted  %9.2f ms %8.1f MB  %6.2fx the time, %6.2fx the heap\n", crafted, craftedMb,
                clean > 0 ? crafted / clean : 0.0, cleanMb > 0 ? craftedMb / cleanMb : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUILLON_AUDIO")) qputenv("QUILLON_AUDIO", "null");
    shell::QuillonApplication application(argc, argv);
    if (!benchfigures::initialize(argc, argv, 3)) return 1;
    benchfigures::FigureReporter reporter("median", benchfigures::realTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printComparison(reporter);
    return 0;
}
