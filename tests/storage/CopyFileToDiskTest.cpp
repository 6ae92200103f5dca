// Writing a recording file onto a default-format disk: the blocks land where
// asked, the new entry is appended at the ring's head, and every case the
// write could go wrong is refused with the image left byte-identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <variant>
#include <string>
#include <vector>

#include "storage/NewEntryPlacement.h"
#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/records/IndexRecords.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ImageFiles.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using mediawriter::IndexForm;
using test_names::PrintTo;

// 64 MiB, that is 131072 sectors of 512 bytes.
constexpr uint64_t kImageBytes = 64ull << 20;
// Besides the copied blocks, only this sector and the one after it may change.
constexpr uint32_t kIndexSector = 8201;
// 16384 + 10 × 4096 = 57344, ten 4096-sector blocks into the data area and past every row anyRow
// makes.
constexpr uint32_t kFreeBlock = 16384 + 10 * 4096;

// Row i spans 5001 sectors from 16384 + 8i; even at i = 2999, the largest used, it ends at 45376,
// below kFreeBlock, so no refusal here comes from the copy covering a listed recording.
TEntryRow anyRow(uint32_t i) {
    TEntryRow row{};
    row.StartTime = {2006, 7, 3, 5, 9, 0, 3};
    row.EndTime = {2006, 7, 3, 6, 9, 0, 3};
    row.FirstSector = 16384 + i * 8;
    row.LastSector = row.FirstSector + 5000;
    return row;
}

// Builds a 64 MiB default-format image whose area 1 lists two rows, lets shape alter the writer
// before finish, then writes a VOD file of six pictures at three per block.
struct CopySetup {
    ScratchDir dir;
    std::string image = dir.file("disk.img");
    std::string file = dir.file("clip.VOD");
    mediawriter::WrittenRecording clip;

    explicit CopySetup(const std::function<void(mediawriter::DefaultDiskWriter&)>& shape = {},
                       uint32_t trailingBytes = 0) {
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::DefaultDiskWriter writer(image, options);
        writer.area1().addRow(anyRow(0));
        writer.area1().addRow(anyRow(1));
        if (shape) shape(writer);
        writer.finish();
        mediawriter::Recording recording;
        recording.pictures = 6;
        recording.picturesPerBlock = 3;
        recording.start = {2007, 1, 2, 3, 4, 0, 5};
        mediawriter::VodOptions vod;
        // Extra bytes after the blocks; 512 of them leave the file short of a whole number of
        // blocks.
        vod.trailingBytes = trailingBytes;
        clip = mediawriter::writeVodFile(file, recording, vod);
    }
};

