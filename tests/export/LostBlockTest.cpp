// Exports across a block of the range whose pictures cannot be had, judged
// from outside: the disk cannot read the block, or its header lists no
// pictures. ffprobe gives where the AVI's frames lie, the recorder headers
// and djpeg which pictures the numbered files hold; the export ends with
// text 5 and the trace names the block. Beside them: an export that wrote
// no picture keeps the operator's folder, and a raw copy of a block with
// one bad sector loses that sector alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "storage/records/BlockRecords.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/Mpeg4ExportSupport.h"
#include "tests/export/WideTestSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/TraceLines.h"
#include "tools/mediawriter/PictureSource.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;

constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kBlockSectors = records::kBlockSectors;
constexpr uint64_t kBlockBytes = kBlockSectors * kSectorBytes;
constexpr uint64_t kItemCountOffset = 20;

// Field pictures of 352 x 240 at 20 a second: three frames each in a video
// of 60 frames a second, so a second of pictures is 60 frames.
mediawriter::Recording fieldPictures(uint32_t pictures, uint32_t perBlock) {
    mediawriter::Recording r;
    r.width = 352;
    r.height = 240;
    r.fps = 20;
    r.pictures = pictures;
    r.picturesPerBlock = perBlock;
    return r;
}

// The trace names the lost block by its first sector.
testing::AssertionResult namesLostBlock(const std::string& trace, uint32_t sector) {
    if (trace.find("block at sector " + std::to_string(sector) + " cannot be read") != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no trace of the block at sector " << sector << " in:\n" << trace;
}

// The clean positions of the pictures kept: all but those from `lostFrom`
// on for `lost`, and those behind them moved by `early` frames.
std::vector<int64_t> keptPositions(const std::vector<int64_t>& clean, size_t lostFrom, size_t lost, int64_t early) {
    std::vector<int64_t> kept(clean.begin(), clean.begin() + std::ptrdiff_t(lostFrom));
    for (size_t k = lostFrom + lost; k < clean.size(); ++k) kept.push_back(clean[k] - early);
    return kept;
}

using JobMaker = std::function<exporting::ExportJob(ExportKind kind, const std::string& folder)>;

// The job of the kind into the folder, made first, at the small size.
exporting::ExportJob smallJob(const JobMaker& jobOf, ExportKind kind, const std::string& folder) {
    std::filesystem::create_directories(folder);
    exporting::ExportJob job = jobOf(kind, folder);
    job.size720 = false;
    return job;
}

// Both kinds exported into "clean", complete; then, once `damage` has run,
// over the drives into "damaged", ending with text 5 and a trace naming the
// lost block. The clean AVI's frame positions, the place of every picture.
std::vector<int64_t> exportCleanThenDamaged(const ScratchDir& scratch, const JobMaker& jobOf, DriveAccess& drives,
                                            uint32_t lostSector, const std::function<void()>& damage = {}) {
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        EXPECT_EQ(runJob(smallJob(jobOf, kind, scratch.file("clean")))->result, exporting::kExportComplete);
    if (damage) damage();
    RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        EXPECT_EQ(runJob(smallJob(jobOf, kind, scratch.file("damaged")), options)->result, exporting::kBlocksLost);
    EXPECT_TRUE(namesLostBlock(trace.text, lostSector));
    return framePositions(scratch.file("clean/clip.avi"));
}

// ---------------------------------------------------------------------------------------------
// A JPEG recording of three blocks whose middle one is lost.

enum class Source { Disk, File };
enum class Damage { Unreadable, ListsNoPictures };

struct LostBlockCase {
    const char* name;
    Source source;
    Damage damage;
    uint32_t perBlock;  // 20 pictures fill a second; 25 end the lost block half-way into one
    // How far before its place the picture after the loss lands: the
    // recorder's times are whole seconds.
    int64_t earlyFrames;
    friend void PrintTo(const LostBlockCase& c, std::ostream* out) { *out << c.name; }
};

const LostBlockCase kLostBlockCases[] = {
    {.name = "an_unreadable_block_of_whole_seconds",
     .source = Source::Disk,
     .damage = Damage::Unreadable,
     .perBlock = 20,
     .earlyFrames = 0},
    {.name = "an_unreadable_block_that_ends_within_a_second",
     .source = Source::Disk,
     .damage = Damage::Unreadable,
     .perBlock = 25,
     .earlyFrames = 30},
    {.name = "a_disk_header_that_lists_no_pictures",
     .source = Source::Disk,
     .damage = Damage::ListsNoPictures,
     .perBlock = 20,
     .earlyFrames = 0},
    {.name = "a_file_header_that_lists_no_pictures",
     .source = Source::File,
     .damage = Damage::ListsNoPictures,
     .perBlock = 20,
     .earlyFrames = 0},
};

class LostBlock : public testing::TestWithParam<LostBlockCase> {};

// The AVI keeps the pictures before the lost block where they were and puts
// those after it where their times say (the frame at the first place
// behind the loss is the first picture behind it, not a second early); the
// JPEG files hold every picture of the other two blocks, numbered on. Both
// end with text 5, the trace naming the block.
TEST_P(LostBlock, CostsOnlyItsOwnPictures) {
    const LostBlockCase& c = GetParam();
    ScratchDir scratch;
    const mediawriter::Recording r = fieldPictures(3 * c.perBlock, c.perBlock);
    std::optional<DiskRecording> disk;
    std::optional<FileRecording> file;
    if (c.source == Source::Disk)
        disk = writeDiskRecording(scratch, r);
    else
        file = writeFileRecording(scratch, r);
    const mediawriter::WrittenRecording& written = disk ? disk->written : file->written;
    ASSERT_EQ(written.blocks.size(), 3u);
    const JobMaker jobOf = [&](ExportKind kind, const std::string& folder) {
        return disk ? diskJob(*disk, kind, folder, "clip") : fileJob(*file, kind, folder, "clip");
    };
    const uint32_t lostSector = written.blocks[1].sector;
    WatchedDrives drives(c.damage == Damage::Unreadable ? refusingSectors(lostSector, kBlockSectors)
                                                        : WatchedDrives::ReadCheck([](uint64_t, size_t) { return true; }));
    const std::vector<int64_t> clean = exportCleanThenDamaged(scratch, jobOf, drives, lostSector, [&] {
        if (c.damage == Damage::ListsNoPictures)
            patchLe32(disk ? disk->image : file->path, lostSector * kSectorBytes + kItemCountOffset, 0);
    });
    ASSERT_EQ(clean.size(), r.pictures);

    const std::string avi = scratch.file("damaged/clip.avi");
    EXPECT_EQ(framePositions(avi), keptPositions(clean, c.perBlock, c.perBlock, c.earlyFrames));
    EXPECT_TRUE(decodesCleanly(avi));

    const std::string folder = scratch.file("damaged/clip");
    ASSERT_EQ(filesIn(folder), numberedNames(2 * c.perBlock, 1));
    const mediawriter::PictureSource source(r);
    for (uint32_t n = 0; n < 2 * c.perBlock; ++n) {
        const uint32_t k = n < c.perBlock ? n : n + c.perBlock;
        EXPECT_TRUE(carriesHeaderOf(readWholeFile(folder + "/" + numberedName(n + 1)), source.make(k).record))
            << numberedName(n + 1) << " is not picture " << k;
    }
    expectJpegFiles(folder, "the pictures around the lost block");
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, LostBlock, testing::ValuesIn(kLostBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The other recordings whose exporters walk blocks: a wide disk's chosen
// camera and an MPEG-4 recording's groups, their middle block unreadable.

// One camera of a wide disk in three blocks of eight: the frames follow the
// items' times, so those after the loss keep their places exactly.
TEST(ExportLoss, AnUnreadableWideBlockCostsOnlyItsOwnPictures) {
    ScratchDir scratch;
    mediawriter::Recording r = widetest::oneCamera(360, 240, 24);
    r.picturesPerBlock = 8;
    const widetest::WideRecording recording = widetest::writeWideRecording(scratch, r);
    ASSERT_EQ(recording.written.blocks.size(), 3u);
    const JobMaker jobOf = [&](ExportKind kind, const std::string& folder) {
        return widetest::wideJob(recording, kind, folder, "clip");
    };
    const uint32_t lostSector = recording.written.blocks[1].sector;
    WatchedDrives drives(refusingSectors(lostSector, kBlockSectors));
    const std::vector<int64_t> clean = exportCleanThenDamaged(scratch, jobOf, drives, lostSector);
    ASSERT_EQ(clean.size(), 24u);

    EXPECT_EQ(framePositions(scratch.file("damaged/clip.avi")), keptPositions(clean, 8, 8, 0));
    const std::string folder = scratch.file("damaged/clip");
    ASSERT_EQ(filesIn(folder), numberedNames(16));
    const mediawriter::PictureSource source(r);
    for (uint32_t n = 0; n < 16; ++n)
        EXPECT_TRUE(carriesHeaderOf(readWholeFile(folder + "/" + numberedName(n)), source.make(n < 8 ? n : n + 8).record))
            << numberedName(n);
    expectJpegFiles(folder, "the wide pictures around the lost block");
}

// Six groups of three frames at three a second, two groups a block: each
// group is a second, so the groups after the loss go back to their places.
TEST(ExportLoss, AnUnreadableMpeg4BlockCostsOnlyItsOwnGroups) {
    ScratchDir scratch;
    const mediawriter::Recording r = gopstest::groupRecording(
        {.framesPerSecond = 3, .groups = 6, .framesPerGroup = 3, .groupsPerBlock = 2, .audio = false});
    const gopstest::GroupSource source = gopstest::writeGroups(scratch, r, gopstest::Where::Disk);
    ASSERT_EQ(source.written().blocks.size(), 3u);
    const JobMaker jobOf = [&](ExportKind kind, const std::string& folder) {
        return gopstest::groupsJob(source, kind, folder, "clip");
    };
    const uint32_t lostSector = source.written().blocks[1].sector;
    WatchedDrives drives(refusingSectors(lostSector, kBlockSectors));
    const std::vector<int64_t> clean = exportCleanThenDamaged(scratch, jobOf, drives, lostSector);
    ASSERT_EQ(clean.size(), 18u);

    const std::string avi = scratch.file("damaged/clip.avi");
    EXPECT_EQ(framePositions(avi), keptPositions(clean, 6, 6, 0));
    EXPECT_TRUE(decodesCleanly(avi));
    EXPECT_EQ(filesIn(scratch.file("damaged/clip")), numberedNames(12));
    expectJpegFiles(scratch.file("damaged/clip"), "the frames around the lost block");
}

// ---------------------------------------------------------------------------------------------
// An export that ends with text 5 without a picture takes away what it made
// (the empty-range tests of the frame show that), never what was there.

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// An end block below the start block walks no picture. The folder the
// export was asked about is the operator's: it stays with what else it
// holds, though the export wrote nothing into it.
TEST(ExportLoss, AnExportThatWroteNoPictureKeepsTheOperatorsFolder) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fieldPictures(6, 2));
    exporting::ExportJob job = diskJob(recording, ExportKind::Jpg, scratch.path(), "clip");
    job.range.StartBlock = 2;
    job.range.StartPicture = 0;
    job.range.EndBlock = 1;
    std::filesystem::create_directories(scratch.file("clip"));
    writeText(scratch.file("clip/notes.txt"), "the operator's");
    const auto run = runJob(job);
    EXPECT_EQ(run->result, exporting::kNoPictureExported);
    EXPECT_EQ(run->host.questions, std::vector<int>{15});
    EXPECT_EQ(filesIn(scratch.file("clip")), std::vector<std::string>{"notes.txt"});
}

// ---------------------------------------------------------------------------------------------
// A raw copy of a block with one sector the disk cannot read.

// The block is copied but for that sector, which reads as zeros; the trace
// names it and the copy ends with text 5.
TEST(ExportLoss, ARawCopyLosesOnlyTheSectorItCannotRead) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fieldPictures(6, 2));
    ASSERT_EQ(recording.written.blocks.size(), 3u);
    // The first sector of the block's second picture.
    const uint32_t badSector = recording.written.blocks[1].pictures[1].sector;
    WatchedDrives drives(refusingSectors(badSector, 1));
    RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    EXPECT_EQ(runJob(diskJob(recording, ExportKind::Raw, scratch.path(), "raw"), options)->result,
              exporting::kRawBlockUnreadable);
    EXPECT_NE(trace.text.find("sectors " + std::to_string(badSector) + " to " + std::to_string(badSector) +
                              " unreadable"),
              std::string::npos)
        << trace.text;

    const std::vector<uint8_t> copy = readWholeFile(scratch.file("raw.VOD"));
    ASSERT_EQ(copy.size(), 3 * kBlockBytes);
    std::vector<uint8_t> expected;
    for (const mediawriter::WrittenBlock& block : recording.written.blocks) {
        const std::vector<uint8_t> disk = readImage(recording.image, block.sector * kSectorBytes, kBlockBytes);
        expected.insert(expected.end(), disk.begin(), disk.end());
    }
    const size_t bad = size_t(kBlockBytes + (badSector - recording.written.blocks[1].sector) * kSectorBytes);
    std::fill(expected.begin() + std::ptrdiff_t(bad), expected.begin() + std::ptrdiff_t(bad + kSectorBytes), 0);
    EXPECT_TRUE(copy == expected);
}

}  // namespace
