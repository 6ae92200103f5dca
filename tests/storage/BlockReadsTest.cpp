// Block header reads: the one-entry cache, the format members, the item count
// limits and the NVR readers, on an in-memory drive that logs every transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "storage/MemoryDrives.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "tests/storage/ScratchDir.h"
#include "tests/storage/TraceLines.h"

namespace {

// Block A's header starts 4096 sectors in, 2 MiB into the drive, and block B's starts at 8192
// sectors, 4 MiB in, so the two never share a sector.
constexpr uint32_t kBlockA = 4096;
constexpr uint32_t kBlockB = 8192;

// Lays a header at the given sector with a fixed start time; an NVR header gets the three-byte
// mark in place of the 'S' block state, so each header carries one or the other.
void putHeader(std::vector<uint8_t>& disk, uint32_t sector, uint32_t items, uint8_t format, bool nvr = false) {
    TBlockHeader h{};
    h.ItemCount = items;
    h.RecordFormat = format;
    h.StartTime = {2006, 7, 3, 5, 9, 0, 3};
    if (nvr) std::memcpy(h.NvrMarker, "NVR", 3);
    else h.setBlockState('S');
    const size_t at = size_t(sector) * 512;
    // The drive only grows, to 4 MiB past the header, so a whole-block read after it stays inside
    // the vector and rewriting block A later never cuts off block B.
    if (disk.size() < at + 4 * 1024 * 1024) disk.resize(at + 4 * 1024 * 1024);
    h.write(disk.data() + at);
}

// Counts only the drive's read transfers, so a cache hit shows as no change in this number, and
// writes made by a test do not disturb it.
size_t readsOf(const MemoryDrives& drives) {
    return std::count_if(drives.transfers().begin(), drives.transfers().end(), [](auto& t) { return !t.write; });
}

class BlockReads : public ::testing::Test {
protected:
    // Every test starts with block A holding 12 items in format 9 and block B holding 7 items in
    // format 2, both on drive 1.
    BlockReads() : tool(drives) {
        putHeader(drives.drive(1), kBlockA, 12, 9);
        putHeader(drives.drive(1), kBlockB, 7, 2);
    }
    MemoryDrives drives;
    TNoxTool tool;
    TRecordingFacts facts;
    // The tests below tie the cache to this buffer: reads into a different vector are not served
    // from it.
    std::vector<uint8_t> header = std::vector<uint8_t>(2060);
};

TEST_F(BlockReads, TheSameHeaderIsReadOnceAndAnotherSectorAgain) {
    EXPECT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    EXPECT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    // Two calls but one transfer: the second came from the cache, which the next checks show is
    // keyed by drive and LBA.
    EXPECT_EQ(readsOf(drives), 1u);
    EXPECT_EQ(tool.HeaderCacheDrive, 1);
    EXPECT_EQ(tool.HeaderCacheLba, int32_t(kBlockA));
    // A different sector on the same drive misses and reads the disk again.
    EXPECT_TRUE(tool.ReadBlockHeader(header, 1, kBlockB, facts));
    EXPECT_EQ(readsOf(drives), 2u);
    // Another buffer does not hold the cached header.
    std::vector<uint8_t> other(2048);
    EXPECT_TRUE(tool.ReadBlockHeader(other, 1, kBlockB, facts));
    EXPECT_EQ(readsOf(drives), 3u);
}

TEST_F(BlockReads, FormatNineIsKeptAsEightWithWideModeAlsoFromTheCache) {
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    // Format 9 is reported as format 8 with WideMode set to 9, while format 2 leaves WideMode at
    // 0.
    EXPECT_EQ(facts.RecordFormat, 8);
    EXPECT_EQ(facts.WideMode, 9);
    std::vector<uint8_t> other(2048);
    // This read goes into another buffer, so it does not displace block A from the cache; the
    // later read of A is a hit and still sets both format members from the cached bytes rather
    // than keeping B's values.
    ASSERT_TRUE(tool.ReadBlockHeader(other, 1, kBlockB, facts));
    EXPECT_EQ(facts.RecordFormat, 2);
    EXPECT_EQ(facts.WideMode, 0);
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));  // served from the cache
    EXPECT_EQ(facts.RecordFormat, 8);
    EXPECT_EQ(facts.WideMode, 9);
}

