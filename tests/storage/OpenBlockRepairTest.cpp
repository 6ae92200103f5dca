// Closing a block the recorder left open, on images from the media writer.
// Every case compares the whole image before and after: a repair changes the
// four header sectors of one block and nothing else, and a refusal changes
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/PictureRecord.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ImageFiles.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;
using test_names::PrintTo;

// 64 << 20 bytes is 131072 sectors of 512 bytes, so the sector numbers used below, up to
// rowBefore's 110000, fit inside the image.
constexpr uint64_t kImageBytes = 64ull << 20;

// The last block is left open, and listedInOpenBlock says how many of its pictures its header
// already lists. Tests below pass perBlock 0 and then assert that the writer produced a single
// block.
Recording openRecording(uint32_t pictures, uint32_t perBlock, uint32_t listedInOpenBlock, bool audio = false) {
    Recording r;
    r.pictures = pictures;
    r.picturesPerBlock = perBlock;
    r.openLastBlock = true;
    r.openBlockListedPictures = listedInOpenBlock;
    r.audio = audio;
    return r;
}

// The constructor writes a complete image: a row for an earlier recording, then the recording
// under test. It keeps what the writer reported (blocks, the new row, the area end) so checks can
// run after the writer has finished.
struct RepairDisk {
    ScratchDir dir;
    // Members initialize in declaration order, so dir exists before image asks it for a path;
    // moving image above dir would break that.
    std::string image = dir.file("disk.img");
    WrittenRecording written;
    TEntryRow row{};
    uint32_t areaEnd = 0;

    explicit RepairDisk(const Recording& recording) {
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        mediawriter::DefaultDiskWriter writer(image, options);
        writer.area1().addRow(rowBefore());
        written = writer.area1().addRecording(recording);
        // This is the last row once the recording is added; the repair tests below pass it as the
        // recording's row.
        row = writer.area1().rows().back();
        areaEnd = writer.area1().end();
        // The tests read the image file only after finish has run, at the end of the constructor.
        writer.finish();
    }
    // A one-hour row with a fixed sector range, placed before the recording, so the recording's
    // row is row 1. That is why the loader tests expect a count of 2 and read the second row.
    static TEntryRow rowBefore() {
        TEntryRow r{};
        r.StartTime = {2006, 7, 3, 0, 8, 0, 0};
        r.EndTime = {2006, 7, 3, 1, 8, 0, 0};
        r.FirstSector = 100000;
        r.LastSector = 110000;
        return r;
    }
    uint32_t openBlock() const { return written.blocks.back().sector; }
    // Re-reads the whole image on each call, so it sees what the repair has just written; value()
    // assumes a header parses at that sector.
    TBlockHeader header(uint32_t sector) const {
        const auto bytes = readImageFile(image);
        return TBlockHeader::read(std::span(bytes).subspan(size_t(sector) * 512)).value();
    }
};

// True when something changed and all of it lies in the four header sectors of the block.
bool onlyHeaderChanged(const std::vector<uint32_t>& changed, uint32_t block) {
    // An empty change list returns false, so a repair that wrote nothing fails the check. For a
    // block at sector 4096, only sectors 4096 to 4099 may differ.
    return !changed.empty() &&
           std::all_of(changed.begin(), changed.end(), [block](uint32_t s) { return s >= block && s < block + 4; });
}

// Runs the repair on the recording's row with the area of the disk.
int repair(RepairDisk& disk, std::vector<uint8_t>& row, uint32_t areaEnd) {
    // Drive 0 in the call below is the image given to this DriveList, which stays in scope until
    // the repair returns.
    DriveList drives(disk.image);
    TNoxTool tool;
    // The tests expect 1 when the repair wrote a block and 0 when there was nothing to close. The
    // row bytes are passed by reference because the repair rewrites them.
    return storage::RepairOpenBlock(tool, 0, row, 16384, areaEnd);
}

