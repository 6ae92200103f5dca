// Whole-sector transfers on drives and byte transfers on files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/MemoryDrives.h"
#include "storage/TNoxTool.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ScratchDir.h"
#include "tests/storage/TraceLines.h"

namespace {

using test_names::PrintTo;

std::vector<uint8_t> patternBytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    // Without the `i >> 9` term every sector would repeat, because 7 × 512 = 3584 ≡ 0 mod 256.
    // With it, each sector differs from its neighbour, so a read off by one sector is caught.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
    return bytes;
}

std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeSparseImage(const std::string& path, uint64_t size, uint64_t at, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // `ftruncate` sets the size without writing anything, so only the bytes at `at` are stored and
    // the rest reads as zeros.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

struct RoundingCase {
    const char* name;
    uint32_t byteCount;
    size_t sectorsMoved;
};

class SectorRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(SectorRounding, MovesWholeSectorsButFillsOnlyTheCallersBytes) {
    MemoryDrives drives;
    drives.drive(0) = patternBytes(64 * 512, 3);
    TNoxTool tool(drives);
    const RoundingCase c = GetParam();
    // Exactly the caller's size on the heap, so a write past it is caught.
    std::vector<uint8_t> buffer(c.byteCount);
    uint32_t transferred = 0;
    // Sector 2 starts at byte 1024. The drive sees one transfer of whole sectors, while
    // `transferred` and the buffer cover only `byteCount`.
    ASSERT_TRUE(tool.ReadSectors(buffer.data(), 0, c.byteCount, 2, &transferred));
    ASSERT_EQ(drives.transfers().size(), 1u);
    EXPECT_EQ(drives.transfers()[0].bytes, c.sectorsMoved * 512);
    EXPECT_EQ(drives.transfers()[0].byteOffset, 2u * 512);
    EXPECT_EQ(transferred, c.byteCount);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), drives.drive(0).begin() + 1024));
}

INSTANTIATE_TEST_SUITE_P(ByteCounts, SectorRounding,
                         ::testing::Values(RoundingCase{"NoBytes", 0, 1}, RoundingCase{"OneByte", 1, 1},
                                           RoundingCase{"OneSector", 512, 1},
                                           RoundingCase{"OneSectorAndAByte", 513, 2},
                                           RoundingCase{"TwoSectors", 1024, 2},
                                           RoundingCase{"ThreeSectorsPartly", 1500, 3}),
                         test_names::RowName());

TEST(SectorIo, ReadsBeyondFourGibibytesOfASparseImage) {
    ScratchDir dir;
    const std::string image = dir.file("big.img");
    const uint64_t fourGiB = 1ull << 32;
    const auto marker = patternBytes(512, 42);
    writeSparseImage(image, fourGiB + 8 * 512, fourGiB, marker);
    DriveList drives(image);
    TNoxTool tool;
    std::vector<uint8_t> sector(512);
    // 8388608 × 512 = 2^32, the offset of the marker, which only a 64-bit offset reaches.
    ASSERT_TRUE(tool.ReadSectors(sector.data(), 0, 512, 8388608));
    EXPECT_EQ(sector, marker);
}

TEST(SectorIo, ReadWhollyPastTheEndFailsAndLeavesTheBuffer) {
    ScratchDir dir;
    const std::string image = dir.file("small.img");
    writeSparseImage(image, 1 << 20, 0, patternBytes(512, 1));
    DriveList drives(image);
    TNoxTool tool;
    std::vector<uint8_t> sector(512, 0xAA);
    // 1 MiB is 2048 sectors, so sector 2048 lies wholly past the end.
    EXPECT_FALSE(tool.ReadSectors(sector.data(), 0, 512, 2048));
    EXPECT_EQ(sector, std::vector<uint8_t>(512, 0xAA));
}

TEST(SectorIo, DrivesThatDoNotExistFail) {
    ScratchDir dir;
    const std::string image = dir.file("d.img");
    writeSparseImage(image, 1 << 20, 0, patternBytes(512, 1));
    // Drive 1 is an empty element, drive 2 a missing file, drive 3 not listed.
    DriveList drives(image + "::" + dir.file("missing.img"));
    TNoxTool tool;
    std::vector<uint8_t> sector(512);
    // -1, 21 and 1000 lie outside any list, and each drive is tried for reading and for writing.
    for (int drive : {-1, 1, 2, 3, 21, 1000}) {
        EXPECT_FALSE(tool.ReadSectors(sector.data(), drive, 512, 0)) << "drive " << drive;
        EXPECT_FALSE(tool.WriteSectors(sector.data(), drive, 512, 0)) << "drive " << drive;
    }
    EXPECT_TRUE(tool.ReadSectors(sector.data(), 0, 512, 0));
}