TEST_F(BlockReads, ACountAbove300IsInvalidAndClearedSoTheCacheNeverServesIt) {
    // Rewrites block A in place with 301 items, one over the highest count accepted.
    putHeader(drives.drive(1), kBlockA, 301, 0);
    EXPECT_FALSE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    // Byte 20 holds the item count as a little-endian word; the refused header comes back with it
    // zeroed.
    EXPECT_EQ(records::le32(header.data() + 20), 0u);
    EXPECT_FALSE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    // Both calls read the disk, so the refused header was never cached.
    EXPECT_EQ(readsOf(drives), 2u);
}

TEST_F(BlockReads, AFailedReadLeavesNothingStale) {
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    // A read that fails zeroes the buffer's first 2048 bytes and marks the cache empty with drive
    // -1.
    EXPECT_FALSE(tool.ReadBlockHeader(header, 5, kBlockA, facts));  // no drive 5
    EXPECT_TRUE(std::all_of(header.begin(), header.begin() + 2048, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(tool.HeaderCacheDrive, -1);
}

TEST_F(BlockReads, TheCacheIsDroppedAfterAWriteAndWhenTheDiskIsProbed) {
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    std::vector<uint8_t> changed(2048);
    // Copies block A's first four sectors as they stand and changes only the item count before
    // writing them back.
    std::copy_n(drives.drive(1).begin() + kBlockA * 512, 2048, changed.begin());
    records::putLe32(changed.data() + 20, 33);
    ASSERT_TRUE(tool.WriteSectors(changed.data(), 1, 2048, kBlockA));
    // The write dropped the cache, so this read sees 33 rather than the 12 cached earlier.
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    EXPECT_EQ(records::le32(header.data() + 20), 33u);

    // The disk in the drive changes between two probes.
    putHeader(drives.drive(1), kBlockA, 44, 0);
    // Probing drive 1 again forgets the cached header even though the tool itself wrote nothing.
    tool.DetectDisk(1);
    // Clears the log so the probe's own reads are not counted.
    drives.clearTransfers();
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    EXPECT_EQ(readsOf(drives), 1u);
    EXPECT_EQ(records::le32(header.data() + 20), 44u);
}

TEST_F(BlockReads, AFileHeaderReadIntoTheCachedBufferEndsTheCache) {
    ScratchDir dir;
    std::vector<uint8_t> file(4096, 0);
    // A count of 5 at byte 20 and format 3 at byte 25 make a valid file header.
    records::putLe32(file.data() + 20, 5);
    file[25] = 3;
    ASSERT_TRUE(tool.WriteFileAt(file.data(), dir.file("a.VOD"), file.size(), 0));
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    // Reading the file into the cached buffer ends the cache, so the next disk read returns block
    // A's 12 items, not the file's 5.
    EXPECT_TRUE(tool.ReadFileBlockHeader(header, dir.file("a.VOD"), 2060, 0, facts));
    EXPECT_EQ(facts.RecordFormat, 3);
    ASSERT_TRUE(tool.ReadBlockHeader(header, 1, kBlockA, facts));
    EXPECT_EQ(records::le32(header.data() + 20), 12u);
    // A file header with 301 items is invalid but stays as read.
    records::putLe32(file.data() + 20, 301);
    ASSERT_TRUE(tool.WriteFileAt(file.data(), dir.file("a.VOD"), file.size(), 0));
    // Unlike the disk reader, the file reader returns false for 301 items yet leaves the count in
    // the buffer.
    EXPECT_FALSE(tool.ReadFileBlockHeader(header, dir.file("a.VOD"), 2060, 0, facts));
    EXPECT_EQ(records::le32(header.data() + 20), 301u);
    // A missing file leaves no stale header behind.
    EXPECT_FALSE(tool.ReadFileBlockHeader(header, dir.file("missing.VOD"), 2060, 0, facts));
    EXPECT_EQ(records::le32(header.data() + 20), 0u);
}

TEST_F(BlockReads, NvrHeadersTellTheMarkAndTornCountsAreRetriedThenEmptied) {
    putHeader(drives.drive(1), kBlockA, 250, 0, true);
    std::vector<uint8_t> wide(2048);
    // The disk NVR reader returns 2 when the mark is present, after a single read.
    EXPECT_EQ(tool.ReadBlockHeaderNvr(wide, 1, kBlockA), 2);
    EXPECT_EQ(readsOf(drives), 1u);

    putHeader(drives.drive(1), kBlockA, 251, 0, false);
    drives.clearTransfers();
    // A header without the mark and with 251 items returns 1 after three reads, and its count is
    // zeroed.
    EXPECT_EQ(tool.ReadBlockHeaderNvr(wide, 1, kBlockA), 1);
    EXPECT_EQ(readsOf(drives), 3u);
    EXPECT_EQ(records::le32(wide.data() + 20), 0u);
}

// The file reader traces the mark it finds; the disk reader does not.
TEST_F(BlockReads, AFileNvrHeaderTellsAndTracesTheMark) {
    ScratchDir dir;
    std::vector<uint8_t> file(4096, 0);
    // The mark sits at byte 1 of the file; the second file differs from the first only in that
    // byte.
    std::memcpy(file.data() + 1, "NVR", 3);
    ASSERT_TRUE(tool.WriteFileAt(file.data(), dir.file("nvr.VOD"), file.size(), 0));
    file[1] = 'X';
    ASSERT_TRUE(tool.WriteFileAt(file.data(), dir.file("plain.VOD"), file.size(), 0));
    std::vector<uint8_t> wide(2048);
    // Collects the trace text written while it lives.
    TraceLines trace;
    EXPECT_EQ(tool.ReadFileBlockHeaderNvr(wide, dir.file("nvr.VOD"), 2048, 0), 2);
    EXPECT_EQ(trace.text, "NVR\n");
    EXPECT_EQ(tool.ReadFileBlockHeaderNvr(wide, dir.file("plain.VOD"), 2048, 0), 1);
    putHeader(drives.drive(1), kBlockA, 250, 0, true);
    // The disk reader still returns 2 for a marked header but adds no line to the trace.
    EXPECT_EQ(tool.ReadBlockHeaderNvr(wide, 1, kBlockA), 2);
    EXPECT_EQ(trace.text, "NVR\n");
}

TEST_F(BlockReads, WholeBlocksAreRetriedAndTheNvrTwinMarksItsCopy) {
    std::vector<uint8_t> block(2 * 1024 * 1024);
    putHeader(drives.drive(1), kBlockA, 301, 0);
    drives.clearTransfers();
    // A count of 301 makes ReadBlock read three times; it still returns true, with the count
    // zeroed in the copy.
    EXPECT_TRUE(tool.ReadBlock(block, 1, kBlockA));
    EXPECT_EQ(readsOf(drives), 3u);
    EXPECT_EQ(records::le32(block.data() + 20), 0u);

    putHeader(drives.drive(1), kBlockA, 200, 0);
    // Returns 1 for a block without the mark and writes "NVR" at byte 1 of the copy, keeping its
    // 200 items.
    EXPECT_EQ(tool.ReadBlockAsNvr(block, 1, kBlockA), 1);
    EXPECT_EQ(std::memcmp(block.data() + 1, "NVR", 3), 0);
    EXPECT_EQ(records::le32(block.data() + 20), 200u);
    EXPECT_FALSE(tool.ReadBlock(block, 6, kBlockA));
    // After the failed read of drive 6, every byte from the fifth on is zero; the first four are
    // not checked.
    EXPECT_TRUE(std::all_of(block.begin() + 4, block.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