// Serializes the row into exactly sizeof(TEntryRow) bytes, the form the repair takes and may
// change in place.
std::vector<uint8_t> rowBytes(const TEntryRow& row) {
    std::vector<uint8_t> bytes(sizeof(TEntryRow));
    row.write(bytes.data());
    return bytes;
}

// With 12 pictures and 5 per block, blocks 0 and 1 are full and closed, and block 2 is open with 2
// pictures and none listed. Here the repair runs as a side effect of loading the entry table, not
// by a direct call.
TEST(OpenBlockRepair, TheOpenBlockAfterTheLastClosedOneGetsItsPictureTable) {
    RepairDisk disk(openRecording(12, 5, 0));
    ASSERT_EQ(disk.written.blocks.size(), 3u);
    const auto before = readImageFile(disk.image);

    // Through the loader, as a disk scan meets it.
    DriveList drives(disk.image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    std::vector<uint8_t> table(TNoxTool::kEntryTableRows * sizeof(TEntryRow));
    uint32_t count = 0;
    storage::LoadEntryTable(tool, 0, table, count);
    // Two rows: rowBefore and the recording.
    ASSERT_EQ(count, 2u);

    const auto after = readImageFile(disk.image);
    EXPECT_TRUE(onlyHeaderChanged(changedSectors(before, after), disk.openBlock()));
    const TBlockHeader h = disk.header(disk.openBlock());
    EXPECT_EQ(h.BlockState(), 'S');
    ASSERT_EQ(h.ItemCount, 2u);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(h.itemOffset(i), disk.written.blocks[2].pictures[i].sector - disk.openBlock());
    EXPECT_EQ(h.EndTime.dateHalf(), disk.written.end.dateHalf());
    EXPECT_EQ(h.EndTime.timeHalf(), disk.written.end.timeHalf());
    // Row 1 of the loaded table is the recording's row, and its LastSector must now reach the
    // recording's last sector.
    EXPECT_EQ(TEntryRow::read(std::span(table).subspan(sizeof(TEntryRow))).value().LastSector,
              disk.written.lastSector());
}

// One open block that lists a single item. The rebuilt table must add the audio part in front of
// the six pictures.
TEST(OpenBlockRepair, AnOpenFirstBlockWithAnAudioPartIsRebuiltInPlace) {
    RepairDisk disk(openRecording(6, 0, 1, true));
    ASSERT_EQ(disk.written.blocks.size(), 1u);
    const auto before = readImageFile(disk.image);
    auto row = rowBytes(disk.row);
    EXPECT_EQ(repair(disk, row, disk.areaEnd), 1);
    EXPECT_TRUE(onlyHeaderChanged(changedSectors(before, readImageFile(disk.image)), disk.openBlock()));
    const TBlockHeader h = disk.header(disk.openBlock());
    EXPECT_EQ(h.ItemCount, 7u);  // the audio part and six pictures
    // Offset 4 puts the first item, the audio part, directly behind the block's four header
    // sectors.
    EXPECT_EQ(h.itemOffset(0), 4u);
    EXPECT_EQ(h.itemOffset(6), disk.written.blocks[0].pictures[5].sector - disk.openBlock());
    // The repair rewrote the caller's row bytes in place, so they are parsed again here.
    EXPECT_EQ(TEntryRow::read(row).value().LastSector, disk.written.lastSector());
}

// 260 pictures at 160x112 all land in one open block. The table stops at 250 items, and the row
// then ends one sector before picture 250 (the 251st), leaving the rest outside the recording.
TEST(OpenBlockRepair, ARebuiltTableHoldsAtMost250Items) {
    Recording recording = openRecording(260, 0, 1);
    recording.width = 160;
    recording.height = 112;
    RepairDisk disk(recording);
    ASSERT_EQ(disk.written.blocks.size(), 1u);
    auto row = rowBytes(disk.row);
    EXPECT_EQ(repair(disk, row, disk.areaEnd), 1);
    const TBlockHeader h = disk.header(disk.openBlock());
    EXPECT_EQ(h.ItemCount, 250u);
    EXPECT_EQ(TEntryRow::read(row).value().LastSector, disk.written.blocks[0].pictures[250].sector - 1);
}

// A default Recording leaves the last block closed: 8 pictures at 3 per block. The repair must
// return 0 and leave both the row bytes and every sector unchanged.
TEST(OpenBlockRepair, AClosedRecordingIsLeftAlone) {
    Recording recording;
    recording.pictures = 8;
    recording.picturesPerBlock = 3;
    RepairDisk disk(recording);
    const auto before = readImageFile(disk.image);
    auto row = rowBytes(disk.row);
    EXPECT_EQ(repair(disk, row, disk.areaEnd), 0);
    EXPECT_EQ(row, rowBytes(disk.row));
    EXPECT_TRUE(changedSectors(before, readImageFile(disk.image)).empty());
}

// What the image holds before the repair runs, and what the repair must then
// do with the open block's six pictures.
struct DamageCase {
    const char* name;
    // Edits the in-memory copy of the image, which the test then writes back before the repair
    // runs.
    void (*damage)(RepairDisk&, std::vector<uint8_t>& image);
    // When set, the area passed to the repair ends 100 sectors after the open block's first sector
    // instead of at the real area end.
    bool areaEndsInOpenBlock = false;
    // False means the repair must leave every sector as it was; items is then unused.
    bool writes = true;
    uint32_t items = 0;
};

// The sector is a uint64_t, so sector * 512 is computed in 64 bits.
void putU32(std::vector<uint8_t>& image, uint64_t sector, size_t offset, uint32_t value) {
    records::putLe32(image.data() + sector * 512 + offset, value);
}

// The time of picture i of the open block (block 1).
uint8_t* openPictureTime(RepairDisk& d, std::vector<uint8_t>& image, size_t i) {
    // Block 1 is the open block because the fixture writes 16 pictures at 10 per block: block 0
    // holds 10 and block 1 holds 6, as the test asserts.
    return image.data() + size_t(d.written.blocks[1].pictures[i].sector) * 512 + 12;
}

class RepairDamage : public ::testing::TestWithParam<DamageCase> {};

// The fixture is written, damaged, written back, and only then snapshotted as before, so the
// damage itself never counts as a change by the repair.
TEST_P(RepairDamage, StopsOrRefusesWithoutHarm) {
    const DamageCase& c = GetParam();
    RepairDisk disk(openRecording(16, 10, 0));
    ASSERT_EQ(disk.written.blocks.size(), 2u);
    ASSERT_EQ(disk.written.blocks[1].pictures.size(), 6u);
    std::vector<uint8_t> image = readImageFile(disk.image);
    c.damage(disk, image);
    writeImageFile(disk.image, image);
    const auto before = readImageFile(disk.image);
    auto row = rowBytes(disk.row);
    // The return code is not checked; each case is judged only by what it did to the image and to
    // the item count.
    repair(disk, row, c.areaEndsInOpenBlock ? disk.openBlock() + 100 : disk.areaEnd);
    const auto changed = changedSectors(before, readImageFile(disk.image));
    if (!c.writes) {
        EXPECT_TRUE(changed.empty()) << c.name;
        return;
    }
    EXPECT_TRUE(onlyHeaderChanged(changed, disk.openBlock())) << c.name;
    EXPECT_EQ(disk.header(disk.openBlock()).ItemCount, c.items) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairDamage,
    ::testing::Values(
        DamageCase{.name = "NothingAmiss", .damage = [](RepairDisk&, std::vector<uint8_t>&) {}, .items = 6},
        // The recorder's clock was set back an hour after picture 2: every picture stays.
        DamageCase{.name = "ClockSetBackAfterPicture2",
                   .damage =
                       [](RepairDisk& d, std::vector<uint8_t>& image) {
                           for (size_t i = 2; i < 6; ++i) openPictureTime(d, image, i)[5] -= 1;  // hour
                       },
                   .items = 6},
        DamageCase{.name = "PicturesDated1999",
                   .damage =
                       [](RepairDisk& d, std::vector<uint8_t>& image) {
                           // Overwrites the first two bytes of each open picture's time with 1999;
                           // all six pictures must still be kept.
                           for (size_t i = 0; i < 6; ++i) records::putLe16(openPictureTime(d, image, i), 1999);
                       },
                   .items = 6},
        // Stale sectors of an older recording behind the pictures of this one.
        DamageCase{.name = "PictureOfAnotherRecording",
                   .damage =
                       [](RepairDisk& d, std::vector<uint8_t>& image) {
                           // Offset 24 carries the recording key. Giving picture 2 a different key
                           // stops the table after pictures 0 and 1, hence 2 items.
                           putU32(image, d.written.blocks[1].pictures[2].sector, 24, d.written.recordingKey + 1);
                       },
                   .items = 2},
        DamageCase{.name = "ZeroLengthPicture",
                   .damage =
                       [](RepairDisk& d, std::vector<uint8_t>& image) {
                           // Offset 8 is the record length. Zeroing it on picture 1 leaves only
                           // picture 0 in the table.
                           putU32(image, d.written.blocks[1].pictures[1].sector, 8, 0);
                       },
                   .items = 1},
        DamageCase{.name = "OpenBlockPastTheAreaEnd",
                   .damage = [](RepairDisk&, std::vector<uint8_t>&) {},
                   .areaEndsInOpenBlock = true,
                   .writes = false},
        DamageCase{.name = "UnreadableSectorAfterAPicture",
                   .damage =
                       [](RepairDisk& d, std::vector<uint8_t>& image) {
                           // writeImageFile truncates, so the file now ends where picture 1 starts
                           // and nothing from there on can be read. The repair must then write
                           // nothing.
                           image.resize(size_t(d.written.blocks[1].pictures[1].sector) * 512);
                       },
                   .writes = false},
        DamageCase{.name = "OpenBlockOfAnotherRecording",
                   .damage =
                       [](RepairDisk& d, std::vector<uint8_t>& image) {
                           // When the open block's very first picture carries another key, the
                           // block is not taken as this recording's, and nothing is written.
                           putU32(image, d.written.blocks[1].pictures[0].sector, 24, d.written.recordingKey + 1);
                       },
                   .writes = false},
        DamageCase{.name = "FirstBlockListsNoPicture",
                   .damage =
                       [](RepairDisk& d, std::vector<uint8_t>& image) {
                           // Block 0 is the closed first block of the recording.
                           putU32(image, d.written.blocks[0].sector, 20, 0);  // lists no picture
                       },
                   .writes = false}),
    test_names::RowName());

}  // namespace