TEST(SectorIo, AShortReadZeroFillsWhatDidNotArrive) {
    MemoryDrives drives;
    drives.drive(0) = patternBytes(8 * 512, 9);
    // The drive hands back only 100 bytes. The call still succeeds, reports 100, and zero-fills
    // the other 924 rather than keeping 0xAA.
    drives.limitReadsTo(100);
    TNoxTool tool(drives);
    std::vector<uint8_t> buffer(1024, 0xAA);
    uint32_t transferred = 0;
    ASSERT_TRUE(tool.ReadSectors(buffer.data(), 0, 1024, 0, &transferred));
    EXPECT_EQ(transferred, 100u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 100, drives.drive(0).begin()));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 100, buffer.end()), std::vector<uint8_t>(924, 0));
}

TEST(SectorIo, APartialLastSectorWriteChangesOnlyTheCallersBytes) {
    ScratchDir dir;
    const std::string image = dir.file("w.img");
    const auto original = patternBytes(64 * 512, 5);
    writeSparseImage(image, original.size(), 0, original);
    DriveList drives(image);
    TNoxTool tool;
    const auto source = patternBytes(700, 200);
    // 700 bytes fill sector 10 and the first 188 bytes of sector 11. The rest of sector 11 and all
    // other sectors keep their original bytes.
    ASSERT_TRUE(tool.WriteSectors(source.data(), 0, 700, 10));
    auto expected = original;
    std::copy(source.begin(), source.end(), expected.begin() + 10 * 512);
    EXPECT_EQ(readWholeFile(image), expected);
}

TEST(FileIo, ReadsAndWritesAtByteOffsets) {
    ScratchDir dir;
    const std::string path = dir.file("rec.VOD");
    TNoxTool tool;
    const auto bytes = patternBytes(3000, 77);
    ASSERT_TRUE(tool.WriteFileAt(bytes.data(), path, 3000, 0));  // creates the file

    std::vector<uint8_t> buffer(600, 0xAA);
    uint32_t transferred = 0;
    // The file is 3000 bytes, so a 600-byte read at 2700 gets 300 bytes and the other 300 are set
    // to zero.
    ASSERT_TRUE(tool.ReadFileAt(buffer.data(), path, 600, 2700, &transferred));
    EXPECT_EQ(transferred, 300u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 300, bytes.begin() + 2700));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 300, buffer.end()), std::vector<uint8_t>(300, 0));

    // A read wholly past the end succeeds with 0 bytes, while a missing file fails.
    EXPECT_TRUE(tool.ReadFileAt(buffer.data(), path, 600, 10000, &transferred));
    EXPECT_EQ(transferred, 0u);
    EXPECT_FALSE(tool.ReadFileAt(buffer.data(), dir.file("missing.VOD"), 600, 0));
}

// Each read notes the sector the caller's buffer now holds, also when the
// sector could not be read and the buffer holds zeros.
TEST(SectorIo, ReadSectorAtNotesTheSectorReportsAPictureStartAndNeverFails) {
    MemoryDrives drives;
    drives.drive(0) = std::vector<uint8_t>(4 * 512, 0);
    // Sector 1 begins with FF D8. Reading it is what adds the trace line, while sector 0 leaves
    // the trace empty.
    drives.drive(0)[512] = 0xFF;
    drives.drive(0)[513] = 0xD8;
    TNoxTool tool(drives);
    TraceLines trace;
    std::vector<uint8_t> sector(512, 0xAA);
    uint32_t noted = 77;
    EXPECT_TRUE(tool.ReadSectorAt(sector.data(), 0, 0, noted));
    EXPECT_EQ(noted, 0u);
    EXPECT_EQ(trace.text, "");
    EXPECT_TRUE(tool.ReadSectorAt(sector.data(), 0, 1, noted));
    EXPECT_EQ(noted, 1u);
    EXPECT_EQ(trace.text, "Error\n");
    // An unreadable sector gives zeros rather than the previous sector's bytes.
    EXPECT_TRUE(tool.ReadSectorAt(sector.data(), 0, 100, noted));
    EXPECT_EQ(noted, 100u);
    EXPECT_EQ(sector, std::vector<uint8_t>(512, 0));
}

}  // namespace
