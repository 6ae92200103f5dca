// Default-format disks as the writer lays them out, checked byte by byte at
// the sectors and offsets where a recorder keeps its tag, index and blocks.
#include <gtest/gtest.h>

#include <set>

#include "tests/mediawriter/TestFiles.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

using namespace mediawriter_test;
using mediawriter::DefaultDiskOptions;
using mediawriter::DefaultDiskWriter;
using mediawriter::IndexForm;
using mediawriter::Recording;
using mediawriter::RecordingType;

// The index header sector: the tests read the ring head from its byte 4 and the tail from byte 8.
constexpr uint32_t kIndex = 8201;
// Ring slots start one sector later, four 128-byte slots per 512-byte sector, so slot k lies in
// sector 8202 + k / 4.
constexpr uint32_t kRing = 8202;
// The slot-table form writes a mirror of every slot from sector 9226 on, laid out like the primary
// ring.
constexpr uint32_t kMirror = 8201 + 1025;

// Five pictures at three per block fill two blocks: three pictures, then two.
Recording shortRecording(RecordingType type, bool audio) {
    Recording r;
    r.type = type;
    r.pictures = 5;
    r.picturesPerBlock = 3;
    r.audio = audio;
    return r;
}

// The 128-byte ring slot k of a ring that starts at the given sector.
std::vector<uint8_t> slot(const std::string& path, uint32_t ringStart, uint32_t k) {
    // Slot k is in sector ringStart + k / 4 at byte (k % 4) * 128; slot 2999 lands in sector
    // ringStart + 749 at byte 384.
    const auto sector = readSectors(path, ringStart + k / 4);
    return std::vector<uint8_t>(sector.begin() + (k % 4) * 128, sector.begin() + (k % 4) * 128 + 128);
}

TEST(DefaultDisk, TagIndexRingAndBlocksLieWhereTheRecorderPutsThem) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"));
    const auto manual = disk.area1().addRecording(shortRecording(RecordingType::Manual, true));
    const auto alarm = disk.area1().addRecording(shortRecording(RecordingType::AlarmMotion, false));
    disk.finish();
    const std::string path = disk.image().path();

    EXPECT_EQ(textAt(readSectors(path, 8192), 0, 9), std::string("ZUMRA2.1\0", 9));
    // Head 2 is one past the last written slot, 1, and tail 0 is the first slot written.
    const auto header = readSectors(path, kIndex);
    EXPECT_EQ(u32At(header, 4), 2u);  // head
    EXPECT_EQ(u32At(header, 8), 0u);  // tail

    const auto row0 = slot(path, kRing, 0);
    EXPECT_EQ(u16At(row0, 0), 2006);
    EXPECT_EQ(row0[6], 0);  // Manual
    // Bytes 16 and 20 of a row hold its first and last sector; the first recording begins where
    // the data area does, at 16384.
    EXPECT_EQ(u32At(row0, 16), 16384u);
    ASSERT_EQ(manual.blocks.size(), 2u);
    EXPECT_EQ(manual.blocks[1].sector, 16384u + 4096);
    EXPECT_EQ(u32At(row0, 20), manual.endSector() - 1);  // the last sector of its last picture
    EXPECT_GT(manual.endSector(), 16384u + 4096);
    const auto row1 = slot(path, kRing, 1);
    EXPECT_EQ(row1[6], 1);  // Alarm / Motion
    // The alarm recording follows the manual recording's two blocks, at 16384 + 2 * 4096 = 24576.
    EXPECT_EQ(u32At(row1, 16), 16384u + 2 * 4096);
    EXPECT_EQ(alarm.firstSector(), 16384u + 2 * 4096);
}