namespace {

// The last-block search over a recording of three blocks with one picture
// each, followed by five blocks of what else the disk holds there.
struct LastBlockCase {
    const char* name;
    bool areaLabel = false;  // blocks start 8192 sectors after sector 64: not on multiples of 4096
    bool recordingAfter = true;
    uint32_t keyAfter = 0;      // the key of the pictures after the recording
    uint8_t hourAfter = 10;     // and the hour they were taken; the recording starts at 9
};

// The key of the searched recording. A later recording either has a key of its own or shares this
// key but starts at hour 8, before this one's hour 9.
constexpr uint32_t kKey = 0x1234;

class LastBlockSearch : public ::testing::TestWithParam<LastBlockCase> {};

// Three one-picture blocks of the searched recording, optionally followed by a five-block
// recording. The search must stop at block 2 rather than run into the blocks that follow.
TEST_P(LastBlockSearch, FindsTheRecordingsLastBlock) {
    const LastBlockCase& c = GetParam();
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    WrittenRecording written;
    uint32_t searchEnd = 0;
    {
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        options.areaLabel = c.areaLabel;
        mediawriter::DefaultDiskWriter writer(image, options);
        Recording recording;
        recording.pictures = 3;
        recording.picturesPerBlock = 1;
        recording.recordingKey = kKey;
        written = writer.area1().addRecording(recording);
        ASSERT_EQ(written.blocks.size(), 3u);
        if (c.recordingAfter) {
            // The copy keeps picturesPerBlock 1, so its five pictures fill five blocks right
            // behind the searched recording.
            Recording after = recording;
            after.pictures = 5;
            after.recordingKey = c.keyAfter;
            after.start.Hour = c.hourAfter;
            writer.area1().addRecording(after);
        }
        // The search window spans 8 * 4096 sectors from the recording's first sector: room for its
        // 3 blocks and the 5 that follow when blocks are 4096 sectors apart.
        searchEnd = written.firstSector() + 8 * 4096;
        writer.finish();
    }
    DriveList drives(image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    const uint32_t first = written.firstSector();
    // The first sector is passed twice as the search's start arguments. The expected answer is the
    // sector of the recording's third block.
    EXPECT_EQ(storage::FindLastBlock(tool, 0, written.start, first, first, kKey, searchEnd), written.blocks[2].sector);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastBlockSearch,
    ::testing::Values(LastBlockCase{.name = "NothingAfter", .recordingAfter = false},
                      LastBlockCase{.name = "ALaterRecordingWithItsOwnKey", .keyAfter = 0x5678},
                      LastBlockCase{.name = "AnOlderRecordingWithTheSameKey", .keyAfter = kKey, .hourAfter = 8},
                      LastBlockCase{.name = "UnalignedBlocksOfAnAreaLabelDisk", .areaLabel = true,
                                    .keyAfter = 0x5678}),
    test_names::RowName());

// Area 2 of an area-label disk keeps its own recordings: the repair of its
// newest one searches and writes inside area 2.
TEST(OpenBlockRepair, TheNewestRecordingOfArea2IsClosedInsideArea2) {
    // One closed recording goes into area 1 and a 12-picture open recording into area 2, so area
    // 2's third block is the open one.
    ScratchDir dir;
    const std::string image = dir.file("disk.img");
    WrittenRecording written;
    {
        mediawriter::DefaultDiskOptions options;
        options.sizeBytes = kImageBytes;
        options.areaLabel = true;
        options.area2 = true;
        mediawriter::DefaultDiskWriter writer(image, options);
        Recording closed;
        closed.pictures = 2;
        writer.area1().addRecording(closed);
        written = writer.area2().addRecording(openRecording(12, 5, 0));
        writer.finish();
    }
    ASSERT_EQ(written.blocks.size(), 3u);
    const uint32_t openBlock = written.blocks[2].sector;
    const auto before = readImageFile(image);

    DriveList drives(image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    // A nonzero Area2Base shows that detection found area 2; without it the repair would have no
    // area 2 to search.
    ASSERT_NE(tool.DriveArea[0].Area2Base, 0u);
    std::vector<uint8_t> table(TNoxTool::kEntryTableRows * sizeof(TEntryRow));
    uint32_t count = 0;
    storage::LoadEntryTable(tool, 0, table, count);
    ASSERT_EQ(count, 2u);

    const auto after = readImageFile(image);
    EXPECT_TRUE(onlyHeaderChanged(changedSectors(before, after), openBlock));
    // The header is parsed from the snapshot already taken after loading, not read again from the
    // file.
    const TBlockHeader h = TBlockHeader::read(std::span(after).subspan(size_t(openBlock) * 512)).value();
    EXPECT_EQ(h.BlockState(), 'S');
    EXPECT_EQ(h.ItemCount, 2u);
    // Row 1 of the table is area 2's recording, and its LastSector must reach that recording's
    // last sector.
    EXPECT_EQ(TEntryRow::read(std::span(table).subspan(sizeof(TEntryRow))).value().LastSector, written.lastSector());
}

}  // namespace
