// The drive scan over built disk images, through QUILLON_DRIVES.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "storage/DiskScan.h"
#include "storage/MemoryDrives.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/storage/ScratchDir.h"
#include "tests/storage/TraceLines.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using mediawriter::Recording;
using mediawriter::RecordingType;

// The tables a scan fills, owned here so each test can read them afterwards: entry tables of 4000
// rows at 128, 256 and 184 bytes a row, the index lists, and five counts.
struct MainFormTables {
    std::vector<uint8_t> entryTable = std::vector<uint8_t>(4000 * 128);
    std::vector<uint8_t> entryTableWide = std::vector<uint8_t>(4000 * 256);
    std::vector<uint8_t> entryTable5802 = std::vector<uint8_t>(4000 * 184);
    TIndexListArrays lists;
    TIndexCounts counts{};
    MainFormTables() {
        // Each list gets its own buffer of kIndexListCapacity entries before any scan writes into
        // it.
        for (auto& list : lists) list = std::make_unique<int32_t[]>(kIndexListCapacity);
    }
    // The tests read counts and rows from this object after the scan, so the view hands the scan
    // these members, not copies of them.
    DiskScanTables view() {
        return {entryTable, entryTableWide, entryTable5802, lists, counts};
    }
    // Row i starts at byte i * 128 of the default table.
    TEntryRow row(int i) const { return TEntryRow::read(std::span(entryTable).subspan(i * 128)).value(); }
};

// Three pictures per recording; the minute makes each start time distinct.
Recording recording(RecordingType type, uint8_t minute) {
    Recording r;
    r.type = type;
    r.pictures = 3;
    r.start.Minute = minute;
    return r;
}

// One recording per listed type in area 1, with minutes 0, 1, 2, … in list order. An empty list
// writes a disk with no recordings.
std::string defaultDisk(const ScratchDir& dir, const std::string& name, std::vector<RecordingType> types) {
    mediawriter::DefaultDiskWriter disk(dir.file(name));
    uint8_t minute = 0;
    for (RecordingType type : types) disk.area1().addRecording(recording(type, minute++));
    disk.finish();
    return dir.file(name);
}

