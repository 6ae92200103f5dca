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
#include "storage/records/Mpeg4Block.h"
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
enum class Damage { Unreadable, ListsNoPictures, ListsImpossibleCount };

// The item count the damage writes into the lost block's header.
uint32_t damagedCount(Damage damage) { return damage == Damage::ListsImpossibleCount ? 0xFFFFFFFFu : 0; }
bool damagesHeader(Damage damage) { return damage != Damage::Unreadable; }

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
    {.name = "a_file_header_that_claims_4294967295_pictures",
     .source = Source::File,
     .damage = Damage::ListsImpossibleCount,
     .perBlock = 20,
     .earlyFrames = 0},
};

class LostBlock : public testing::TestWithParam<LostBlockCase> {};

// The AVI keeps the pictures before the lost block where they were and puts
// those after it where their times say (the frame at the first place
// behind the loss is the first picture behind it, not a second early); the
// JPEG files hold every picture of the other two blocks, numbered as the
// AVI places them (three frames a picture), so that the gap in the names
// shows the loss. Both end with text 5, the trace naming the block.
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
    WatchedDrives drives(damagesHeader(c.damage) ? WatchedDrives::ReadCheck([](uint64_t, size_t) { return true; })
                                                 : refusingSectors(lostSector, kBlockSectors));
    const std::vector<int64_t> clean = exportCleanThenDamaged(scratch, jobOf, drives, lostSector, [&] {
        if (damagesHeader(c.damage))
            patchLe32(disk ? disk->image : file->path, lostSector * kSectorBytes + kItemCountOffset,
                      damagedCount(c.damage));
    });
    ASSERT_EQ(clean.size(), r.pictures);

    const std::string avi = scratch.file("damaged/clip.avi");
    const std::vector<int64_t> kept = keptPositions(clean, c.perBlock, c.perBlock, c.earlyFrames);
    EXPECT_EQ(framePositions(avi), kept);
    EXPECT_TRUE(decodesCleanly(avi));

    const std::string folder = scratch.file("damaged/clip");
    constexpr int64_t kFramesAPicture = 3;
    std::vector<std::string> names;
    for (const int64_t position : kept) names.push_back(numberedName(size_t(position / kFramesAPicture) + 1));
    ASSERT_EQ(filesIn(folder), names);
    const mediawriter::PictureSource source(r);
    for (uint32_t n = 0; n < 2 * c.perBlock; ++n) {
        const uint32_t k = n < c.perBlock ? n : n + c.perBlock;
        EXPECT_TRUE(carriesHeaderOf(readWholeFile(folder + "/" + names[n]), source.make(k).record))
            << names[n] << " is not picture " << k;
    }
    expectJpegFiles(folder, "the pictures around the lost block");
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, LostBlock, testing::ValuesIn(kLostBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One picture of the first block carries another rate byte (step 1, not 3),
// as a damaged or re-set recorder may write it. The video keeps the pace of
// its first picture, so every frame stays where the clean recording puts
// it; the JPEG files are numbered by those same places, so after the lost
// block their names still show where each picture lies in the video.
TEST(ExportLoss, APictureOfAnotherRateMovesNeitherFramesNorFileNumbers) {
    ScratchDir scratch;
    constexpr uint32_t kPerBlock = 20;
    const mediawriter::Recording r = fieldPictures(3 * kPerBlock, kPerBlock);
    const DiskRecording disk = writeDiskRecording(scratch, r);
    ASSERT_EQ(disk.written.blocks.size(), 3u);
    constexpr uint64_t kRateIndexByte = 31;
    constexpr uint8_t kStepOneRate = 0;
    patchImage(disk.image, disk.written.blocks[0].pictures[10].sector * kSectorBytes + kRateIndexByte,
               {kStepOneRate});
    const JobMaker jobOf = [&](ExportKind kind, const std::string& folder) {
        return diskJob(disk, kind, folder, "clip");
    };
    const uint32_t lostSector = disk.written.blocks[1].sector;
    WatchedDrives drives(refusingSectors(lostSector, kBlockSectors));
    const std::vector<int64_t> clean = exportCleanThenDamaged(scratch, jobOf, drives, lostSector);
    ASSERT_EQ(clean.size(), r.pictures);
    constexpr int64_t kFramesAPicture = 3;
    for (size_t k = 0; k < clean.size(); ++k) EXPECT_EQ(clean[k], int64_t(k) * kFramesAPicture) << "picture " << k;

    const std::vector<int64_t> kept = keptPositions(clean, kPerBlock, kPerBlock, 0);
    EXPECT_EQ(framePositions(scratch.file("damaged/clip.avi")), kept);
    std::vector<std::string> names;
    for (const int64_t position : kept) names.push_back(numberedName(size_t(position / kFramesAPicture) + 1));
    EXPECT_EQ(filesIn(scratch.file("damaged/clip")), names);
}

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
    // The files are numbered as the video places the pictures: a gap of
    // eight where the lost block's were.
    const std::string folder = scratch.file("damaged/clip");
    std::vector<std::string> names = numberedNames(8);
    for (const std::string& name : numberedNames(8, 16)) names.push_back(name);
    ASSERT_EQ(filesIn(folder), names);
    const mediawriter::PictureSource source(r);
    for (uint32_t n = 0; n < 16; ++n) {
        const uint32_t k = n < 8 ? n : n + 8;
        EXPECT_TRUE(carriesHeaderOf(readWholeFile(folder + "/" + numberedName(k)), source.make(k).record))
            << numberedName(k);
    }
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
    const std::vector<int64_t> kept = keptPositions(clean, 6, 6, 0);
    EXPECT_EQ(framePositions(avi), kept);
    EXPECT_TRUE(decodesCleanly(avi));
    // Ten frames of the video a recorded frame: the files are numbered as
    // the video places the frames, a gap where the lost groups were.
    std::vector<std::string> names;
    for (const int64_t position : kept) names.push_back(numberedName(size_t(position / 10)));
    EXPECT_EQ(filesIn(scratch.file("damaged/clip")), names);
    expectJpegFiles(scratch.file("damaged/clip"), "the frames around the lost block");
}

