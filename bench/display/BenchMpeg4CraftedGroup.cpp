// A crafted MPEG-4 group against the clean group it was made from, through
// the decode context over Tessel and xvid on a drive in memory: each pass
// enters the group (read, checks) and steps through its 30 frames as playback
// does. The crafted copies announce 8191 x 8191 in one frame, in the sequence
// header or in every frame, or carry random bytes for every picture. Each
// run reports its processor time and the most heap in use after a decode (xvid keeps
// the buffers it makes for a size until the next size); after the runs the
// time of each crafted group is printed against the clean one's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "display/Mpeg4DecodeContext.h"
#include "storage/MemoryDrives.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/TNoxTool.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace {

using mpeg4fixtures::EncodedGroup;

constexpr int kFrames = 30;
// The same record twice, so that every pass enters a group anew.
constexpr uint32_t kSectors[2] = {64, 4160};
constexpr size_t kDriveBytes = 4u << 20;

const EncodedGroup& cleanGroup() {
    static const EncodedGroup group = mpeg4fixtures::encodeMovingPictures({.frameCount = kFrames});
    return group;
}

std::vector<uint8_t> hugeHeaderBefore(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> crafted = mpeg4fixtures::layerHeader({.width = 8191, .height = 8191});
    crafted.insert(crafted.end(), bytes.begin(), bytes.end());
    return crafted;
}

void BM_Mpeg4Group(benchmark::State& state, const std::function<void(EncodedGroup&)>& craft) {
    EncodedGroup group = cleanGroup();
    craft(group);
    const std::vector<uint8_t> record = mpeg4fixtures::packMpeg4Block(group, {});
    MemoryDrives drives;
    drives.drive(0).assign(kDriveBytes, 0);
    for (const uint32_t sector : kSectors)
        std::copy(record.begin(), record.end(), drives.drive(0).begin() + ptrdiff_t(sector) * 512);
    TNoxTool tool(drives);
    display::Mpeg4DecodeContext context;
    MemoryStream read;
    const size_t baseline = benchfigures::heapBytesInUse();
    size_t heap = 0;
    size_t pass = 0;
    for (auto _ : state) {
        const uint32_t sector = kSectors[pass++ % 2];
        for (int frame = 1; frame <= kFrames; ++frame) {
            context.setMpeg4WantedFrame(frame);
            benchmark::DoNotOptimize(decodeMpeg4GroupAt(tool, context, Mpeg4GroupPlace::onDisk(0, sector),
                                                        display::kMpeg4Preview, read));
            heap = std::max(heap, benchfigures::heapBytesInUse());
        }
        drives.clearTransfers();
    }
    state.counters["heap MB"] = double(heap > baseline ? heap - baseline : 0) / 1048576.0;
}

BENCHMARK_CAPTURE(BM_Mpeg4Group, clean, [](EncodedGroup&) {})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mpeg4Group, one_frame_announces_8191x8191,
                  [](EncodedGroup& g) { g.frames[3] = hugeHeaderBefore(g.frames[3]); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mpeg4Group, sequence_header_announces_8191x8191,
                  [](EncodedGroup& g) { g.sequenceHeader = hugeHeaderBefore(g.sequenceHeader); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mpeg4Group, every_frame_announces_8191x8191,
                  [](EncodedGroup& g) {
                      for (auto& frame : g.frames) frame = hugeHeaderBefore(frame);
                  })
    ->Unit(benchmark::kMillisecond);
// Pictures of the group's own size whose bits are noise behind the picture start code.
BENCHMARK_CAPTURE(BM_Mpeg4Group, every_picture_random,
                  [](EncodedGroup& g) {
                      std::mt19937 random(5);
                      for (auto& frame : g.frames)
                          for (size_t i = 4; i < frame.size(); ++i) frame[i] = uint8_t(random());
                  })
    ->Unit(benchmark::kMillisecond);

void printComparison(const benchfigures::FigureReporter& figures) {
    const std::string prefix = "BM_Mpeg4Group/";
    const double clean = figures[prefix + "clean"];
    std::printf("\n720x576 MPEG-4 group of %d frames, entered and stepped through (goal: crafted at most 3x clean):\n",
                kFrames);
    std::printf("  clean                                %8.2f ms of processor time\n", clean);
    for (const char* name : {"one_frame_announces_8191x8191", "sequence_header_announces_8191x8191",
                             "every_frame_announces_8191x8191", "every_picture_random"}) {
        const double crafted = figures[prefix + name];
        std::printf("  %-36s %8.2f ms  %6.2fx clean\n", name, crafted, clean > 0 ? crafted / clean : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!benchfigures::initialize(argc, argv, 5)) return 1;
    // Processor time: the decoding runs on one thread, and others' work on the machine shifts it least.
    benchfigures::FigureReporter reporter("median", benchfigures::cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printComparison(reporter);
    return 0;
}