TEST(DefaultDisk, BlockHeaderListsAudioPartThenPictures) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"));
    const auto written = disk.area1().addRecording(shortRecording(RecordingType::Timer, true));
    disk.finish();
    const std::string path = disk.image().path();

    // The header fills four sectors (2048 bytes), and item offsets count sectors from the block
    // start, so the first item sits at 4.
    const auto block = readSectors(path, 16384, 4);
    EXPECT_EQ(block[3], 'S');
    EXPECT_EQ(u32At(block, 20), 4u);  // audio part and three pictures
    // Byte 24 flags an audio part; byte 25, the record format, is 0 for these recordings.
    EXPECT_EQ(block[24], 1);
    EXPECT_EQ(block[25], 0);
    EXPECT_EQ(u16At(block, 34), 4);  // item 0: the audio part right after the header

    // The audio part begins with a sector whose byte 8 gives the number of sample sectors; the
    // samples follow from 16384 + 5.
    const auto audio = readSectors(path, 16384 + 4);
    const uint32_t audioSectors = u32At(audio, 8);
    EXPECT_GT(audioSectors, 0u);
    // The first picture comes after the header, the audio part's own sector and its samples: with
    // 10 sample sectors it would sit at 4 + 1 + 10 = 15.
    EXPECT_EQ(u16At(block, 26), 4 + 1 + audioSectors);  // first picture offset
    const auto tone = readSectors(path, 16384 + 5, audioSectors);
    EXPECT_GT(std::set<uint8_t>(tone.begin(), tone.begin() + 512).size(), 20u);  // not silence

    uint32_t expectedOffset = 4 + 1 + audioSectors;
    uint32_t previousSeconds = 0;
    for (int i = 1; i <= 3; ++i) {
        const uint16_t offset = u16At(block, 34 + 6 * i);
        EXPECT_EQ(offset, expectedOffset) << i;
        const auto picture = readSectors(path, 16384 + offset);
        EXPECT_EQ(textAt(picture, 0, 2), "\xFF\xD8");
        EXPECT_EQ(u32At(picture, 24), written.recordingKey);
        uint8_t timeCheck = 0;
        // Byte 6 must equal the XOR of the eight time bytes 12 to 19.
        for (int b = 12; b < 20; ++b) timeCheck ^= picture[b];
        EXPECT_EQ(picture[6], timeCheck);
        // Time bytes follow TRecTime order from byte 12, so minute is at 16 and second at 19;
        // minute * 60 + second must not go back between pictures.
        const uint32_t seconds = picture[12 + 4] * 60 + picture[12 + 7];
        EXPECT_GE(seconds, previousSeconds);
        previousSeconds = seconds;
        // Pictures are stored in whole sectors: a record of 20000 bytes (its byte 8) moves the
        // next offset on by (20000 + 511) / 512 = 40.
        expectedOffset += (u32At(picture, 8) + 511) / 512;
    }
    const auto second = readSectors(path, 16384 + 4096, 4);
    // The second block holds the other two pictures; its three items include an audio part again,
    // so item 1 is its first picture.
    EXPECT_EQ(u32At(second, 20), 3u);
    const auto secondPicture = readSectors(path, 16384 + 4096 + u16At(second, 34 + 6));
    EXPECT_EQ(u32At(secondPicture, 24), written.recordingKey);  // same key in every block
}

TEST(DefaultDisk, OpenLastBlockKeepsItsPicturesButListsFewer) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"));
    Recording r = shortRecording(RecordingType::Manual, false);
    // The last block is left open, its header listing only one of its two pictures.
    r.openLastBlock = true;
    r.openBlockListedPictures = 1;
    const auto written = disk.area1().addRecording(r);
    disk.finish();
    const std::string path = disk.image().path();

    EXPECT_EQ(readSectors(path, 16384)[3], 'S');
    const auto open = readSectors(path, 16384 + 4096, 4);
    EXPECT_EQ(open[3], 'X');
    EXPECT_EQ(u32At(open, 20), 1u);
    EXPECT_EQ(u16At(open, 34), 4);
    ASSERT_EQ(written.blocks[1].pictures.size(), 2u);
    EXPECT_EQ(textAt(readSectors(path, written.blocks[1].pictures[1].sector), 0, 2), "\xFF\xD8");
    EXPECT_EQ(readSectors(path, written.endSector())[0], 0);  // nothing after the last picture
    const auto row = slot(path, kRing, 0);
    EXPECT_EQ(u32At(row, 20), u32At(row, 16));  // the index never learned the end
}

TEST(DefaultDisk, RingSlotsWrapAndHeadTailMayBeChosen) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"));
    for (uint32_t i = 0; i < 5; ++i) {
        TEntryRow row{};
        row.FirstSector = 1000 + i;
        disk.area1().addRow(row);
    }
    // Starting at slot 2999 the five rows take 2999 and 3000, then wrap to 0, 1 and 2, so the ring
    // has 3001 slots.
    disk.area1().index.firstSlot = 2999;
    disk.finish();
    const std::string path = disk.image().path();

    const auto header = readSectors(path, kIndex);
    // Head is one past the last written slot, 2 + 1 = 3; tail is the first slot written.
    EXPECT_EQ(u32At(header, 4), 3u);
    EXPECT_EQ(u32At(header, 8), 2999u);
    EXPECT_EQ(u32At(readSectors(path, kRing + 749), 3 * 128 + 16), 1000u);  // slot 2999
    EXPECT_EQ(u32At(readSectors(path, kRing + 750), 16), 1001u);            // slot 3000
    EXPECT_EQ(u32At(readSectors(path, kRing), 16), 1002u);                  // slot 0
    EXPECT_EQ(u32At(readSectors(path, kRing), 2 * 128 + 16), 1004u);        // slot 2

    DefaultDiskWriter chosen(scratch.file("chosen.img"));
    // Head and tail set by hand are written as given, even when they lie past the last slot.
    chosen.area1().index.ringHead = 3002;
    chosen.area1().index.ringTail = 4000;
    chosen.finish();
    const auto chosenHeader = readSectors(chosen.image().path(), kIndex);
    EXPECT_EQ(u32At(chosenHeader, 4), 3002u);
    EXPECT_EQ(u32At(chosenHeader, 8), 4000u);

    DefaultDiskWriter full(scratch.file("full.img"));
    // 3001 rows from slot 0 fill every slot; the head is written as 3001, not wrapped back to 0.
    for (uint32_t i = 0; i < 3001; ++i) full.area1().addRow(TEntryRow{});
    full.finish();
    const auto fullHeader = readSectors(full.image().path(), kIndex);
    EXPECT_EQ(u32At(fullHeader, 4), 3001u);
    EXPECT_EQ(u32At(fullHeader, 8), 0u);
}