// One camera of a multiplexer's nine, in three blocks of a second each: the
// camera's pictures after the lost block keep the frames and the numbers
// the clean export gives them, counted in the camera's own pictures rather
// than in every camera's.
TEST(ExportLoss, AMultiplexedCamerasPicturesAfterALostBlockKeepTheirFramesAndNumbers) {
    ScratchDir scratch;
    mediawriter::Recording r;
    r.width = 720;
    r.height = 288;
    r.fps = 25;
    r.pictures = 75;
    r.picturesPerBlock = 25;
    r.muxType = 2;
    const DiskRecording recording = writeDiskRecording(scratch, r);
    ASSERT_EQ(recording.written.blocks.size(), 3u);
    const JobMaker jobOf = [&](ExportKind kind, const std::string& folder) {
        exporting::ExportJob job = diskJob(recording, kind, folder, "clip");
        job.request.MuxType = r.muxType;
        job.SelChannel = 1;
        return job;
    };
    const uint32_t lostSector = recording.written.blocks[1].sector;
    WatchedDrives drives(refusingSectors(lostSector, kBlockSectors));
    const std::vector<int64_t> clean = exportCleanThenDamaged(scratch, jobOf, drives, lostSector);
    // Camera 1 took pictures 0, 9, 18 ... 72: three of them in the lost block.
    ASSERT_EQ(clean.size(), 9u);
    EXPECT_EQ(framePositions(scratch.file("damaged/clip.avi")), keptPositions(clean, 3, 3, 0));

    const std::vector<std::string> cleanNames = filesIn(scratch.file("clean/clip"));
    ASSERT_EQ(cleanNames, numberedNames(9, 1));
    std::vector<std::string> kept(cleanNames.begin(), cleanNames.begin() + 3);
    kept.insert(kept.end(), cleanNames.begin() + 6, cleanNames.end());
    ASSERT_EQ(filesIn(scratch.file("damaged/clip")), kept);
    for (const std::string& name : kept)
        EXPECT_TRUE(readWholeFile(scratch.file("damaged/clip/" + name)) == readWholeFile(scratch.file("clean/clip/" + name)))
            << name << " is not the clean export's " << name;
}

