// The two scans that stand between the operator and the first list: the disk
// scan of a default-format disk whose ring holds all 3001 entries (a quarter
// of them without an end time, so the end-time repair reads their headers),
// and the File Mode scan of a folder of 500 recording files. Each is timed
// against reading the same bytes with pread alone on descriptors opened once:
// the ratio is what the scan costs beyond its reads. The disk scan runs twice:
// over the raw drives as the program has them, and over one descriptor kept
// open for the image, which leaves only what storage itself adds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "platform/RawDrives.h"
#include "storage/DiskScan.h"
#include "storage/DriveAccess.h"
#include "storage/VodFolderScan.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

// Three thousand and one rows go into the ring, and the Fixture rejects any scan that does not
// report exactly this many current rows.
constexpr uint32_t kEntries = 3001;
// Block i starts at sector kFirstBlock + i * kBlockSectors. For example, row 2 starts at 16384 + 2
// * kBlockSectors.
constexpr uint32_t kFirstBlock = 16384;
constexpr uint32_t kBlockSectors = records::kBlockSectors;
// The cast to uint64_t comes before the multiply, so the byte size of a block is computed in 64
// bits.
constexpr uint64_t kBlockBytes = uint64_t(kBlockSectors) * 512;
constexpr int kVodFiles = 500;
// Each recording file is four blocks long, so its last header sits at byte (4 - 1) * kBlockBytes.
constexpr uint64_t kVodBlocks = 4;

// A folder in the temporary directory, removed at exit.
class Scratch {
public:
    // mkdtemp rewrites the XXXXXX in place, which needs the string's writable buffer. path_ is set
    // only after the folder exists.
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        path_ = pattern;
    }
    // Removes the folder and everything written into it. The Fixture is a function-local static,
    // so this runs at program exit.
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Builds a closed block header with a single item that begins right after the header sectors. The
// caller may pass an empty end, as the first block of a recording file does.
TBlockHeader headerOf(const TRecTime& start, const TRecTime& end) {
    TBlockHeader h{};
    h.setBlockState(records::kBlockClosed);
    h.StartTime = start;
    h.EndTime = end;
    h.ItemCount = 1;
    h.setItemOffset(0, records::kBlockHeaderSectors);
    return h;
}

// Serialises the header into a buffer of kBlockHeaderBytes bytes and writes it at the given sector
// of the image.
void putHeader(mediawriter::SparseImage& image, uint32_t sector, const TBlockHeader& header) {
    std::vector<uint8_t> bytes(records::kBlockHeaderBytes);
    header.write(bytes.data());
    image.writeSectors(sector, bytes);
}

// Row i names one block at kFirstBlock + i blocks; every fourth row carries no
// end time, which the scan takes from that block's header.
void writeDisk(const std::string& path) {
    // The image is sized to kFirstBlock sectors plus room for eight blocks beyond the last row's
    // block.
    mediawriter::DefaultDiskWriter disk(path, {.sizeBytes = uint64_t(kFirstBlock + (kEntries + 8) * kBlockSectors) * 512});
    for (uint32_t i = 0; i < kEntries; ++i) {
        // Fields vary with i so rows differ. For example, i = 5 gives day 6, month 6 and minute 5.
        const TRecTime start{2006, uint8_t(1 + i % 28), uint8_t(1 + i % 12), uint8_t(i % 60), 9,
                             uint8_t(i % 4), 0};
        const TRecTime end{2006, start.Day, start.Month, start.Minute, 10, 0, 0};
        TEntryRow row{};
        row.StartTime = start;
        // Rows 0, 4, 8 and so on get an empty end time: 751 of the 3001 rows.
        row.EndTime = i % 4 == 0 ? TRecTime{} : end;
        row.FirstSector = kFirstBlock + i * kBlockSectors;
        // Each row claims 601 sectors, from FirstSector through FirstSector + 600.
        row.LastSector = row.FirstSector + 600;
        disk.area1().addRow(row);
        // Every block, including those of rows with an empty end, gets a header that carries the
        // real end. This is the header the end-time repair reads.
        putHeader(disk.image(), row.FirstSector, headerOf(start, end));
    }
    disk.finish();
}

