// Exports of damaged recordings: a picture whose JPEG does not decode, an
// end picture whose item offset is damaged, a range of which no picture can
// be read, and a raw copy of a block the disk cannot read. Each with the
// result the end handler gets and what the output holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tests/export/ExportJudges.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/TraceLines.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;

constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kBlockBytes = 2097152;
constexpr size_t kItemTableOffset = 34;
constexpr size_t kItemBytes = 6;

// Field pictures at 60 a second: one frame each, all in one block.
mediawriter::Recording plainPictures(uint32_t pictures) {
    mediawriter::Recording r;
    r.width = 352;
    r.height = 240;
    r.fps = 60;
    r.pictures = pictures;
    return r;
}

mediawriter::Recording fourPictureRecords(uint32_t records) {
    mediawriter::Recording r;
    r.width = 720;
    r.height = 480;
    r.fps = 10;
    r.pictures = records;
    r.recordFormat = 3;
    return r;
}

// Where picture k (1 to 4) of the record starts: the record itself, or 66
// plus the big-endian value at 80, 84 or 88.
size_t pictureStart(const std::vector<uint8_t>& record, int k) {
    if (k == 1) return 0;
    const size_t field = 80 + 4 * size_t(k - 2);
    return 66 + (size_t(record[field]) << 8 | record[field + 1]);
}

// Breaks the first Huffman table of picture k of the record at the sector:
// its first code count becomes 255, more codes than a table may hold.
void breakHuffmanTable(const std::string& image, uint32_t sector, int k) {
    const uint64_t at = uint64_t(sector) * kSectorBytes;
    const std::vector<uint8_t> record = readImage(image, at, 256 * 1024);
    for (size_t i = pictureStart(record, k) + 2; i + 5 < record.size(); ++i) {
        if (record[i] == 0xFF && record[i + 1] == 0xC4) {
            patchImage(image, at + i + 5, {0xFF});
            return;
        }
    }
    throw std::runtime_error("no Huffman table");
}

// The pictures' sector, over the whole recording.
uint32_t sectorOf(const mediawriter::WrittenRecording& written, size_t k) {
    for (const mediawriter::WrittenBlock& block : written.blocks) {
        if (k < block.pictures.size()) return block.pictures[k].sector;
        k -= block.pictures.size();
    }
    throw std::out_of_range("no such picture");
}

exporting::ExportJob smallJob(const DiskRecording& recording, ExportKind kind, const std::string& folder) {
    exporting::ExportJob job = diskJob(recording, kind, folder, "clip");
    job.size720 = false;
    std::filesystem::create_directories(folder);
    return job;
}

std::vector<std::vector<uint8_t>> filesOf(const std::string& folder) {
    std::vector<std::vector<uint8_t>> files;
    for (const std::string& name : filesIn(folder)) files.push_back(readWholeFile(folder + "/" + name));
    return files;
}

// ---------------------------------------------------------------------------------------------
// A picture that does not decode is left out; the export goes on.

struct BadPictureCase {
    const char* name;
    mediawriter::Recording recording;
    size_t badRecord;  // counted from 0 over the recording
    int badPicture;    // 1 to 4 of that record
    friend void PrintTo(const BadPictureCase& c, std::ostream* out) { *out << c.name; }
};

const BadPictureCase kBadPictureCases[] = {
    {.name = "picture_12_of_100", .recording = plainPictures(100), .badRecord = 11, .badPicture = 1},
    {.name = "the_third_picture_of_a_four_picture_record",
     .recording = fourPictureRecords(16),
     .badRecord = 5,
     .badPicture = 3},
};

class BadPicture : public testing::TestWithParam<BadPictureCase> {};

// The same range exported before and after the damage: the AVI keeps every
// other frame where it was, the JPEG files are the same but for the one
// picture, numbered on without a gap. The trace names the record.
TEST_P(BadPicture, IsLeftOutAndTheOthersKeepTheirPlaces) {
    const BadPictureCase& c = GetParam();
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, c.recording);
    ASSERT_EQ(recording.written.blocks.size(), 1u);
    const auto exportInto = [&](const std::string& folder) {
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
            ASSERT_EQ(runJob(smallJob(recording, kind, folder))->result, exporting::kExportComplete) << folder;
    };
    exportInto(scratch.file("clean"));
    const uint32_t badSector = sectorOf(recording.written, c.badRecord);
    breakHuffmanTable(recording.image, badSector, c.badPicture);
    TraceLines trace;
    exportInto(scratch.file("damaged"));

    std::vector<int64_t> positions = framePositions(scratch.file("clean/clip.avi"));
    ASSERT_EQ(positions.size(), c.recording.pictures);
    positions.erase(positions.begin() + std::ptrdiff_t(c.badRecord));
    EXPECT_EQ(framePositions(scratch.file("damaged/clip.avi")), positions);
    EXPECT_TRUE(decodesCleanly(scratch.file("damaged/clip.avi")));

    // Every record is a file: record k is file k + 1.
    std::vector<std::vector<uint8_t>> files = filesOf(scratch.file("clean/clip"));
    ASSERT_EQ(files.size(), c.recording.pictures);
    files.erase(files.begin() + std::ptrdiff_t(c.badRecord));
    EXPECT_EQ(filesIn(scratch.file("damaged/clip")), numberedNames(files.size(), 1));
    EXPECT_TRUE(filesOf(scratch.file("damaged/clip")) == files);

    EXPECT_NE(trace.text.find("picture " + std::to_string(c.badPicture) + " of the record at sector " +
                              std::to_string(badSector) + " does not decode"),
              std::string::npos)
        << trace.text;
}