// ---------------------------------------------------------------------------------------------
// The sound of JPEG and MPEG-4 recordings across lost blocks: each block
// that is kept sounds as it was recorded, from its first picture's time on,
// and silence stands for the pictures lost.

enum class Recorded { JpegDisk, JpegFile, Mpeg4Disk };

// The sound of recording formats 0 and 8 as the player plays it.
constexpr int kSampleRate = 7300;
constexpr uint8_t kMuLawSilence = 0xFF;

// Three blocks with sound: field pictures of 352 x 240 at 20 a second, three
// frames each in a video of 60 frames a second; or groups of three frames
// at three a second, ten frames each at 30, two groups a block.
struct SoundingRecording {
    Recorded recorded;
    mediawriter::Recording recording;
    std::optional<DiskRecording> disk;
    std::optional<FileRecording> file;

    SoundingRecording(const ScratchDir& scratch, Recorded kind, uint32_t perBlock) : recorded(kind) {
        if (kind == Recorded::Mpeg4Disk) {
            recording = gopstest::groupRecording(
                {.framesPerSecond = 3, .groups = int(3 * perBlock), .framesPerGroup = 3, .groupsPerBlock = perBlock});
        } else {
            recording = withSound(fieldPictures(3 * perBlock, perBlock), perBlock);
        }
        if (kind == Recorded::JpegFile)
            file = writeFileRecording(scratch, recording);
        else
            disk = writeDiskRecording(scratch, recording);
    }

    bool mpeg4() const { return recorded == Recorded::Mpeg4Disk; }
    const std::string& path() const { return disk ? disk->image : file->path; }
    const mediawriter::WrittenRecording& written() const { return disk ? disk->written : file->written; }
    int streamRate() const { return mpeg4() ? 30 : 60; }
    double pictureSeconds() const { return mpeg4() ? 1.0 / 3 : 1.0 / 20; }
    // The frames of the AVI that a block's pictures give.
    size_t framesOfBlock(size_t b) const {
        return written().blocks.at(b).pictures.size() * (mpeg4() ? 3 : 1);
    }
    size_t framesBefore(size_t b) const {
        size_t frames = 0;
        for (size_t k = 0; k < b; ++k) frames += framesOfBlock(k);
        return frames;
    }

    exporting::ExportJob job(ExportKind kind, const std::string& folder) const {
        exporting::ExportJob j = disk ? diskJob(*disk, kind, folder, "clip") : fileJob(*file, kind, folder, "clip");
        if (mpeg4()) j.RecordFormat = records::kMpeg4RecordFormat;
        return j;
    }
    // The AVI job into the folder, made first, at the small size.
    exporting::ExportJob smallAvi(const std::string& folder) const {
        std::filesystem::create_directories(folder);
        exporting::ExportJob j = job(ExportKind::Avi, folder);
        j.size720 = false;
        return j;
    }

    // Block b's sound as stored: its audio part in whole sectors, or its
    // groups' sound one after the other.
    std::vector<uint8_t> storedSound(size_t b) const {
        const mediawriter::WrittenBlock& block = written().blocks.at(b);
        if (!mpeg4())
            return readImage(path(), (uint64_t(*block.audioSector) + 1) * kSectorBytes,
                             block.audioDataSectors * kSectorBytes);
        std::vector<uint8_t> sound;
        const size_t first = framesBefore(b) / 3;
        for (size_t g = first; g < first + block.pictures.size(); ++g) {
            const std::vector<uint8_t> part = gopstest::groupAudio(recording.mpeg4Groups.at(g));
            sound.insert(sound.end(), part.begin(), part.end());
        }
        return sound;
    }
};

// The sound of the blocks from `first` on, the block `first` starting at
// the time of the frame at `position` and each after it following on, the
// silence before it filling the sound given so far.
void appendSoundFrom(std::vector<uint8_t>& sound, const SoundingRecording& r, size_t first, int64_t position) {
    const size_t start = size_t(position * kSampleRate / r.streamRate());
    ASSERT_GE(start, sound.size()) << "the sound before block " << first << " runs past its frames";
    sound.resize(start, kMuLawSilence);
    for (size_t b = first; b < r.written().blocks.size(); ++b) {
        const std::vector<uint8_t> stored = r.storedSound(b);
        sound.insert(sound.end(), stored.begin(), stored.end());
    }
}

