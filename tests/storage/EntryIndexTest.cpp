// Loading the entry index of default and wide disks written by the media
// writer: ring head and tail cases, the slot-table form with its mirror,
// area 2, and the room of the entry table.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/families/WideDiskFamily.h"
#include "storage/records/IndexRecords.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ScratchDir.h"
#include "tests/storage/TraceLines.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using mediawriter::IndexForm;
using mediawriter::IndexLayout;
using test_names::PrintTo;

// Every image in this file is 64 MB.
constexpr uint64_t kImageBytes = 64ull << 20;
constexpr uint32_t kFirstRowSector = 20000;

// Row i of a test: its first sector names it; it spans more than a block, so
// no repair looks at it.
TEntryRow numberedRow(uint32_t i) {
    // Row i has first sector 20000 + 8i, so each loaded row can be matched to its place in order.
    // It spans 5000 sectors.
    TEntryRow row{};
    row.StartTime = {2006, 7, 3, 5, 9, 0, 3};
    row.EndTime = {2006, 7, 3, 6, 9, 0, 3};
    row.FirstSector = kFirstRowSector + i * 8;
    row.LastSector = row.FirstSector + 5000;
    return row;
}

// The table has room for kEntryTableRows default rows. count is the number of rows the load
// reports.
struct LoadedTable {
    bool result = false;
    uint32_t count = 0;
    std::vector<uint8_t> table = std::vector<uint8_t>(TNoxTool::kEntryTableRows * sizeof(TEntryRow));
    TEntryRow row(uint32_t k) const { return TEntryRow::read(std::span(table).subspan(size_t(k) * sizeof(TEntryRow))).value(); }
};

// DetectDisk(0) must succeed before LoadEntryTable can read drive 0's index.
LoadedTable loadDefault(const std::string& image) {
    DriveList drives(image);
    TNoxTool tool;
    LoadedTable loaded;
    EXPECT_TRUE(tool.DetectDisk(0));
    loaded.result = storage::LoadEntryTable(tool, 0, loaded.table, loaded.count);
    return loaded;
}

// Checks that the first count rows are numbered rows 0, 1, 2, … in order, offset by base.
void expectNumberedRows(const LoadedTable& loaded, uint32_t count, uint32_t base = 0) {
    ASSERT_EQ(loaded.count, count);
    for (uint32_t k = 0; k < count; ++k) {
        ASSERT_EQ(loaded.row(k).FirstSector, base + kFirstRowSector + k * 8) << "row " << k;
    }
}

// Fields left as nullopt keep the writer's own head and tail. expected is the number of rows that
// must load. The cases that expect 0 still require LoadEntryTable to return true.
struct IndexCase {
    const char* name;
    IndexForm form = IndexForm::Ring;
    uint32_t rows = 0;
    uint32_t firstSlot = 0;
    std::optional<uint32_t> head = std::nullopt;
    std::optional<uint32_t> tail = std::nullopt;
    uint32_t firstSequence = 1;
    std::vector<mediawriter::DamagedSlot> damagedPrimarySlots = {};
    bool mirror = true;
    uint32_t expected = 0;
};

class DefaultIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(DefaultIndex, LoadsTheRowsInRingOrder) {
    const IndexCase& c = GetParam();
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    {
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::DefaultDiskWriter writer(image, options);
        IndexLayout& layout = writer.area1().index;
        layout.form = c.form;
        layout.firstSlot = c.firstSlot;
        layout.ringHead = c.head;
        layout.ringTail = c.tail;
        layout.firstSequence = c.firstSequence;
        layout.damagedPrimarySlots = c.damagedPrimarySlots;
        layout.mirror = c.mirror;
        for (uint32_t i = 0; i < c.rows; ++i) writer.area1().addRow(numberedRow(i));
        writer.finish();
    }
    const LoadedTable loaded = loadDefault(image);
    EXPECT_TRUE(loaded.result);
    expectNumberedRows(loaded, c.expected);
}

