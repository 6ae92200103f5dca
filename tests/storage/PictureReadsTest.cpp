// Picture records and their size codes, records, audio parts and sector runs,
// on an in-memory drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "storage/MemoryDrives.h"
#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/PictureRecord.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ScratchDir.h"

namespace {

using test_names::PrintTo;

// Drive index used on the in-memory drives; a later test uses 9 as a drive that does not exist.
// kAt is the sector where each record is placed.
constexpr int kDrive = 2;
constexpr uint32_t kAt = 100;

// The buffer is the length rounded up to whole sectors plus one spare sector, filled with 0x5A
// behind the header. FF D8 is the JPEG start-of-image marker. For length 1000 the buffer is 1024 +
// 512 = 1536 bytes.
std::vector<uint8_t> pictureRecord(uint32_t length, uint16_t width, uint16_t height, uint8_t flags = 0) {
    std::vector<uint8_t> bytes((length + 511) / 512 * 512 + 512, 0x5A);
    TPictureRecord p{};
    p.Soi[0] = 0xFF;
    p.Soi[1] = 0xD8;
    p.Length = length;
    p.Time = {2006, 7, 3, 5, 9, 0, 3};
    p.PictureRateIndex = 4;
    p.Flags = flags;
    p.Width = width;
    p.Height = height;
    p.AudioRateCode = 6;
    p.AudioChannelCode = 2;
    p.write(bytes.data());
    return bytes;
}

// Grows the drive to hold the bytes plus 512 KiB of slack, so reads past the record stay inside
// the drive. Sector 100 starts at byte 51200.
void place(MemoryDrives& drives, uint32_t sector, const std::vector<uint8_t>& bytes) {
    auto& disk = drives.drive(kDrive);
    const size_t at = size_t(sector) * 512;
    if (disk.size() < at + bytes.size() + 512 * 1024) disk.resize(at + bytes.size() + 512 * 1024);
    std::copy(bytes.begin(), bytes.end(), disk.begin() + at);
}

struct SizeCase {
    const char* name;
    uint16_t width, height;
    const storage::RecorderFamily* family;  // as recognition found the drive
    uint8_t pictureFlags;  // bit 0 set: PictureModeFlag 0
    int32_t recordFormat;
    // The code ReadPicture must return; -1 means no rule matched.
    int code;
};

class SizeCodes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeCodes, FirstMatchingRuleWins) {
    const SizeCase c = GetParam();
    MemoryDrives drives;
    TNoxTool tool(drives);
    TRecordingFacts facts;
    // The family set for the drive decides which size rules apply, so the same size can give
    // different codes on different families.
    tool.DriveFamily[kDrive] = c.family;
    facts.RecordFormat = c.recordFormat;
    facts.PictureModeFlag = 1;  // what a 5802 read leaves alone
    place(drives, kAt, pictureRecord(1000, c.width, c.height, c.pictureFlags));
    MemoryStream stream;
    EXPECT_EQ(tool.ReadPicture(kDrive, kAt, stream, facts), c.code) << c.name;
}

// Pairs of rows show the order of the rules. For example, 720x480 with flag bit 0 set gives -1
// under format 0 but 9 under format 1, and 720x576 on a wide disk gives 10, matching an earlier
// rule before the frame rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, SizeCodes,
    ::testing::Values(
        SizeCase{"rule 17 frame picture", 720, 480, &storage::kDefaultDiskFamily, 0, 0, 9},
        SizeCase{"720x480 field flag format 0", 720, 480, &storage::kDefaultDiskFamily, 1, 0, -1},
        SizeCase{"format 1 overrides the field flag", 720, 480, &storage::kDefaultDiskFamily, 1, 1, 9},
        SizeCase{"format 3 four pictures", 720, 576, &storage::kDefaultDiskFamily, 1, 3, 10},
        SizeCase{"352x480 not for format 3", 352, 480, &storage::kDefaultDiskFamily, 0, 3, -1},
        SizeCase{"field picture", 352, 288, &storage::kDefaultDiskFamily, 1, 2, 5},
        SizeCase{"field rule also by format 0", 720, 240, &storage::kDefaultDiskFamily, 0, 0, 4},
        SizeCase{"360x240 only on wide disks", 360, 240, &storage::kDefaultDiskFamily, 0, 0, -1},
        SizeCase{"360x240 wide", 360, 240, &storage::kWideDiskFamily, 1, 2, 3},
        SizeCase{"360x224 wide", 360, 224, &storage::kWideDiskFamily, 1, 2, 11},
        SizeCase{"720x448 wide", 720, 448, &storage::kWideDiskFamily, 1, 2, 13},
        SizeCase{"720x272 wide", 720, 272, &storage::kWideDiskFamily, 1, 2, 15},
        SizeCase{"wide rule before the frame rule", 720, 576, &storage::kWideDiskFamily, 1, 2, 10},
        SizeCase{"704x272 on 5802", 704, 272, &storage::kDisk5802Family, 0, 2, 17},
        SizeCase{"704x224 on 5802", 704, 224, &storage::kDisk5802Family, 0, 2, 18},
        SizeCase{"720x288 on 5802", 720, 288, &storage::kDisk5802Family, 0, 2, 6},
        SizeCase{"704x288 elsewhere", 704, 288, &storage::kDefaultDiskFamily, 0, 0, -1},
        SizeCase{"640x480 always", 640, 480, &storage::kDefaultDiskFamily, 1, 2, 19},
        SizeCase{"unknown size", 800, 600, &storage::kWideDiskFamily, 0, 0, -1}),
    test_names::RowName());