// Each search resumes one character after the last match, so matches may overlap: "aa" is counted
// twice in "aaa".
size_t countOf(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

// noRecordNumbers collects, in order, every number the scan passes to its no-record callback.
struct ScanRun {
    DiskScanResult result;
    std::vector<int> noRecordNumbers;
};

// The drive string lists image paths joined by ':'; the DriveList stays in scope for the whole
// scan call.
ScanRun scan(const std::string& drives, MainFormTables& tables) {
    DriveList list(drives);
    TNoxTool tool;
    ScanRun run;
    run.result = scanRecorderDisks(tool, tables.view(), [&](int n) { run.noRecordNumbers.push_back(n); });
    return run;
}

// A 64 MB blank image and a path that does not exist: neither is a recorder disk, so no disk is
// current and no empty disk is reported.
TEST(DiskScan, NoRecorderDiskFindsNothing) {
    ScratchDir dir;
    { mediawriter::SparseImage blank(dir.file("blank.img"), 64 << 20); }
    MainFormTables tables;
    const ScanRun run = scan(dir.file("blank.img") + "::" + dir.file("missing.img"), tables);
    EXPECT_FALSE(run.result.found());
    EXPECT_EQ(run.result.currentDisk, -1);
    EXPECT_TRUE(run.noRecordNumbers.empty());
}

// The empty disk is reported as number 1 and is not listed; the full disk, at drive index 1, is
// the only one listed and becomes current as DISK 1. counts[0] is its two rows.
TEST(DiskScan, AnEmptyDiskIsReportedAndTheNextBecomesDiskOne) {
    ScratchDir dir;
    const std::string empty = defaultDisk(dir, "empty.img", {});
    const std::string full = defaultDisk(dir, "full.img", {RecordingType::Manual, RecordingType::Timer});
    MainFormTables tables;
    const ScanRun run = scan(empty + ":" + full, tables);
    EXPECT_EQ(run.noRecordNumbers, (std::vector<int>{1}));
    ASSERT_EQ(run.result.disks.size(), 1u);
    EXPECT_EQ(run.result.currentDisk, 1);
    EXPECT_EQ(driveListText(run.result.disks[0]), "DISK 1 - 2GB");
    EXPECT_EQ(tables.counts, (TIndexCounts{2, 1, 0, 0, 1}));
}

// Both disks are listed, but drive 0 stays current and only its single row is loaded; the second
// disk is still numbered DISK 2.
TEST(DiskScan, TheFirstDiskStaysCurrentAndKeepsItsRows) {
    ScratchDir dir;
    const std::string first = defaultDisk(dir, "a.img", {RecordingType::RecIn});
    const std::string second =
        defaultDisk(dir, "b.img", {RecordingType::Manual, RecordingType::Manual, RecordingType::Manual});
    MainFormTables tables;
    const ScanRun run = scan(first + ":" + second, tables);
    ASSERT_EQ(run.result.disks.size(), 2u);
    EXPECT_EQ(run.result.currentDisk, 0);
    EXPECT_EQ(run.result.currentRows, 1u);
    EXPECT_EQ(driveListText(run.result.disks[1]), "DISK 2 - 2GB");
    EXPECT_EQ(tables.counts, (TIndexCounts{1, 0, 0, 1, 0}));
    // A RecIn recording's start time is filed with type 2.
    EXPECT_EQ(tables.row(0).StartTime.Type, 2);
    EXPECT_EQ(tables.row(1).FirstSector, 0u);  // nothing of the second disk in the table
    EXPECT_GT(tables.row(0).EntrySize, 0u);
}

// On a wide disk the size goes into the row in 4 KB units, that is 8 sectors of 512 bytes: a row
// spanning 8000 sectors stores 1000.
TEST(DiskScan, AWideDiskFilesItsFlagsAndSizes) {
    ScratchDir dir;
    mediawriter::WideDiskWriter disk(dir.file("wide.img"));
    Recording r = recording(RecordingType::AlarmMotion, 1);
    r.channelMask = 0x0F;
    disk.addRecording(r);
    disk.finish();
    MainFormTables tables;
    const ScanRun run = scan(dir.file("wide.img"), tables);
    ASSERT_TRUE(run.result.found());
    EXPECT_EQ(run.result.currentFamily, &storage::kWideDiskFamily);
    EXPECT_EQ(tables.counts, (TIndexCounts{1, 0, 1, 0, 0}));
    const TEntryRowWide row = TEntryRowWide::read(tables.entryTableWide).value();
    EXPECT_EQ(row.EntrySize, (row.LastSector - row.FirstSector) / 8);
}

TEST(DiskScan, A5802DiskFillsItsTableAndTheFirstTwoLists) {
    ScratchDir dir;
    mediawriter::Disk5802Writer disk(dir.file("5802.img"));
    mediawriter::Stream5802Writer streams(disk.image());
    // The disk is finished before the stream writer adds its recording to the same image.
    disk.finish();
    streams.addRecording({});
    streams.finish();
    MainFormTables tables;
    const ScanRun run = scan(dir.file("5802.img"), tables);
    ASSERT_TRUE(run.result.found());
    EXPECT_EQ(run.result.currentFamily, &storage::kDisk5802Family);
    // For a 5802 disk the first count equals the rows loaded, and the last three lists stay empty.
    EXPECT_EQ(tables.counts[0], static_cast<int32_t>(run.result.currentRows));
    EXPECT_EQ(tables.counts[2] + tables.counts[3] + tables.counts[4], 0);
}

// A long 5802 chain: the progress rises along the walk, and a report that
// asks to stop ends the scan with nothing listed.
TEST(DiskScan, ProgressFollowsTheWalkAndCanStopTheScan) {
    // The image is built in its own scope so its writers finish before any scan.
    ScratchDir dir;
    {
        mediawriter::Disk5802Options options;
        options.sizeBytes = 256ull << 20;
        mediawriter::Disk5802Writer disk(dir.file("long.img"), options);
        mediawriter::Stream5802Writer streams(disk.image());
        disk.finish();
        mediawriter::StreamRecording5802 bare;
        // 100000 headers with no pictures or audio give a chain long enough for several progress
        // reports during one drive's walk.
        bare.headers = 100000;
        bare.pictures = false;
        bare.audio = false;
        streams.addRecording(bare);
        streams.finish();
    }
    struct Case {
        const char* name;
        // The progress callback returns false on this report, which asks the scan to stop.
        int stopAfterReports;  // 0: never
    };
    const Case cases[] = {
        {.name = "to the end", .stopAfterReports = 0},
        {.name = "stopped on the walk", .stopAfterReports = 3},
        {.name = "stopped before the first drive", .stopAfterReports = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveList list(dir.file("long.img"));
        TNoxTool tool;
        MainFormTables tables;
        std::vector<int> reports;
        // The no-record callback is left empty; the progress callback returns true to go on, which
        // is always the case when stopAfterReports is 0.
        const DiskScanResult result = scanRecorderDisks(tool, tables.view(), {}, [&](int percent) {
            reports.push_back(percent);
            return c.stopAfterReports == 0 || int(reports.size()) < c.stopAfterReports;
        });
        // Percentages never fall, whether or not the scan is stopped.
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        EXPECT_EQ(result.stopped, c.stopAfterReports != 0);
        if (c.stopAfterReports == 0) {
            // Reports come along the walk of the one 5802 drive, not only between drives.
            EXPECT_GT(reports.size(), size_t(kLastScannedDrive + 1));
            EXPECT_TRUE(result.found());
        } else {
            // The scan makes no further report after the one that asked it to stop, and it loads
            // nothing.
            EXPECT_EQ(int(reports.size()), c.stopAfterReports);
            EXPECT_FALSE(result.found());
            EXPECT_EQ(tables.counts[0], 0);
        }
    }
}

// An end time with year 0 cannot be read, so the scan takes it from the last block's header. One
// picture per block makes three blocks.
TEST(DiskScan, AnUnreadableEndTimeIsTakenFromTheBlockHeader) {
    ScratchDir dir;
    mediawriter::DefaultDiskWriter disk(dir.file("d.img"));
    Recording r = recording(RecordingType::RecIn, 4);
    r.picturesPerBlock = 1;  // three blocks, so the row spans more than one
    r.fps = 1;
    const auto written = disk.area1().addRecording(r);
    disk.area1().rows()[0].EndTime = TRecTime{0, 0, 0, 0, 0, 2, 0};
    disk.finish();
    MainFormTables tables;
    // The trace is captured before the scan, so it collects the scan's own lines.
    TraceLines trace;
    const ScanRun run = scan(dir.file("d.img"), tables);
    ASSERT_TRUE(run.result.found());
    // One repaired row gives exactly one "Error\r\n" line.
    EXPECT_EQ(countOf(trace.text, "Error\r\n"), 1u);  // one line for each row repaired
    // lastRepairedEnd is the last sector of the row that was repaired.
    EXPECT_EQ(run.result.lastRepairedEnd, written.lastSector());
    const TEntryRow repaired = tables.row(0);
    EXPECT_EQ(repaired.EndTime.dateHalf(), written.end.dateHalf());
    EXPECT_EQ(repaired.EndTime.Second, written.end.Second);
    // The repair leaves the time type at 2.
    EXPECT_EQ(repaired.EndTime.Type, 2);
}

// The recorder stopped inside the first block of its newest recording and
// never wrote the end time: the scan closes the block, and the end time comes
// from the header it closed, which the row's last sector now names.
TEST(DiskScan, AnOpenRecordingTakesItsEndTimeFromTheBlockItClosed) {
    // Six pictures at one per second, with the last block left open and only one picture listed in
    // its header; the row's end time is zeroed.
    ScratchDir dir;
    mediawriter::DefaultDiskWriter disk(dir.file("d.img"));
    Recording r = recording(RecordingType::Manual, 4);
    r.pictures = 6;
    r.fps = 1;
    r.openLastBlock = true;
    r.openBlockListedPictures = 1;
    const auto written = disk.area1().addRecording(r);
    disk.area1().rows()[0].EndTime = TRecTime{};
    disk.finish();
    MainFormTables tables;
    const ScanRun run = scan(dir.file("d.img"), tables);
    ASSERT_TRUE(run.result.found());
    const TEntryRow row = tables.row(0);
    // After the scan, the row's last sector is the recording's last sector as written, and the end
    // time comes from that block.
    EXPECT_EQ(row.LastSector, written.lastSector());
    EXPECT_EQ(row.EndTime.dateHalf(), written.end.dateHalf());
    EXPECT_EQ(row.EndTime.Second, written.end.Second);
    EXPECT_EQ(row.EndTime.Minute, written.end.Minute);
}

// Sizes go into each row in 4 KB units; a wide row whose last sector lies
// below its first ran over the end of area 1 and counts both pieces.
TEST(DiskScan, EntrySizesAreStoredInTheRowsOfEachFamily) {
    // Area 1 starts at sector 8192 with size 1000000. Its recordings begin 8192 sectors later, at
    // 16384.
    TDriveArea area{};
    area.Area1Base = 8192;
    area.Area1Size = 1000000;
    std::vector<uint8_t> wide(2 * sizeof(TEntryRowWide));
    // In a wide row the first sector is at byte 16, the last at byte 20, and the size at byte 172.
    records::putLe32(wide.data() + 16, 100);
    records::putLe32(wide.data() + 20, 900);
    records::putLe32(wide.data() + sizeof(TEntryRowWide) + 16, 990000);
    records::putLe32(wide.data() + sizeof(TEntryRowWide) + 20, 20480);
    storeEntrySizes(storage::kWideDiskFamily, wide, 2, area);
    EXPECT_EQ(TEntryRowWide::read(wide).value().EntrySize, 100u);
    // The second row wraps: 1000000 − 990000 = 10000 sectors at the top, plus 20480 − 16384 = 4096
    // at the bottom, gives 14096 sectors, or 1762 units.
    EXPECT_EQ(records::le32(wide.data() + sizeof(TEntryRowWide) + 172), (1000000u - 990000u + 20480u - 16384u) / 8);

    std::vector<uint8_t> rows(sizeof(TEntryRow) + sizeof(TEntryRow5802));
    // In a default row the size is at byte 36: sectors 4096..4896 give 800 / 8 = 100 units.
    records::putLe32(rows.data() + 16, 4096);
    records::putLe32(rows.data() + 20, 4096 + 800);
    // The row count is 1, so the bytes after the first row stay zero.
    storeEntrySizes(storage::kDefaultDiskFamily, rows, 1, area);
    EXPECT_EQ(records::le32(rows.data() + 36), 100u);
    // Nothing beyond the rows counted, and nothing in a 5802 row.
    EXPECT_EQ(records::le32(rows.data() + sizeof(TEntryRow) + 36), 0u);
    std::vector<uint8_t> row5802(sizeof(TEntryRow5802));
    storeEntrySizes(storage::kDisk5802Family, row5802, 1, area);
    // A 5802 row is left entirely untouched.
    EXPECT_EQ(row5802, std::vector<uint8_t>(sizeof(TEntryRow5802)));
}

// On an area-label disk area 1's recordings start 8192 sectors after its base
// (sector 64), so blocks lie off the multiples of 4096; a recording that ran
// over the end of area 1 counts the sectors it holds at both ends.
TEST(DiskScan, AWrappedEntryOfAnAreaLabelDiskCountsTheSectorsItHolds) {
    ScratchDir dir;
    mediawriter::DefaultDiskWriter disk(dir.file("label.img"), {.sizeBytes = 64ull << 20, .areaLabel = true});
    mediawriter::DiskArea& area1 = disk.area1();
    // The start of the last whole 4096-sector block in area 1's data. The recording's second block
    // must wrap back to dataStart, which the ASSERT below checks.
    const uint32_t lastBlock = area1.dataStart() + (area1.end() - area1.dataStart()) / 4096 * 4096 - 4096;
    area1.placeNextBlockAt(lastBlock);
    Recording r = recording(RecordingType::Manual, 1);
    r.picturesPerBlock = 1;
    const auto written = area1.addRecording(r);
    ASSERT_EQ(written.blocks[1].sector, area1.dataStart());
    // The row and the area bounds are taken before finish, for the check after the disk is
    // detected.
    const TEntryRow row = area1.rows().back();
    const uint32_t areaEnd = area1.end();
    const uint32_t dataStart = area1.dataStart();
    disk.finish();

    DriveList drives(dir.file("label.img"));
    TNoxTool tool;
    // DetectDisk(0) fills DriveArea[0], which entrySizeUnits uses for the area's end and data
    // start.
    ASSERT_TRUE(tool.DetectDisk(0));
    ASSERT_LT(row.LastSector, row.FirstSector);
    EXPECT_EQ(entrySizeUnits(row.FirstSector, row.LastSector, tool.DriveArea[0]),
              (areaEnd - row.FirstSector + row.LastSector - dataStart) / 8);
}

// A header that does not read valid repairs nothing: the row keeps its time.
TEST(DiskScan, AnEndTimeIsNotTakenFromAHeaderThatIsNotValid) {
    // An end time with year 2200 is left as it is when the header it would come from does not read
    // valid.
    ScratchDir dir;
    mediawriter::DefaultDiskWriter disk(dir.file("d.img"));
    disk.area1().addRecording(recording(RecordingType::Manual, 4));
    TEntryRow& row = disk.area1().rows()[0];
    row.EndTime = TRecTime{2200, 9, 9, 9, 9, 0, 9};
    // 400000 sectors lies in an unwritten block of the 64 MB image.
    row.LastSector = 400000;  // an unwritten block: its header lists no pictures
    disk.finish();
    MainFormTables tables;
    const ScanRun run = scan(dir.file("d.img"), tables);
    ASSERT_TRUE(run.result.found());
    // lastRepairedEnd is set to this row's last sector even though its time is kept.
    EXPECT_EQ(run.result.lastRepairedEnd, 400000u);
    EXPECT_EQ(tables.row(0).EndTime.Year, 2200);
    EXPECT_EQ(tables.row(0).EndTime.Minute, 9);
}

// 8225280 bytes is one cylinder of 255 heads × 63 sectors × 512 bytes. Gigabytes are decimal and
// truncated: 80,007,298,560 bytes gives 80 and 79,999,073,280 gives 79. A drive with no reported
// size gives 0.
TEST(DiskScan, CapacityCountsWholeCylindersInDecimalGigabytes) {
    MemoryDrives drives;
    drives.drive(0) = std::vector<uint8_t>(512);
    drives.drive(1) = std::vector<uint8_t>(512);
    drives.reportSize(0, 9727ull * 8225280);  // 80,007,298,560 bytes
    drives.reportSize(1, 9726ull * 8225280);  // 79,999,073,280 bytes
    EXPECT_EQ(diskCapacityGB(drives, 0), 80u);
    EXPECT_EQ(diskCapacityGB(drives, 1), 79u);
    EXPECT_EQ(diskCapacityGB(drives, 2), 0u);
    // The second field is the shown disk number and the third its size in GB.
    EXPECT_EQ(driveListText({0, 3, 80, &storage::kDefaultDiskFamily, 1}), "DISK 3 - 80GB");
}

}  // namespace