// The sound lasts as the video does, within one picture's time and the
// sector each block's sound may end in.
void expectSoundLastsAsVideo(const std::string& avi, const SoundingRecording& r) {
    const AviDurations durations = aviDurations(avi);
    EXPECT_GT(durations.video, 0.0);
    const double slack = r.mpeg4() ? 0.0 : double(r.written().blocks.size() * kSectorBytes) / kSampleRate;
    EXPECT_NEAR(durations.sound, durations.video, r.pictureSeconds() + slack);
}

struct SoundAfterLossCase {
    const char* name;
    Recorded recorded;
    Damage damage;
    uint32_t perBlock;  // pictures, or groups, a block
    friend void PrintTo(const SoundAfterLossCase& c, std::ostream* out) { *out << c.name; }
};

const SoundAfterLossCase kSoundAfterLossCases[] = {
    {.name = "an_unreadable_block_of_whole_seconds",
     .recorded = Recorded::JpegDisk,
     .damage = Damage::Unreadable,
     .perBlock = 20},
    {.name = "an_unreadable_block_that_ends_within_a_second",
     .recorded = Recorded::JpegDisk,
     .damage = Damage::Unreadable,
     .perBlock = 25},
    {.name = "a_file_header_that_lists_no_pictures",
     .recorded = Recorded::JpegFile,
     .damage = Damage::ListsNoPictures,
     .perBlock = 20},
    {.name = "an_unreadable_block_of_mpeg4_groups",
     .recorded = Recorded::Mpeg4Disk,
     .damage = Damage::Unreadable,
     .perBlock = 2},
};

class SoundAfterLoss : public testing::TestWithParam<SoundAfterLossCase> {};