// A 1000-byte record comes back as two whole sectors, 1024 bytes, identical to the disk and to the
// picture buffer. Rate index 4 and the audio codes 6 and 2 are copied from the record; the rate
// table and mode flag come from flags 0x11.
TEST(ReadPicture, TakesTheRecordInWholeSectorsAndGivesItsFields) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    TRecordingFacts facts;
    place(drives, kAt, pictureRecord(1000, 352, 288, 0x11));
    MemoryStream stream;
    EXPECT_EQ(tool.ReadPicture(kDrive, kAt, stream, facts), 5);
    EXPECT_EQ(stream.size(), 1024u);
    EXPECT_EQ(std::memcmp(stream.data(), drives.drive(kDrive).data() + kAt * 512, 1024), 0);
    EXPECT_EQ(std::memcmp(tool.GetPictureBuffer(), stream.data(), 1024), 0);
    EXPECT_EQ(facts.PictureRateIndex, 4);
    EXPECT_EQ(facts.PictureRateTable, 1);
    EXPECT_EQ(facts.PictureModeFlag, 0);
    EXPECT_EQ(facts.AudioRateCode, 6);
    EXPECT_EQ(facts.AudioChannelCode, 2);
}

// On a 5802 drive the facts keep their earlier values, mode flag 1 and rate index 9, although the
// record says rate index 4.
TEST(ReadPicture, A5802DriveLeavesThePictureFactsAsTheyWere) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    TRecordingFacts facts;
    tool.DriveFamily[kDrive] = &storage::kDisk5802Family;
    facts.PictureModeFlag = 1;
    facts.PictureRateIndex = 9;
    place(drives, kAt, pictureRecord(1000, 704, 288, 0x01));
    MemoryStream stream;
    EXPECT_EQ(tool.ReadPicture(kDrive, kAt, stream, facts), 17);
    EXPECT_EQ(facts.PictureModeFlag, 1);
    EXPECT_EQ(facts.PictureRateIndex, 9);
}

struct LengthCase {
    const char* name;
    uint32_t length;
    bool soi;
    bool accepted;
};

class PictureLengths : public ::testing::TestWithParam<LengthCase> {};

// The length at offset 8 is overwritten after the record is built; max(length, 1) keeps the buffer
// at least one byte long when the length is 0. Setting byte 1 to D9 removes the start-of-image
// marker. The stream is preloaded with three bytes so a rejection can show it left the stream as
// it was.
TEST_P(PictureLengths, LimitsOfTheRecordLength) {
    const LengthCase c = GetParam();
    MemoryDrives drives;
    TNoxTool tool(drives);
    TRecordingFacts facts;
    std::vector<uint8_t> record = pictureRecord(std::max<uint32_t>(c.length, 1), 640, 480);
    records::putLe32(record.data() + 8, c.length);
    if (!c.soi) record[1] = 0xD9;
    place(drives, kAt, record);
    MemoryStream stream;
    const uint8_t before[3] = {1, 2, 3};
    stream.replaceContent(before, 3);
    const int code = tool.ReadPicture(kDrive, kAt, stream, facts);
    if (c.accepted) {
        EXPECT_EQ(code, 19);
        // An accepted length comes back rounded up to whole sectors: 1 byte gives 512, and 82944
        // is exactly 162 sectors.
        EXPECT_EQ(stream.size(), (c.length + 511) / 512 * 512);
    } else {
        EXPECT_EQ(code, -1);
        EXPECT_EQ(stream.size(), 3u);  // untouched
    }
}

