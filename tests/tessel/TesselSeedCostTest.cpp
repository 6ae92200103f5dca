// Every seed of the Tessel fuzz target costs Tessel little memory: a header
// that announces a picture beyond the largest Tessel decodes, or another size
// than the output was made for, never gets the codec to make its buffers for
// it. The heap of the whole process, the codec's own blocks included, is
// counted through the sanitizer's allocation hooks, so the test is a program
// alone; its time is the benchmark's (bench/tessel).
#include <gtest/gtest.h>

#include "decoders/tessel/fuzz/TesselFuzzInput.h"
#include "tools/fuzzcorpus/TesselSeeds.h"
#include "tools/heapmeter/MallocMeter.h"

namespace {

constexpr size_t kMostHeapBytes = 50u << 20;

TEST(TesselSeedCost, EverySeedStaysWithinFiftyMegabytes) {
    if (!mallocmeter::available()) GTEST_SKIP() << "the heap is counted only under AddressSanitizer";
    for (const tessel_fuzz::Seed& seed : tessel_fuzz::seeds()) {
        SCOPED_TRACE(seed.name);
        const size_t before = mallocmeter::bytesInUse();
        mallocmeter::resetPeak();
        EXPECT_GT(tessel_fuzz::runInput(seed.input), 0u);
        const size_t heap = mallocmeter::peakBytes() - before;
        EXPECT_LE(heap, kMostHeapBytes) << heap << " bytes";
    }
}

}  // namespace