// WrappedRing starts at slot 3000, so six rows run past the ring's end and still load in order.
// HeadOutOfRange and TailOutOfRange load nothing. In the slot-table cases, slot 12 of the primary
// copy is torn; the mirror holds whole rows and supplies all five, unless there is no mirror, and
// then nothing loads. SequenceWrap counts 0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFF, 0, 1, 2 across slots
// 2998 onward, and the rows still load in write order.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultIndex,
    ::testing::Values(
        IndexCase{.name = "EmptyRing", .head = 10, .tail = 10},
        IndexCase{.name = "WrappedRing", .rows = 6, .firstSlot = 3000, .expected = 6},
        IndexCase{.name = "FullRing", .rows = 3001, .expected = 3001},
        IndexCase{.name = "HeadOutOfRange", .rows = 6, .head = 3002},
        IndexCase{.name = "TailOutOfRange", .rows = 6, .tail = 4000},
        IndexCase{.name = "SlotTable", .form = IndexForm::SlotTable, .rows = 5, .firstSlot = 10, .firstSequence = 100,
                  .expected = 5},
        // The mirror decides, and its rows are the ones loaded: not the primary's torn slot.
        IndexCase{.name = "SlotTableUntaggedPrimaryGoodMirror", .form = IndexForm::SlotTable, .rows = 5,
                  .firstSlot = 10, .firstSequence = 100,
                  .damagedPrimarySlots = {{.slot = 12, .firstSector = 0xDEADBEEF}}, .expected = 5},
        IndexCase{.name = "SlotTableTaggedPrimaryWithBadFieldsGoodMirror", .form = IndexForm::SlotTable, .rows = 5,
                  .firstSlot = 10, .firstSequence = 100,
                  .damagedPrimarySlots = {{.slot = 12, .tagLost = false, .endYear = 0, .firstSector = 0xDEADBEEF}},
                  .expected = 5},
        IndexCase{.name = "SlotTableBothCopiesUnusable", .form = IndexForm::SlotTable, .rows = 5, .firstSlot = 10,
                  .firstSequence = 100, .damagedPrimarySlots = {{.slot = 12}}, .mirror = false},
        IndexCase{.name = "SlotTableSequenceWrap", .form = IndexForm::SlotTable, .rows = 6, .firstSlot = 2998,
                  .firstSequence = 0xFFFFFFFD, .expected = 6},
        IndexCase{.name = "SlotTableAllSlotsValid", .form = IndexForm::SlotTable, .rows = 3001, .firstSlot = 7,
                  .firstSequence = 50, .expected = 3001}),
    test_names::RowName());

// A row's last sector is the last sector of the recording; one that names
// nothing past its first sector is given its first block, whose header the
// end-time repair then reads.
TEST(DefaultIndex, ARowThatSpansNothingIsGivenOneBlock) {
    // An image built and finished in its own scope, holding two rows; the second is the newest.
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    {
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::DefaultDiskWriter writer(image, options);
        writer.area1().addRow(numberedRow(0));
        TEntryRow empty = numberedRow(1);
        empty.LastSector = empty.FirstSector;  // the newest row: its first block lists no picture, no repair
        writer.area1().addRow(empty);
        writer.finish();
    }
    const LoadedTable loaded = loadDefault(image);
    ASSERT_EQ(loaded.count, 2u);
    // A row that spans nothing is given 4096 sectors, ending at its first sector + 4095. The row
    // before it keeps its 5000.
    EXPECT_EQ(loaded.row(1).LastSector, loaded.row(1).FirstSector + 4095);
    EXPECT_EQ(loaded.row(0).LastSector, loaded.row(0).FirstSector + 5000);
}

// One copy of a slot table: slots 10..14 hold rows with sequence numbers 100..104.
std::vector<uint8_t> slotTable() {
    // 751 sectors of 512 bytes. Every slot outside 10..14 stays zero, with no tag.
    std::vector<uint8_t> table(751 * 512);
    for (uint32_t k = 0; k < 5; ++k) {
        TEntryRow row = numberedRow(k);
        row.SlotSequence = 100 + k;
        std::copy(records::kSlotTag, records::kSlotTag + 4, row.SlotTag);
        row.write(table.data() + size_t(10 + k) * sizeof(TEntryRow));
    }
    return table;
}