// 82944 bytes is the longest record accepted; one more byte, or a length of 0, is rejected.
INSTANTIATE_TEST_SUITE_P(Cases, PictureLengths,
                         ::testing::Values(LengthCase{"LongestRecord", 82944, true, true},
                                           LengthCase{"OneByteTooLong", 82945, true, false},
                                           LengthCase{"Empty", 0, true, false}, LengthCase{"OneByte", 1, true, true},
                                           LengthCase{"NoStartOfImage", 2000, false, false}),
                         test_names::RowName());

TEST(ReadPicture, ARecordCutShortByTheEndOfTheDiskFails) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    TRecordingFacts facts;
    place(drives, kAt, pictureRecord(1000, 640, 480));
    // Only the record's first sector remains on the drive, so the second sector of the 1000-byte
    // record cannot be read.
    drives.drive(kDrive).resize(size_t(kAt + 1) * 512);
    MemoryStream stream;
    EXPECT_EQ(tool.ReadPicture(kDrive, kAt, stream, facts), -1);
}

// The same 360x240 record at file offset 4096 is rejected (-1) under the recording-file family but
// gets code 3 under the NVR family. Its 700 bytes come back as 1024, and a missing file gives -1.
TEST(ReadFilePicture, TakesTheWideKindFromTheCallerAndAlwaysCaptures) {
    ScratchDir dir;
    MemoryDrives drives;
    TNoxTool tool(drives);
    TRecordingFacts facts;
    const std::vector<uint8_t> record = pictureRecord(700, 360, 240, 0x01);
    const std::string path = dir.file("x.VOD");
    ASSERT_TRUE(tool.WriteFileAt(record.data(), path, record.size(), 4096));
    MemoryStream stream;
    EXPECT_EQ(tool.ReadFilePicture(stream, path, 4096, facts, storage::kRecordingFileFamily), -1);
    EXPECT_EQ(tool.ReadFilePicture(stream, path, 4096, facts, storage::kNvrFileFamily), 3);
    EXPECT_EQ(facts.PictureModeFlag, 0);
    EXPECT_EQ(stream.size(), 1024u);
    EXPECT_EQ(tool.ReadFilePicture(stream, dir.file("none.VOD"), 0, facts, storage::kNvrFileFamily), -1);
    // An NVR header read in between leaves nothing the next picture read goes by.
    std::vector<uint8_t> header(4096, 0);
    std::memcpy(header.data() + 1, "NVR", 3);
    ASSERT_TRUE(tool.WriteFileAt(header.data(), path, header.size(), 0));
    std::vector<uint8_t> wide(2048);
    // The NVR header is read from the same file at offset 0, right before the picture read that
    // must still fail.
    ASSERT_EQ(tool.ReadFileBlockHeaderNvr(wide, path, 2048, 0), 2);
    EXPECT_EQ(tool.ReadFilePicture(stream, path, 4096, facts, storage::kRecordingFileFamily), -1);
}

// A record whose first sector counts the sectors (audio part) or bytes that follow.
std::vector<uint8_t> countedRecord(uint32_t count, uint32_t stamp, uint32_t dataSectors) {
    std::vector<uint8_t> bytes(512 * (1 + dataSectors));
    records::putLe32(bytes.data() + 8, count);
    records::putLe32(bytes.data() + 20, stamp);
    for (size_t i = 512; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i / 512);
    return bytes;
}

// 100 sectors in 10 parts give 10 sectors per part. Starting at part 3 skips data sectors 1 to 30,
// reads sectors 31 to 100 (70 * 512 bytes), and leaves the position at the end of the data inside
// a stream 100000 bytes longer.
TEST(RecordParts, AudioFromAPartOnReadsTheTailOfTheRecord) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    place(drives, kAt, countedRecord(100, 0, 100));
    MemoryStream stream;
    EXPECT_EQ(tool.ReadRecordPartToStream(kDrive, kAt, stream, 10, 3), 70 * 512);
    EXPECT_EQ(stream.size(), 70u * 512 + 100000);
    EXPECT_EQ(stream.position(), 70u * 512);
    EXPECT_EQ(stream.data()[0], 31);  // the record's data sector 31 comes first
    EXPECT_EQ(drives.transfers().back().byteOffset, uint64_t(kAt + 31) * 512);
    EXPECT_EQ(std::memcmp(tool.RecordBuffer.data(), stream.data(), 70 * 512), 0);
}