// Recording files of four blocks, dated in their first and last block.
void writeVodFolder(const Scratch& folder) {
    // Both times share their first three fields. Only the last block's header gets the end time;
    // the first block's header has an empty one.
    const TRecTime start{2007, 3, 4, 5, 6, 1, 7};
    const TRecTime end{2007, 3, 4, 9, 6, 0, 7};
    std::vector<uint8_t> first(records::kBlockHeaderBytes);
    std::vector<uint8_t> last(records::kBlockHeaderBytes);
    headerOf(start, TRecTime{}).write(first.data());
    headerOf(start, end).write(last.data());
    for (int i = 0; i < kVodFiles; ++i) {
        char name[32];
        // Names run from REC0000.VOD to REC0499.VOD.
        std::snprintf(name, sizeof name, "REC%04d.VOD", i);
        // Only the first and last headers are written; the blocks between them are left as the
        // sparse image leaves them.
        mediawriter::SparseImage file(folder.file(name), kVodBlocks * kBlockBytes);
        file.writeBytes(0, first);
        file.writeBytes((kVodBlocks - 1) * kBlockBytes, last);
    }
}

// The raw drives, with every read of drive 0 noted.
class NotingDrives final : public DriveAccess {
public:
    struct Read {
        uint64_t byteOffset;
        size_t bytes;
    };
    // Every read is passed on to the raw drives, but only drive-0 reads are recorded. The Fixture
    // later replays them with pread.
    int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) override {
        if (drive == 0) reads.push_back({byteOffset, n});
        return rawDriveAccess().read(drive, byteOffset, destination, n);
    }
    int64_t write(int drive, uint64_t byteOffset, const void* source, size_t n) override {
        return rawDriveAccess().write(drive, byteOffset, source, n);
    }
    int64_t sizeBytes(int drive) override { return rawDriveAccess().sizeBytes(drive); }
    bool geometry(int drive, platform::DriveGeometry& geometry) override {
        return rawDriveAccess().geometry(drive, geometry);
    }
    // Reads accumulate for the object's whole life. The Fixture uses one instance for one scan, so
    // this holds exactly that scan's reads.
    std::vector<Read> reads;
};

// Drive 0 is the image, read through one descriptor opened once.
class OneDescriptorDrives final : public DriveAccess {
public:
    // The descriptor lives as long as the object. Copying is deleted so that it is closed only
    // once.
    explicit OneDescriptorDrives(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OneDescriptorDrives() override { ::close(fd_); }
    OneDescriptorDrives(const OneDescriptorDrives&) = delete;
    OneDescriptorDrives& operator=(const OneDescriptorDrives&) = delete;

    // Only drive 0 is served; any other drive reads as -1 and writes always fail. Size and
    // geometry still come from the raw drives, so the scan sees the same drive layout.
    int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) override {
        if (drive != 0) return -1;
        return ::pread(fd_, destination, n, off_t(byteOffset));
    }
    int64_t write(int, uint64_t, const void*, size_t) override { return -1; }
    int64_t sizeBytes(int drive) override { return rawDriveAccess().sizeBytes(drive); }
    bool geometry(int drive, platform::DriveGeometry& geometry) override {
        return rawDriveAccess().geometry(drive, geometry);
    }

private:
    int fd_;
};

// The buffers scanRecorderDisks fills: one entry table per row format, each with kEntryTableRows
// rows, and index lists of kIndexListCapacity entries.
struct ScanTables {
    std::vector<uint8_t> entryTable = std::vector<uint8_t>(TNoxTool::kEntryTableRows * TEntryRow::kBytes);
    std::vector<uint8_t> entryTableWide = std::vector<uint8_t>(TNoxTool::kEntryTableRows * TEntryRowWide::kBytes);
    std::vector<uint8_t> entryTable5802 = std::vector<uint8_t>(TNoxTool::kEntryTableRows * TEntryRow5802::kBytes);
    TIndexListArrays lists;
    TIndexCounts counts{};
    ScanTables() {
        for (auto& list : lists) list = std::make_unique<int32_t[]>(kIndexListCapacity);
    }
    // A benchmark builds one ScanTables and hands the same buffers to the scan on every iteration.
    DiskScanTables view() { return {entryTable, entryTableWide, entryTable5802, lists, counts}; }
};

// Members initialise in declaration order, so scratch exists before disk takes its path from it.
struct Fixture {
    Scratch scratch;
    std::string disk = scratch.file("disk.img");
    Scratch vodFolder;
    std::vector<NotingDrives::Read> diskReads;
    uint64_t diskBytes = 0;

    Fixture() {
        writeDisk(disk);
        writeVodFolder(vodFolder);
        ::setenv("QUILLON_DRIVES", disk.c_str(), 1);
        platform::forgetDrives();
        NotingDrives noting;
        TNoxTool tool(noting);
        ScanTables tables;
        // A reference scan through NotingDrives. Its drive-0 reads become the replay list for
        // BM_DiskScanPread, and their total becomes the bytes processed of all three disk
        // benchmarks.
        const DiskScanResult result = scanRecorderDisks(tool, tables.view(), {});
        if (result.currentRows != kEntries) throw std::runtime_error("the bench disk did not scan whole");
        diskReads = noting.reads;
        for (const auto& read : diskReads) diskBytes += read.bytes;
    }
};