// result is 1 for a table that passes and −1 for one that fails. trace is the exact text expected.
struct SlotScanCase {
    const char* name;
    uint32_t damagedSlot = 0;  // 0: none
    uint16_t endYear = 0;
    int result = 1;
    const char* trace = "";
};

class SlotScan : public ::testing::TestWithParam<SlotScanCase> {};

// Every slot from the oldest up to, not including, the newest must carry an
// end year in 1900..2050; the first that does not is traced by its place.
TEST_P(SlotScan, ChecksTheEndYearsBetweenOldestAndNewest) {
    const SlotScanCase& c = GetParam();
    std::vector<uint8_t> table = slotTable();
    // Writes the 16-bit end year at byte 8 of the damaged slot's row.
    if (c.damagedSlot != 0) records::putLe16(table.data() + size_t(c.damagedSlot) * sizeof(TEntryRow) + 8, c.endYear);
    TraceLines trace;
    // Both start at 99, which the scan must overwrite: oldest 10 and newest 14 are found in every
    // case, even when the check fails.
    uint32_t oldest = 99;
    uint32_t newest = 99;
    EXPECT_EQ(storage::ScanSlotTable(table, oldest, newest), c.result);
    EXPECT_EQ(oldest, 10u);
    EXPECT_EQ(newest, 14u);
    EXPECT_EQ(trace.text, c.trace);
}

// The traced number counts from the oldest slot: slot 12 is entry #2 and slot 13 is entry #3. Slot
// 14 is the newest, so a year 0 there passes with no trace.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotScan,
    ::testing::Values(SlotScanCase{.name = "AllWhole"},
                      SlotScanCase{.name = "OldestEndsInYear0", .damagedSlot = 10, .result = -1,
                                   .trace = "Error Entry #0\n"},
                      SlotScanCase{.name = "MiddleEndsAfter2050", .damagedSlot = 12, .endYear = 2051, .result = -1,
                                   .trace = "Error Entry #2\n"},
                      SlotScanCase{.name = "MiddleEndsBefore1900", .damagedSlot = 13, .endYear = 1899, .result = -1,
                                   .trace = "Error Entry #3\n"},
                      SlotScanCase{.name = "NewestIsNotChecked", .damagedSlot = 14}),
    test_names::RowName());

// Area 2 rows continue the numbering after area 1's, so the loaded table can be checked as a
// single sequence.
void writeTwoAreas(const std::string& image, uint32_t area1Rows, uint32_t area2Rows) {
    mediawriter::DefaultDiskOptions options;
    options.sizeBytes = kImageBytes;
    options.areaLabel = true;
    options.area2 = true;
    mediawriter::DefaultDiskWriter writer(image, options);
    for (uint32_t i = 0; i < area1Rows; ++i) writer.area1().addRow(numberedRow(i));
    // Area 2 stores its sectors counted from its base.
    for (uint32_t i = 0; i < area2Rows; ++i) writer.area2().addRow(numberedRow(area1Rows + i));
    writer.finish();
}