TEST(RecordParts, NoPartsOrAPartPastTheLastOrTooLongAFailWithoutReading) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    place(drives, kAt, countedRecord(801, 0, 0));
    MemoryStream stream;
    EXPECT_EQ(tool.ReadRecordPartToStream(kDrive, kAt, stream, 0, 0), -1);
    EXPECT_EQ(tool.ReadRecordPartToStream(kDrive, kAt, stream, 10, 11), -1);
    // 801 * 512 = 410112 bytes exceeds the 409600-byte limit, while part 1 of 801 leaves 800
    // sectors, exactly 409600 bytes, which is accepted.
    EXPECT_EQ(tool.ReadRecordPartToStream(kDrive, kAt, stream, 10, 0), -1);  // 801 sectors > 409600 bytes
    EXPECT_EQ(tool.ReadRecordPartToStream(kDrive, kAt, stream, 801, 1), 800 * 512);
    // A huge sector count with a huge part stays exact in 64 bits.
    place(drives, kAt, countedRecord(0xFFFFFFF0u, 0, 0));
    EXPECT_EQ(tool.ReadRecordPartToStream(kDrive, kAt, stream, 0xFFFFFFFFu, 0xFFFFFFFFu - 100), -1);
    EXPECT_EQ(tool.ReadRecordPartToStream(kDrive, kAt, stream, 0xFFFFFFFFu, 0xFFFFFFFFu), 0);
}

TEST(RecordParts, TheFileTwinReadsTheSameBytes) {
    ScratchDir dir;
    MemoryDrives drives;
    TNoxTool tool(drives);
    const std::vector<uint8_t> record = countedRecord(20, 0, 20);
    ASSERT_TRUE(tool.WriteFileAt(record.data(), dir.file("a.VOD"), record.size(), 1024));
    MemoryStream stream;
    // 20 sectors in 4 parts give 5 per part; starting at part 1 reads 15 sectors, beginning with
    // data sector 6.
    EXPECT_EQ(tool.ReadFileRecordPartToStream(dir.file("a.VOD"), stream, 1024, 4, 1), 15 * 512);
    EXPECT_EQ(stream.data()[0], 6);
    EXPECT_EQ(stream.size(), 15u * 512 + 100000);
}

TEST(Records, ByteCountedRecordsRunsAndSingleSectors) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    place(drives, kAt, countedRecord(700, 0xABCD, 2));
    MemoryStream stream;
    uint32_t stamp = 0;
    // A byte-counted record returns its count, 700, and its stamp; the test expects the stream to
    // hold 800 bytes.
    EXPECT_EQ(tool.ReadRecordToStream(kDrive, kAt, stream, stamp), 700);
    EXPECT_EQ(stamp, 0xABCDu);
    EXPECT_EQ(stream.size(), 800u);
    EXPECT_EQ(tool.ReadSectorsToStream(kDrive, kAt, stream, 2), 1024);
    EXPECT_EQ(stream.size(), 1024u + 100000);
    // 801 sectors is over the 409600-byte limit (800 sectors), so nothing is read.
    EXPECT_EQ(tool.ReadSectorsToStream(kDrive, kAt, stream, 801), -1);
    // Sector kAt + 1 is data sector 1, so its first byte is 1; a single-sector read returns 0 and
    // leaves the stream at 512 bytes.
    EXPECT_EQ(tool.ReadSectorToStream(kDrive, kAt + 1, stream), 0);
    EXPECT_EQ(stream.size(), 512u);
    EXPECT_EQ(stream.data()[0], 1);
    EXPECT_EQ(tool.ReadSectorToStream(9, kAt, stream), -1);  // no drive 9: zeros, not old bytes
    EXPECT_EQ(stream.data()[0], 0);

    // 409601 bytes is one byte over the limit for byte-counted records.
    place(drives, kAt, countedRecord(409601, 0, 0));
    EXPECT_EQ(tool.ReadRecordToStream(kDrive, kAt, stream, stamp), -1);
}

// ReadRecord rounds a byte count up to whole sectors (1000 gives 1024) and keeps a copy in the
// block buffer. It rejects 1048577, one byte over 1 MiB, and a count of 0.
TEST(Records, WholeRecordsUpToOneMegabyte) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    place(drives, kAt, countedRecord(1000, 0, 2));
    MemoryStream stream;
    EXPECT_EQ(tool.ReadRecord(kDrive, kAt, stream), 1024);
    EXPECT_EQ(stream.size(), 1024u);
    EXPECT_EQ(std::memcmp(tool.BlockBuffer.data(), stream.data(), 1024), 0);
    place(drives, kAt, countedRecord(1048577, 0, 0));
    EXPECT_EQ(tool.ReadRecord(kDrive, kAt, stream), -1);
    place(drives, kAt, countedRecord(0, 0, 0));
    EXPECT_EQ(tool.ReadRecord(kDrive, kAt, stream), -1);
}

}  // namespace