INSTANTIATE_TEST_SUITE_P(DamagedInput, BadPicture, testing::ValuesIn(kBadPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A range none of whose pictures decodes writes nothing and is no success:
// text 5, "Data reads error !".
TEST(DamagedInput, ARangeWithoutAPictureThatDecodesEndsWithCode5) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, plainPictures(10));
    for (size_t k = 3; k <= 6; ++k) breakHuffmanTable(recording.image, sectorOf(recording.written, k), 1);
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
        exporting::ExportJob job = smallJob(recording, kind, scratch.path());
        setRange(job, recording.written, 3, 6);
        EXPECT_EQ(runJob(job)->result, exporting::kNoPictureExported);
    }
    EXPECT_TRUE(probePackets(scratch.file("clip.avi"), "v").empty());
    EXPECT_TRUE(filesIn(scratch.file("clip")).empty());
}

// ---------------------------------------------------------------------------------------------
// The end picture's item offset is damaged: the dialog took the range's end
// address from it, before every picture of the block. The range still ends
// at its end picture; that picture cannot be read: it is lost, the nine
// before it are kept, and the export is no success.

class DamagedEndItem : public testing::TestWithParam<ExportKind> {};

TEST_P(DamagedEndItem, LosesOnlyTheEndPictureAndEndsWithCode5) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, plainPictures(10));
    const uint32_t blockSector = recording.written.blocks[0].sector;
    const uint64_t endItem = uint64_t(blockSector) * kSectorBytes + kItemTableOffset + 9 * kItemBytes;
    patchImage(recording.image, endItem, {0x01, 0x00});
    exporting::ExportJob job = smallJob(recording, GetParam(), scratch.path());
    job.range.EndAddress = blockSector + 1;
    const auto run = runJob(job);
    EXPECT_EQ(run->result, exporting::kNoPictureExported);
    if (GetParam() == ExportKind::Avi) {
        const std::vector<int64_t> positions = framePositions(scratch.file("clip.avi"));
        EXPECT_EQ(positions, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    } else {
        // Nine pictures, each a file.
        EXPECT_EQ(filesIn(scratch.file("clip")), numberedNames(9, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(DamagedInput, DamagedEndItem, testing::Values(ExportKind::Avi, ExportKind::Jpg),
                         exportKindName);

// ---------------------------------------------------------------------------------------------
// A raw copy of a block the disk cannot read.

// The block in the middle reads as nothing, not a sector of it: the copy
// keeps its place as zeros, the blocks around it are the disk's, and the
// export ends with text 5 and a trace of the block, so the copy never looks
// whole.
TEST(DamagedInput, ARawCopyOfAnUnreadableBlockKeepsItsPlaceAndEndsWithCode5) {
    ScratchDir scratch;
    mediawriter::Recording three;
    three.pictures = 6;
    three.picturesPerBlock = 2;
    const DiskRecording recording = writeDiskRecording(scratch, three);
    ASSERT_EQ(recording.written.blocks.size(), 3u);
    WatchedDrives drives(refusingSectors(recording.written.blocks[1].sector, kBlockBytes / kSectorBytes));
    exporting::ExportJob job = diskJob(recording, ExportKind::Raw, scratch.path(), "raw");
    RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    const auto run = runJob(job, options);
    EXPECT_EQ(run->result, exporting::kRawBlockUnreadable);

    const std::string part = scratch.file("raw.VOD");
    ASSERT_EQ(std::filesystem::file_size(part), 3 * kBlockBytes);
    const std::vector<uint8_t> copy = readWholeFile(part);
    for (size_t b : {size_t(0), size_t(2)}) {
        const std::vector<uint8_t> disk =
            readImage(recording.image, uint64_t(recording.written.blocks[b].sector) * kSectorBytes, kBlockBytes);
        EXPECT_TRUE(std::equal(disk.begin(), disk.end(), copy.begin() + std::ptrdiff_t(b * kBlockBytes))) << b;
    }
    EXPECT_TRUE(std::all_of(copy.begin() + std::ptrdiff_t(kBlockBytes), copy.begin() + std::ptrdiff_t(2 * kBlockBytes),
                            [](uint8_t byte) { return byte == 0; }));
    EXPECT_NE(trace.text.find("block at sector " + std::to_string(recording.written.blocks[1].sector) + " unreadable"),
              std::string::npos)
        << trace.text;
}

}  // namespace