TEST(DefaultIndex, Area2RowsFollowArea1AndCarryAbsoluteSectors) {
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    writeTwoAreas(image, 3, 2);
    DriveList drives(image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    // The loader adds Area2Base to area 2's stored sectors; rows 3 and 4 show the base added to
    // both first and last sector.
    const uint32_t base = tool.DriveArea[0].Area2Base;
    ASSERT_NE(base, 0u);
    LoadedTable loaded;
    storage::LoadEntryTable(tool, 0, loaded.table, loaded.count);
    ASSERT_EQ(loaded.count, 5u);
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(loaded.row(k).FirstSector, kFirstRowSector + k * 8);
    for (uint32_t k = 3; k < 5; ++k) {
        EXPECT_EQ(loaded.row(k).FirstSector, base + kFirstRowSector + k * 8);
        EXPECT_EQ(loaded.row(k).LastSector, base + kFirstRowSector + k * 8 + 5000);
    }
}

TEST(DefaultIndex, TheTableKeeps4000RowsAndTracesTheRest) {
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    // 3001 + 1500 = 4501 rows, but the table keeps 4000. The 501 rows of area 2 left over are
    // named in the trace, and row 3999 comes from area 2.
    writeTwoAreas(image, 3001, 1500);
    DriveList drives(image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    TraceLines trace;
    LoadedTable loaded;
    storage::LoadEntryTable(tool, 0, loaded.table, loaded.count);
    EXPECT_EQ(loaded.count, 4000u);
    EXPECT_EQ(loaded.row(3999).FirstSector, tool.DriveArea[0].Area2Base + kFirstRowSector + 3999 * 8);
    EXPECT_NE(trace.text.find("Entry table full: 501 rows of area 2 left out"), std::string::npos);
}

TEST(DefaultIndex, ASmallerTableIsNeverWrittenPast) {
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    writeTwoAreas(image, 10, 10);
    DriveList drives(image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    // The extra 100 bytes are less than one row, so exactly 7 rows fit.
    std::vector<uint8_t> table(7 * sizeof(TEntryRow) + 100);  // room for 7 rows
    uint32_t count = 0;
    storage::LoadEntryTable(tool, 0, table, count);
    EXPECT_EQ(count, 7u);
}

TEntryRowWide wideRow(uint32_t first, uint32_t last) {
    TEntryRowWide row{};
    row.StartTime = {2006, 7, 3, 5, 9, 0, 3};
    row.EndTime = {2006, 7, 3, 6, 9, 0, 3};
    row.FirstSector = first;
    row.LastSector = last;
    return row;
}

struct WideCase {
    const char* name;
    uint32_t firstSlot;
    bool anyRows;
    bool result;
    std::vector<uint32_t> keptFirstSectors;
};

class WideIndex : public ::testing::TestWithParam<WideCase> {};

// Of four rows, the one whose first sector equals its last and the one lying inside the index
// region are dropped. The two kept stay in ring order.
TEST_P(WideIndex, CopiesTheRingAndDropsRowsThatNameNoRecording) {
    const WideCase& c = GetParam();
    ScratchDir dir;
    const std::string image = dir.file("wide.img");
    {
        mediawriter::WideDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::WideDiskWriter writer(image, options);
        writer.index.firstSlot = c.firstSlot;
        if (c.anyRows) {
            writer.addRow(wideRow(20000, 30000));
            writer.addRow(wideRow(25000, 25000));  // first equals last
            writer.addRow(wideRow(100, 5000));     // inside the index region
            writer.addRow(wideRow(40000, 50000));
        }
        writer.finish();
    }
    DriveList drives(image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    std::vector<uint8_t> table(TNoxTool::kEntryTableRows * sizeof(TEntryRowWide));
    // count starts at 99, so the empty case shows the loader sets it to 0.
    uint32_t count = 99;
    EXPECT_EQ(storage::LoadWideEntryTable(tool, 0, table, count), c.result);
    ASSERT_EQ(count, c.keptFirstSectors.size());
    for (uint32_t k = 0; k < count; ++k)
        EXPECT_EQ(TEntryRowWide::read(std::span(table).subspan(k * sizeof(TEntryRowWide))).value().FirstSector,
                  c.keptFirstSectors[k]);
}

// Wrapped starts at slot 2999, so the four rows cross the ring's end and keep the same order. A
// disk with no rows loads nothing and returns false.
INSTANTIATE_TEST_SUITE_P(Cases, WideIndex,
                         ::testing::Values(WideCase{"Unwrapped", 0, true, true, {20000, 40000}},
                                           WideCase{"Wrapped", 2999, true, true, {20000, 40000}},
                                           WideCase{"Empty", 0, false, false, {}}),
                         test_names::RowName());

}  // namespace
