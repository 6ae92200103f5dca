// What a click on the position bar of a 5802 recording costs: the search of
// the header at the clicked position by its running number, over the raw
// drives as the program reads them, on the sample 5802 disk our writer makes
// and on a copy damaged as a failing disk leaves it (200 bits flipped in its
// first 0x230000 bytes, from a fixed seed), with the recording's bounds as
// its row gives them and with a last sector of 0xFFFFFFF0, as a damaged row
// can claim. Each move goes to the next of a fixed list of positions over
// the whole recording. It prints the bytes read and the time per move of
// each, and the damaged figures against the clean ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "platform/RawDrives.h"
#include "storage/DriveAccess.h"
#include "storage/DriveSectorReader.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/gorsel/StreamWalk.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

constexpr uint64_t kDamagedBytes = 0x230000;
constexpr int kFlippedBits = 200;
constexpr uint32_t kSearchBytes = 8192 * 512;
constexpr int kMoves = 16;

// The process's raw drives, with the bytes of every read counted.
class CountingDrives final : public DriveAccess {
public:
    int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) override {
        bytesRead += n;
        return rawDriveAccess().read(drive, byteOffset, destination, n);
    }
    int64_t write(int, uint64_t, const void*, size_t) override { return -1; }
    int64_t sizeBytes(int drive) override { return rawDriveAccess().sizeBytes(drive); }
    bool geometry(int drive, platform::DriveGeometry& geometry) override {
        return rawDriveAccess().geometry(drive, geometry);
    }
    uint64_t bytesRead = 0;
};

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first recording's bounds, as the 5802 library lists the clean disk.
StreamBounds firstRecording(const std::vector<uint8_t>& image) {
    const gorsel::StreamListing listing = gorsel::walkStream(
        [&image](uint32_t lba) -> const uint8_t* {
            return uint64_t(lba + 1) * 512 <= image.size() ? image.data() + size_t(lba) * 512 : nullptr;
        },
        uint32_t(image.size() / 512));
    if (listing.rows.empty()) return {};
    const TEntryRow5802& row = listing.rows.front();
    return StreamBounds::fromRow5802(row);
}

struct Case {
    std::string name;
    int drive;
    StreamBounds bounds;
};

struct Figures {
    uint64_t bytesPerMove = 0;
};
std::vector<Figures> figures;

void BM_Seek(benchmark::State& state, const Case& c, size_t slot) {
    CountingDrives drives;
    TNoxTool tool(drives);
    DriveSectorReader sectors(tool, c.drive);
    std::vector<uint8_t> search(kSearchBytes);
    std::vector<uint8_t> header(512);
    const uint32_t span = c.bounds.LastPosition - c.bounds.FirstPosition;
    uint64_t moves = 0;
    for (auto _ : state) {
        for (int k = 0; k < kMoves; ++k) {
            const uint32_t index = uint32_t(uint64_t(span) * uint64_t((k * 7) % kMoves) / (kMoves - 1));
            benchmark::DoNotOptimize(seekStreamHeader(sectors, {search, header}, c.bounds, index));
        }
        moves += kMoves;
    }
    figures[slot].bytesPerMove = moves ? drives.bytesRead / moves : 0;
    state.counters["bytes/move"] = double(figures[slot].bytesPerMove);
    state.SetItemsProcessed(int64_t(moves));
}

}  // namespace

int main(int argc, char** argv) {
    if (!benchfigures::initialize(argc, argv, 3)) return 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillon-bench-seek-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string clean = (folder / "disk5802.img").string();
    const std::string damaged = (folder / "damaged5802.img").string();
    mkdisk::writeSample5802Disk(clean);
    std::vector<uint8_t> bytes = readFile(clean);
    const StreamBounds bounds = firstRecording(bytes);
    std::mt19937 random(5802);
    for (int i = 0; i < kFlippedBits; ++i) {
        const uint64_t bit = random() % (kDamagedBytes * 8);
        bytes[size_t(bit / 8)] ^= uint8_t(1u << (bit % 8));
    }
    writeFile(damaged, bytes);
    ::setenv("QUILLON_DRIVES", (clean + ":" + damaged).c_str(), 1);
    platform::forgetDrives();

    StreamBounds claimed = bounds;
    claimed.LastSector = 0xFFFFFFF0;
    const std::vector<Case> cases = {
        {"clean", 0, bounds},
        {"damaged", 1, bounds},
        {"clean/last_sector_0xFFFFFFF0", 0, claimed},
        {"damaged/last_sector_0xFFFFFFF0", 1, claimed},
    };
    figures.assign(cases.size(), {});
    for (size_t i = 0; i < cases.size(); ++i) {
        benchmark::RegisterBenchmark(("seek_5802/" + cases[i].name).c_str(), BM_Seek, cases[i], i)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ComputeStatistics("min", benchfigures::fastest);
    }
    benchfigures::FigureReporter reporter("min", benchfigures::realTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);

    std::printf("\n%-34s %14s %14s\n", "case", "ms per move", "bytes per move");
    for (size_t i = 0; i < cases.size(); ++i) {
        const double ms = reporter["seek_5802/" + cases[i].name] / kMoves;
        std::printf("%-34s %14.3f %14llu\n", cases[i].name.c_str(), ms,
                    static_cast<unsigned long long>(figures[i].bytesPerMove));
    }
    const double clean0 = reporter["seek_5802/clean"];
    if (clean0 > 0)
        std::printf("ratio damaged / clean (time): %.2f\n", reporter["seek_5802/damaged"] / clean0);
    return 0;
}