// Built on the first call only. main calls it before any run, so writing the images is never
// timed.
Fixture& fixture() {
    static Fixture built;
    return built;
}

// Shared by both disk-scan benchmarks. The reads counter and bytes processed come from the
// reference scan, so both report the same figures.
void scanDisk(benchmark::State& state, TNoxTool& tool) {
    Fixture& f = fixture();
    ScanTables tables;
    for (auto _ : state) {
        const DiskScanResult result = scanRecorderDisks(tool, tables.view(), {});
        if (result.currentRows != kEntries) state.SkipWithError("the scan lost rows");
        benchmark::DoNotOptimize(tables.entryTable.data());
    }
    state.counters["reads"] = double(f.diskReads.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.diskBytes));
}

void BM_DiskScan(benchmark::State& state) {
    fixture();
    // The tool is built without a DriveAccess of its own, unlike the one-descriptor variant.
    TNoxTool tool;
    scanDisk(state, tool);
}

void BM_DiskScanOneDescriptor(benchmark::State& state) {
    OneDescriptorDrives drives(fixture().disk);
    TNoxTool tool(drives);
    scanDisk(state, tool);
}

void BM_DiskScanPread(benchmark::State& state) {
    Fixture& f = fixture();
    // Starts at 4 MiB and grows to the largest recorded read.
    std::vector<uint8_t> buffer(4 << 20);
    for (auto _ : state) {
        // The descriptor is opened and closed on every pass.
        const int fd = ::open(f.disk.c_str(), O_RDONLY | O_CLOEXEC);
        // Repeats the recorded offsets and lengths in their recorded order.
        for (const auto& read : f.diskReads) {
            if (read.bytes > buffer.size()) buffer.resize(read.bytes);
            if (::pread(fd, buffer.data(), read.bytes, off_t(read.byteOffset)) < 0) state.SkipWithError("pread");
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.diskBytes));
}

void BM_FolderScan(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        bool nvr = false;
        const std::vector<TVodFileRow> rows = scanVodFolder(f.vodFolder.path(), nvr);
        // The end year 2007 appears only in each file's last header, so this check catches a scan
        // that did not read that header.
        if (rows.size() != kVodFiles || rows.back().EndTime.Year != 2007) state.SkipWithError("the scan lost times");
        benchmark::DoNotOptimize(rows.data());
    }
}

// The same two header reads of every file: its first block and its last.
void BM_FolderScanPread(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<std::string> paths;
    // The listing is made once, outside the timed loop.
    for (const std::string& name : listVodFiles(f.vodFolder.path())) paths.push_back(f.vodFolder.file(name));
    std::vector<uint8_t> header(records::kBlockHeaderBytes);
    for (auto _ : state) {
        for (const std::string& path : paths) {
            // Each file is opened, read twice for a header's worth of bytes, at 0 and at the last
            // block, then closed.
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (::pread(fd, header.data(), header.size(), 0) < 0 ||
                ::pread(fd, header.data(), header.size(), off_t((kVodBlocks - 1) * kBlockBytes)) < 0)
                state.SkipWithError("pread");
            ::close(fd);
        }
        benchmark::DoNotOptimize(header.data());
    }
}

BENCHMARK(BM_DiskScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskScanOneDescriptor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskScanPread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderScanPread)->Unit(benchmark::kMillisecond);

void printComparison(const benchfigures::FigureReporter& figures) {
    // The ratio is scan time over pread time, or 0 when the pread figure is 0. For example, 12 ms
    // against 6 ms prints 2.00.
    const auto line = [&](const char* what, const char* ours, const char* pread) {
        const double scan = figures[ours];
        const double reads = figures[pread];
        std::printf("  %-36s %9.3f ms   pread alone %9.3f ms   ratio %6.2f (goal <= 2.00)\n", what, scan, reads,
                    reads > 0 ? scan / reads : 0.0);
    };
    std::printf("\nScans against reading the same bytes with pread:\n");
    line("disk scan, 3001 entries", "BM_DiskScan", "BM_DiskScanPread");
    line("  the same, one descriptor kept open", "BM_DiskScanOneDescriptor", "BM_DiskScanPread");
    line("File Mode scan, 500 .VOD files", "BM_FolderScan", "BM_FolderScanPread");
}

}  // namespace

int main(int argc, char** argv) {
    if (!benchfigures::initialize(argc, argv, 5)) return 1;
    // Builds both images before any benchmark runs.
    fixture();
    benchfigures::FigureReporter reporter("median", benchfigures::realTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Runs after Shutdown, reading the medians the reporter kept.
    printComparison(reporter);
    return 0;
}
