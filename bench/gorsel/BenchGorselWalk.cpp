// The start-up cost of a huge 5802 disk: GetQuillonListFrom5802 over a chain
// of 4,194,304 one-sector stream headers (2 GiB, in 65,536 recordings with an
// alarm each, far more than the table holds), against reading the same
// sectors sequentially with pread in 1 MB pieces. Both read the image from
// the page cache after a warm-up pass. After the runs it prints the fastest
// time of each, their ratio, and the heap the walk took at its peak.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RawDrives.h"
#include "storage/gorsel/Gorsel.h"
#include "tools/heapmeter/HeapMeter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

constexpr uint32_t kHeaders = 4194304;
constexpr uint32_t kHeadersPerRecording = 64;
constexpr uint64_t kChainBytes = uint64_t(kHeaders) * 512;
constexpr size_t kPieceBytes = 1 << 20;
constexpr unsigned int kRowRoom = 4000 * 184;
constexpr unsigned int kAlarmRoom = 8000 * 40;

struct Figures {
    double walkSeconds = 1e9;
    double preadSeconds = 1e9;
    size_t walkPeakHeap = 0;
    unsigned int rowBytes = 0;
};
Figures figures;

std::string imagePath() {
    return (std::filesystem::temp_directory_path() / ("quillon-bench-5802-" + std::to_string(::getpid()) + ".img"))
        .string();
}

// The chain starts right after the signature sector and fills 2 GiB.
void writeChain(const std::string& path) {
    mediawriter::Disk5802Options options;
    options.sizeBytes = kChainBytes + (1 << 20);
    mediawriter::Disk5802Writer disk(path, options);
    disk.finish();
    mediawriter::Stream5802Writer stream(disk.image(), 1);
    mediawriter::StreamRecording5802 r;
    r.headers = kHeadersPerRecording;
    r.pictures = false;
    r.audio = false;
    r.alarms = {{.firstHeader = 10, .headers = 4, .event = 3, .channel = 1}};
    for (uint32_t k = 0; k < kHeaders / kHeadersPerRecording; ++k) stream.addRecording(r);
    stream.finish();
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One walk over drive 0; false when the library failed.
bool walkOnce() {
    static std::vector<uint8_t> rows(kRowRoom), alarms(kAlarmRoom);
    unsigned int rowBytes = kRowRoom, alarmBytes = kAlarmRoom;
    const size_t before = heapmeter::bytesInUse();
    heapmeter::resetPeak();
    const auto start = std::chrono::steady_clock::now();
    const int result = GetQuillonListFrom5802(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0);
    figures.walkSeconds = std::min(figures.walkSeconds, seconds(std::chrono::steady_clock::now() - start));
    figures.walkPeakHeap = std::max(figures.walkPeakHeap, heapmeter::peakBytes() - before);
    figures.rowBytes = rowBytes;
    return result == 1;
}

// One pass over the chain's sectors; false when a read failed.
bool preadOnce(const std::string& path) {
    static std::vector<uint8_t> piece(kPieceBytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t at = 0; at < kChainBytes + 512; at += kPieceBytes)
        ok = ok && ::pread(fd, piece.data(), kPieceBytes, static_cast<off_t>(at)) > 0;
    benchmark::DoNotOptimize(piece.data());
    figures.preadSeconds = std::min(figures.preadSeconds, seconds(std::chrono::steady_clock::now() - start));
    ::close(fd);
    return ok;
}

void BM_GorselWalk(benchmark::State& state) {
    for (auto _ : state) {
        if (!walkOnce()) state.SkipWithError("GetQuillonListFrom5802 failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChainBytes));
}

void BM_SequentialPread(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        if (!preadOnce(path)) state.SkipWithError("pread failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChainBytes));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string path = imagePath();
    std::printf("writing a chain of %u stream headers into %s ...\n", kHeaders, path.c_str());
    writeChain(path);
    ::setenv("QUILLON_DRIVES", path.c_str(), 1);
    platform::forgetDrives();

    benchmark::RegisterBenchmark("gorsel_walk/4194304_headers", BM_GorselWalk)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("pread_1MB_pieces/same_sectors", BM_SequentialPread, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Warm-up: one pass of each puts the image in the page cache and the
    // drive's descriptor in place; the figures start afresh after it.
    walkOnce();
    preadOnce(path);
    figures = {};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(path);

    std::printf("\n%-34s %12s\n", "what", "fastest s");
    std::printf("%-34s %12.3f\n", "5802 walk (GetQuillonListFrom5802)", figures.walkSeconds);
    std::printf("%-34s %12.3f\n", "pread in 1 MB pieces (reference)", figures.preadSeconds);
    std::printf("ratio walk / pread: %.2f (goal at most 1.5)\n", figures.walkSeconds / figures.preadSeconds);
    std::printf("walk's peak heap: %.1f KiB (rows delivered: %u of 4000)\n", figures.walkPeakHeap / 1024.0,
                figures.rowBytes / 184);
    return 0;
}