// The middle block is lost: the first block sounds from the start, the
// third from its first frame, which its time placed, with silence between;
// the sound lasts as the pictures do.
TEST_P(SoundAfterLoss, StartsWithThePicturesAfterTheLoss) {
    const SoundAfterLossCase& c = GetParam();
    ScratchDir scratch;
    const SoundingRecording r(scratch, c.recorded, c.perBlock);
    ASSERT_EQ(r.written().blocks.size(), 3u);
    const uint32_t lostSector = r.written().blocks[1].sector;
    if (c.damage == Damage::ListsNoPictures) patchLe32(r.path(), lostSector * kSectorBytes + kItemCountOffset, 0);
    WatchedDrives drives(c.damage == Damage::Unreadable ? refusingSectors(lostSector, kBlockSectors)
                                                        : WatchedDrives::ReadCheck([](uint64_t, size_t) { return true; }));
    RunOptions options;
    options.services.drives = &drives;
    exporting::ExportJob job = r.job(ExportKind::Avi, scratch.path());
    job.size720 = false;
    TraceLines trace;
    ASSERT_EQ(runJob(job, options)->result, exporting::kBlocksLost);
    EXPECT_TRUE(namesLostBlock(trace.text, lostSector));

    const std::string avi = scratch.file("clip.avi");
    EXPECT_TRUE(carriesMuLawSound(avi, kSampleRate, 1));
    const std::vector<int64_t> positions = framePositions(avi);
    ASSERT_EQ(positions.size(), r.framesOfBlock(0) + r.framesOfBlock(2));
    std::vector<uint8_t> expected = r.storedSound(0);
    appendSoundFrom(expected, r, 2, positions[r.framesOfBlock(0)]);
    EXPECT_TRUE(aviSound(avi) == expected) << "the sound after the lost block is not at its pictures' time";
    expectSoundLastsAsVideo(avi, r);
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, SoundAfterLoss, testing::ValuesIn(kSoundAfterLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The middle block's audio item points past its block (sector offset 5000
// of 4096): every picture keeps its frame, the block's sound is lost and
// silence stands for it, the third block sounds from its first picture, and
// the export ends with text 5, the trace naming the sound.
TEST(ExportLoss, AnAudioItemPastItsBlockLosesThatBlocksSound) {
    ScratchDir scratch;
    const SoundingRecording r(scratch, Recorded::JpegDisk, 20);
    ASSERT_EQ(r.written().blocks.size(), 3u);
    ASSERT_EQ(runJob(r.smallAvi(scratch.file("clean")))->result, exporting::kExportComplete);
    const uint64_t header = uint64_t(r.written().blocks[1].sector) * kSectorBytes;
    constexpr uint64_t kFirstItemOffset = 34;
    patchImage(r.path(), header + kFirstItemOffset, {0x88, 0x13});
    TraceLines trace;
    ASSERT_EQ(runJob(r.smallAvi(scratch.file("damaged")))->result, exporting::kBlocksLost);
    EXPECT_NE(trace.text.find("sound at sector " + std::to_string(r.written().blocks[1].sector + 5000)),
              std::string::npos)
        << trace.text;

    const std::string avi = scratch.file("damaged/clip.avi");
    const std::vector<int64_t> positions = framePositions(avi);
    EXPECT_EQ(positions, framePositions(scratch.file("clean/clip.avi")));
    ASSERT_EQ(positions.size(), r.written().pictureCount());
    std::vector<uint8_t> expected = r.storedSound(0);
    appendSoundFrom(expected, r, 2, positions[r.framesBefore(2)]);
    EXPECT_TRUE(aviSound(avi) == expected) << "the lost sound is not silence, or the sound after it not in place";
}

// A group's sectors zero-filled as an imager leaves those it could not read:
// the whole group, all but its head sector, its frames or some of them, or
// its sound. The frames whose data reach the zeros, and those decoded on
// them, are lost; the other frames, and those of the groups after it, keep
// their places, the AVI lasts as the clean one, silence stands for the
// group's sound where that was hit, the rest playing at its groups' time;
// the export ends with text 5.
struct GroupZeros {
    const char* name;
    // The sectors of the group zero-filled, from its first sector, given its header.
    std::function<std::pair<uint64_t, uint64_t>(const TMpeg4Block& group, uint64_t sectors)> zeros;
    size_t firstLostFrame;  // of the group's frames, from 0
    size_t framesLost;
    bool soundLost;
    const char* traced;  // the trace's words on the loss, "#" standing for the group's sector
    friend void PrintTo(const GroupZeros& c, std::ostream* out) { *out << c.name; }
};

uint64_t sectorsTo(uint32_t bytes) { return (bytes + kSectorBytes - 1) / kSectorBytes; }

const GroupZeros kGroupZeros[] = {
    {.name = "the_whole_group",
     .zeros = [](const TMpeg4Block&, uint64_t sectors) { return std::pair<uint64_t, uint64_t>(0, sectors); },
     .firstLostFrame = 0,
     .framesLost = 3,
     .soundLost = true,
     .traced = "picture at sector # hold no record"},
    {.name = "all_but_its_head",
     .zeros = [](const TMpeg4Block&, uint64_t sectors) { return std::pair<uint64_t, uint64_t>(1, sectors); },
     .firstLostFrame = 0,
     .framesLost = 3,
     .soundLost = true,
     .traced = "frames 1 to 3 of the group at sector # "},
    // The first frame takes its place by the group's time; the sound plays from there.
    {.name = "its_frames",
     .zeros = [](const TMpeg4Block& g, uint64_t) { return std::pair<uint64_t, uint64_t>(1, g.AudioOffset / kSectorBytes); },
     .firstLostFrame = 0,
     .framesLost = 3,
     .soundLost = false,
     .traced = "frames 1 to 3 of the group at sector # "},
    {.name = "its_frames_behind_the_first",
     .zeros = [](const TMpeg4Block& g, uint64_t) {
         return std::pair<uint64_t, uint64_t>(sectorsTo(g.boundary(2)), g.AudioOffset / kSectorBytes);
     },
     .firstLostFrame = 1,
     .framesLost = 2,
     .soundLost = false,
     .traced = "frames 2 to 3 of the group at sector # "},
    {.name = "its_sound",
     .zeros = [](const TMpeg4Block& g, uint64_t sectors) {
         return std::pair<uint64_t, uint64_t>(sectorsTo(g.AudioOffset), sectors);
     },
     .firstLostFrame = 0,
     .framesLost = 0,
     .soundLost = true,
     .traced = "sound at sector # "},
};

class ZeroFilledMpeg4Group : public testing::TestWithParam<GroupZeros> {};

TEST_P(ZeroFilledMpeg4Group, KeepsItsTimeInPicturesAndSound) {
    const GroupZeros& c = GetParam();
    ScratchDir scratch;
    const SoundingRecording r(scratch, Recorded::Mpeg4Disk, 2);
    ASSERT_EQ(r.written().blocks.size(), 3u);
    ASSERT_EQ(runJob(r.smallAvi(scratch.file("clean")))->result, exporting::kExportComplete);
    const std::string cleanAvi = scratch.file("clean/clip.avi");
    const mediawriter::WrittenPicture& group = r.written().blocks[1].pictures[0];
    const std::optional<TMpeg4Block> header = TMpeg4Block::read(r.recording.mpeg4Groups.at(2));
    ASSERT_TRUE(header);
    const auto [from, to] = c.zeros(*header, sectorsTo(group.lengthBytes));
    ASSERT_LT(from, to);
    // The zeros reach the first frame said lost, and no frame before it.
    ASSERT_TRUE(c.framesLost == 0 || header->boundary(c.firstLostFrame + 2) > from * kSectorBytes);
    ASSERT_TRUE(c.firstLostFrame == 0 || header->boundary(c.firstLostFrame + 1) <= from * kSectorBytes);
    patchImage(r.path(), (group.sector + from) * kSectorBytes, std::vector<uint8_t>((to - from) * kSectorBytes, 0));
    TraceLines trace;
    ASSERT_EQ(runJob(r.smallAvi(scratch.file("damaged")))->result, exporting::kBlocksLost);
    std::string traced = c.traced;
    traced.replace(traced.find('#'), 1, std::to_string(group.sector));
    EXPECT_NE(trace.text.find(traced), std::string::npos) << trace.text;

    // The third group's frames from the first lost are missing; every other
    // frame is where it was.
    const std::string avi = scratch.file("damaged/clip.avi");
    const std::vector<int64_t> clean = framePositions(cleanAvi);
    const std::vector<int64_t> positions = framePositions(avi);
    EXPECT_EQ(positions, keptPositions(clean, 6 + c.firstLostFrame, c.framesLost, 0));
    EXPECT_TRUE(decodesCleanly(avi));
    std::vector<uint8_t> expected;
    for (size_t g = 0; g < 6; ++g) {
        if (g == 2 && c.soundLost) continue;
        if (g == 3 && c.soundLost) expected.resize(size_t(clean[9] * kSampleRate / r.streamRate()), kMuLawSilence);
        const std::vector<uint8_t> part = gopstest::groupAudio(r.recording.mpeg4Groups.at(g));
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(aviSound(avi) == expected) << "the lost group's sound is not silence, or the sound after it not in place";
    const AviDurations damaged = aviDurations(avi);
    const AviDurations whole = aviDurations(cleanAvi);
    EXPECT_DOUBLE_EQ(damaged.video, whole.video);
    EXPECT_DOUBLE_EQ(damaged.sound, whole.sound);
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, ZeroFilledMpeg4Group, testing::ValuesIn(kGroupZeros),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A range whose first block is lost keeps the places of its later pictures:
// the first picture read goes where its time puts it against the
// recording's start, as in the clean export, with silence and free file
// numbers standing for the lost block.

struct LostFirstBlockCase {
    const char* name;
    Recorded recorded;
    Damage damage;
    uint32_t perBlock;    // pictures, or groups, a block
    size_t firstPicture;  // of the range, counted over the recording
    friend void PrintTo(const LostFirstBlockCase& c, std::ostream* out) { *out << c.name; }
};

const LostFirstBlockCase kLostFirstBlockCases[] = {
    {.name = "a_disk_recording_from_its_start",
     .recorded = Recorded::JpegDisk,
     .damage = Damage::Unreadable,
     .perBlock = 20,
     .firstPicture = 0},
    {.name = "a_disk_recording_from_its_sixth_picture",
     .recorded = Recorded::JpegDisk,
     .damage = Damage::Unreadable,
     .perBlock = 20,
     .firstPicture = 5},
    {.name = "a_recording_file_from_its_start",
     .recorded = Recorded::JpegFile,
     .damage = Damage::ListsNoPictures,
     .perBlock = 20,
     .firstPicture = 0},
    {.name = "mpeg4_groups_from_their_start",
     .recorded = Recorded::Mpeg4Disk,
     .damage = Damage::Unreadable,
     .perBlock = 2,
     .firstPicture = 0},
};

class LostFirstBlock : public testing::TestWithParam<LostFirstBlockCase> {};

// The AVI holds the pictures of the second and third block at the places a
// clean export gives them, and their sound from the first of them on after
// silence; the JPEG files hold the same pictures under the clean export's
// numbers. Both end with text 5, the trace naming the block.
TEST_P(LostFirstBlock, TheLaterPicturesKeepTheirCleanPlaces) {
    const LostFirstBlockCase& c = GetParam();
    ScratchDir scratch;
    const SoundingRecording r(scratch, c.recorded, c.perBlock);
    ASSERT_EQ(r.written().blocks.size(), 3u);
    const auto jobOf = [&](ExportKind kind, const std::string& folder) {
        std::filesystem::create_directories(folder);
        exporting::ExportJob job = r.job(kind, folder);
        job.size720 = false;
        if (c.firstPicture > 0) setRange(job, r.written(), c.firstPicture, r.written().pictureCount() - 1);
        return job;
    };
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        ASSERT_EQ(runJob(jobOf(kind, scratch.file("clean")))->result, exporting::kExportComplete) << int(kind);
    const std::vector<int64_t> clean = framePositions(scratch.file("clean/clip.avi"));

    const uint32_t lostSector = r.written().blocks[0].sector;
    if (c.damage == Damage::ListsNoPictures) patchLe32(r.path(), lostSector * kSectorBytes + kItemCountOffset, 0);
    WatchedDrives drives(c.damage == Damage::Unreadable ? refusingSectors(lostSector, kBlockSectors)
                                                        : WatchedDrives::ReadCheck([](uint64_t, size_t) { return true; }));
    RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        EXPECT_EQ(runJob(jobOf(kind, scratch.file("damaged")), options)->result, exporting::kBlocksLost) << int(kind);
    EXPECT_TRUE(namesLostBlock(trace.text, lostSector));

    // The clean export's frames of the first block, those of the range.
    const size_t lostFrames = r.framesOfBlock(0) - c.firstPicture;
    ASSERT_GT(clean.size(), lostFrames);
    const std::vector<int64_t> kept(clean.begin() + std::ptrdiff_t(lostFrames), clean.end());
    const std::string avi = scratch.file("damaged/clip.avi");
    EXPECT_EQ(framePositions(avi), kept);
    EXPECT_TRUE(decodesCleanly(avi));
    std::vector<uint8_t> expected;
    appendSoundFrom(expected, r, 1, kept.front());
    EXPECT_TRUE(aviSound(avi) == expected) << "the sound does not start with the first picture written";
    expectSoundLastsAsVideo(avi, r);

    // The files are the clean export's from the first picture after the loss
    // on, under the same numbers.
    const std::string folder = scratch.file("damaged/clip");
    const std::vector<std::string> cleanNames = filesIn(scratch.file("clean/clip"));
    ASSERT_EQ(cleanNames.size(), clean.size());
    const std::vector<std::string> keptNames(cleanNames.begin() + std::ptrdiff_t(lostFrames), cleanNames.end());
    ASSERT_EQ(filesIn(folder), keptNames);
    for (const std::string& name : keptNames)
        EXPECT_TRUE(readWholeFile(folder + "/" + name) == readWholeFile(scratch.file("clean/clip/" + name))) << name;
    expectJpegFiles(folder, "the pictures after the lost first block");
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, LostFirstBlock, testing::ValuesIn(kLostFirstBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