TEST(CopyFileToDisk, WritesTheBlocksAndAppendsTheirEntry) {
    CopySetup setup;
    const auto before = readImageFile(setup.image);
    const auto file = readImageFile(setup.file);
    // Two blocks of 2097152 bytes each, 8192 sectors in all.
    ASSERT_EQ(file.size(), 2u * 2097152);
    DriveList drives(setup.image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    ASSERT_TRUE(tool.CopyFileToDisk(0, setup.file, kFreeBlock));

    const auto after = readImageFile(setup.image);
    // The file lands byte for byte at kFreeBlock.
    EXPECT_EQ(std::memcmp(after.data() + size_t(kFreeBlock) * 512, file.data(), file.size()), 0);
    // Every changed sector lies in the 8192 copied from kFreeBlock or is one of the two index
    // sectors.
    for (uint32_t sector : changedSectors(before, after)) {
        const bool inCopy = sector >= kFreeBlock && sector < kFreeBlock + 8192;
        EXPECT_TRUE(inCopy || sector == kIndexSector || sector == kIndexSector + 1) << sector;
    }

    std::vector<uint8_t> table(TNoxTool::kEntryTableRows * sizeof(TEntryRow));
    uint32_t count = 0;
    storage::LoadEntryTable(tool, 0, table, count);
    // The two setup rows plus the new one; the new row is read from slot 2.
    ASSERT_EQ(count, 3u);
    const TEntryRow row = TEntryRow::read(std::span(table).subspan(2 * sizeof(TEntryRow))).value();
    EXPECT_EQ(row.FirstSector, kFreeBlock);
    // The last sector is inclusive: 57344 + 8192 − 1 = 65535.
    EXPECT_EQ(row.LastSector, kFreeBlock + 8191);
    // The start date and second and the end minute and second must match the times writeVodFile
    // returned.
    EXPECT_EQ(row.StartTime.dateHalf(), setup.clip.start.dateHalf());
    EXPECT_EQ(row.StartTime.Second, setup.clip.start.Second);
    EXPECT_EQ(row.EndTime.Second, setup.clip.end.Second);
    EXPECT_EQ(row.EndTime.Minute, setup.clip.end.Minute);
    // The rest of the slot kept what the disk held.
    EXPECT_EQ(row.SlotSequence, 0u);
}

// One way the copy must be refused: a hook that reshapes the image, trailing bytes for the file,
// the first sector asked for, and whether to name a file that does not exist.
struct RefusalCase {
    const char* name;
    std::function<void(mediawriter::DefaultDiskWriter&)> shape;
    uint32_t trailingBytes;
    uint32_t firstSector;
    bool missingFile;
};

class CopyRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CopyRefusals, WriteNothing) {
    const RefusalCase& c = GetParam();
    CopySetup setup(c.shape, c.trailingBytes);
    const auto before = readImageFile(setup.image);
    DriveList drives(setup.image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    EXPECT_FALSE(tool.CopyFileToDisk(0, c.missingFile ? setup.dir.file("none.VOD") : setup.file, c.firstSector));
    // The image must come back with no sector changed.
    EXPECT_TRUE(changedSectors(before, readImageFile(setup.image)).empty());
}

// Each case breaks one thing. OverTheIndex asks for 8192, so the copy would cover the index at
// 8201. PastTheAreaEnd starts at 124424, leaving room for only 4096 of the 8192 sectors before
// 128520. PastTheEndOf32BitSectors starts at 0xFFFFF000, and adding 8192 sectors carries past 32
// bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRefusals,
    ::testing::Values(
        RefusalCase{"SlotTableArea", [](auto& w) { w.area1().index.form = IndexForm::SlotTable; }, 0, kFreeBlock,
                    false},
        RefusalCase{"FullRing",
                    [](auto& w) {
                        // Rows 2 to 2999 join the two that CopySetup adds, 3000 rows in all.
                        for (uint32_t i = 2; i < 3000; ++i) w.area1().addRow(anyRow(i));
                    },
                    0, kFreeBlock, false},
        RefusalCase{"HeadOutOfRange", [](auto& w) { w.area1().index.ringHead = 3001; }, 0, kFreeBlock, false},
        RefusalCase{"NotWholeBlocks", {}, 512, kFreeBlock, false},
        RefusalCase{"OverTheIndex", {}, 0, 8192, false},
        RefusalCase{"SectorZero", {}, 0, 0, false},
        RefusalCase{"PastTheAreaEnd", {}, 0, 128520 - 4096, false},
        RefusalCase{"PastTheEndOf32BitSectors", {}, 0, 0xFFFFF000u, false},
        RefusalCase{"MissingFile", {}, 0, kFreeBlock, true}),
    test_names::RowName());

// Where a file written back goes: the next whole block after the last
// listed recording, the area's start on a disk without recordings, and no
// place that covers a listed recording or follows one of area 2.
struct PlacementCase {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> rows;  // first and last sector, oldest first
    // First sector of the data area; with 0 the placement reports AreaUnknown.
    uint32_t dataStart = 16384;
    // The file's size in sectors, two 4096-sector blocks by default.
    uint64_t fileSectors = 8192;
    // Either the first sector the placement picks or the reason it refuses.
    std::variant<uint32_t, NewEntryRefusal> expected;
};

class NewEntryPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(NewEntryPlacement, FollowsTheLastRecordingWithoutCoveringAny) {
    const PlacementCase& c = GetParam();
    std::vector<uint8_t> table(c.rows.size() * sizeof(TEntryRow));
    for (size_t i = 0; i < c.rows.size(); ++i) {
        TEntryRow row = anyRow(0);
        row.FirstSector = c.rows[i].first;
        row.LastSector = c.rows[i].second;
        row.write(table.data() + i * sizeof(TEntryRow));
    }
    // Area 1 covers 4,000,000 sectors, and area 2 starts at 5,000,000.
    TDriveArea area{};
    area.Area1Base = 63;
    area.IndexSector = 8201;
    area.Area1Size = 4'000'000;
    area.Area2Base = 5'000'000;
    area.Area2Size = 1'000'000;
    const NewEntryArea where{.area = area, .dataStart = c.dataStart};
    // Rows are packed into the table in the given order and passed with their count.
    EXPECT_EQ(placeNewEntry(table, int32_t(c.rows.size()), where, c.fileSectors), c.expected);
}

// Blocks start 4096 sectors apart from dataStart. After a last row ending at 1,000,000, (1,000,000
// − 16384) / 4096 = 240.1, so block 241 at 16384 + 241 × 4096 = 1,003,520. A row ending at
// 3,100,000 gives block 753 at 3,100,672, and 4096 sectors fit before the wrapped row at
// 3,900,000. With 8192 sectors after 3,895,000, the copy would reach 3,903,487 and cover that row.
// After 190,000, the next block at 192,512 would run to 200,703, over the oldest row at 200,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewEntryPlacement,
    ::testing::Values(
        PlacementCase{.name = "AfterTheLastRecordingAtTheNextBlock",
                      .rows = {{16384, 500'000}, {600'000, 1'000'000}},
                      .expected = 1'003'520u},
        PlacementCase{.name = "ARecordingEndingWithItsBlockIsFollowedByTheNext", .rows = {{16384, 20479}},
                      .expected = 20480u},
        PlacementCase{.name = "NoRecordingsBeginsTheArea", .rows = {}, .expected = 16384u},
        PlacementCase{.name = "NoKnownAreaWritesNothing", .rows = {}, .dataStart = 0,
                      .expected = NewEntryRefusal::AreaUnknown},
        PlacementCase{.name = "TheLastRecordingInArea2", .rows = {{16384, 20000}, {5'100'000, 5'200'000}},
                      .expected = NewEntryRefusal::LastRowInArea2},
        // After the ring wrapped the newest recording lies before the oldest.
        PlacementCase{.name = "TheNextBlockHoldsAnOldRecording",
                      .rows = {{200'000, 3'900'000}, {16384, 190'000}},
                      .expected = NewEntryRefusal::Overlaps},
        PlacementCase{.name = "ARecordingThatWrappedCoversTheAreaStart",
                      .rows = {{3'900'000, 30'000}, {40'960, 50'000}, {3'000'000, 3'100'000}},
                      .fileSectors = 4096,
                      .expected = 3'100'672u},
        PlacementCase{.name = "AWrappedRecordingIsCoveredUpToTheAreaEnd",
                      .rows = {{3'900'000, 30'000}, {3'000'000, 3'895'000}},
                      .expected = NewEntryRefusal::Overlaps},
        PlacementCase{.name = "AWrappedRecordingIsCoveredFromTheAreaStart",
                      .rows = {{3'900'000, 60'000}, {16384, 20000}},
                      .expected = NewEntryRefusal::Overlaps},
        PlacementCase{.name = "BeyondWhatASectorNumberReaches", .rows = {{16384, 0xFFFFF800u}},
                      .expected = NewEntryRefusal::NoRoom}),
    test_names::RowName());

}  // namespace