TEST(DefaultDisk, RowsCanBeChangedBeforeFinish) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"));
    disk.area1().addRecording(shortRecording(RecordingType::RecIn, false));
    // Rows stay editable until finish, which writes them as they then stand; here the last sector
    // is set equal to the first.
    disk.area1().rows()[0].LastSector = disk.area1().rows()[0].FirstSector;
    disk.finish();
    const auto row = slot(disk.image().path(), kRing, 0);
    EXPECT_EQ(row[6], 2);  // Rec in
    EXPECT_EQ(u32At(row, 20), u32At(row, 16));
}

TEST(DefaultDisk, SlotTableHasTaggedSequencedPrimaryAndMirror) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"));
    for (uint32_t i = 0; i < 4; ++i) {
        TEntryRow row{};
        row.StartTime.Year = 2006;
        row.EndTime.Year = 2006;
        row.FirstSector = 5000 + i;
        disk.area1().addRow(row);
    }
    auto& index = disk.area1().index;
    // In the slot-table form each row is tagged at byte 32, numbered at byte 28 and written again,
    // whole, to the mirror.
    index.form = IndexForm::SlotTable;
    index.firstSlot = 10;
    index.firstSequence = 0xFFFFFFFE;  // the sequence wraps past zero
    // Slot 11 takes the defaults, which lose only its primary tag; slot 12 keeps its tag but gets
    // end year 0 and another first sector.
    index.damagedPrimarySlots = {{.slot = 11},
                                  {.slot = 12, .tagLost = false, .endYear = 0, .firstSector = 0xDEADBEEF}};
    disk.finish();
    const std::string path = disk.image().path();

    const auto header = readSectors(path, kIndex);
    // In this form the header holds all ones in both head and tail.
    EXPECT_EQ(u32At(header, 4), 0xFFFFFFFFu);
    EXPECT_EQ(u32At(header, 8), 0xFFFFFFFFu);
    // Four sequences from 0xFFFFFFFE wrap after 0xFFFFFFFF, so the third row gets 0.
    const uint32_t expectedSequences[4] = {0xFFFFFFFE, 0xFFFFFFFF, 0, 1};
    for (uint32_t i = 0; i < 4; ++i) {
        const auto mirror = slot(path, kMirror, 10 + i);
        EXPECT_EQ(textAt(mirror, 32, 4), "ENTR") << i;
        EXPECT_EQ(u32At(mirror, 28), expectedSequences[i]) << i;
        EXPECT_EQ(u32At(mirror, 16), 5000 + i) << i;
        const auto primary = slot(path, kRing, 10 + i);
        EXPECT_EQ(textAt(primary, 32, 4), i == 1 ? std::string(4, '\0') : "ENTR") << i;
        EXPECT_EQ(u32At(primary, 28), expectedSequences[i]) << i;
        EXPECT_EQ(u16At(primary, 8), i == 2 ? 0 : 2006) << i;
        EXPECT_EQ(u32At(primary, 16), i == 2 ? 0xDEADBEEF : 5000 + i) << i;
    }
}

TEST(DefaultDisk, RecordingsWrapToTheStartOfTheDataArea) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"), {.sizeBytes = 256ull << 20});
    auto& area = disk.area1();
    // The last whole block before the area's end, rounded down to a multiple of 4096: for an end
    // of 524288 it would be 520192.
    const uint32_t lastBlock = (area.end() - 4096) / 4096 * 4096;
    // The first block goes to that last block, so the recording's second block wraps to the data
    // area's start.
    area.placeNextBlockAt(lastBlock);
    const auto written = area.addRecording(shortRecording(RecordingType::Manual, false));
    disk.finish();
    ASSERT_EQ(written.blocks.size(), 2u);
    EXPECT_EQ(written.blocks[0].sector, lastBlock);
    EXPECT_EQ(written.blocks[1].sector, 16384u);
    const auto row = slot(disk.image().path(), kRing, 0);
    EXPECT_LT(u32At(row, 20), u32At(row, 16));
}

TEST(DefaultDisk, TagIsWrittenWithItsTerminatingZero) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("disk.img"), {.formatTag = "ZUMRA2.1X"});
    disk.finish();
    EXPECT_EQ(textAt(readSectors(disk.image().path(), 8192), 0, 10), std::string("ZUMRA2.1X\0", 10));
}

}  // namespace
