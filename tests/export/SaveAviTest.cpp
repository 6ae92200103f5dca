// AVI exports of JPEG recordings, disk and recording file, judged by ffprobe
// and ffmpeg: the stream's rate and the frames' positions as the recording's
// picture rate gives them, the cameras a chosen channel keeps, what each
// frame is made of, the sound of every block, the names of batch rows and
// parts.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "display/JpegPicture.h"
#include "storage/records/PictureRecord.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/WorkerTestSupport.h"
#include "tools/mediawriter/MultiplexedPicture.h"
#include "tools/mediawriter/PictureSource.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;

// Picture k of a record, found by the record's own fields and decoded by Qt.
QImage recordPicture(const std::vector<uint8_t>& record, int k) {
    size_t start = 0;
    if (k > 1) {
        const size_t field = 80 + 4 * size_t(k - 2);
        start = 66 + (size_t(record[field]) << 8 | record[field + 1]);
    }
    return decodedJpeg(record.data() + start, record.size() - start).convertToFormat(QImage::Format_RGB888);
}

QImage scaledPart(const QImage& picture, QRect part, QSize to) {
    return picture.copy(part).scaled(to, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

mediawriter::Recording recordingOf(uint16_t width, uint16_t height, uint32_t fps, uint32_t pictures) {
    mediawriter::Recording r;
    r.width = width;
    r.height = height;
    r.fps = fps;
    r.pictures = pictures;
    return r;
}

// ---------------------------------------------------------------------------------------------
// The stream's rate and size, and which pictures become frames where.

struct PositionCase {
    const char* name;
    mediawriter::Recording recording;
    uint32_t muxType = 0;
    int32_t selChannel = 0;
    bool fieldFlag = false;  // the records say field pictures, whatever their size
    StreamShape shape;
    int step;                                         // frames a picture stands for
    std::function<bool(uint32_t)> written = nullptr;  // pictures that become frames; all when null
    friend void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }
};

mediawriter::Recording multiplexed() {
    mediawriter::Recording r = recordingOf(720, 288, 25, 30);
    r.muxType = 2;
    return r;
}

mediawriter::Recording quadFrames(uint32_t fps) {
    mediawriter::Recording r = recordingOf(720, 480, fps, 12);
    r.recordFormat = 1;
    return r;
}

mediawriter::Recording fourPictures() {
    mediawriter::Recording r = recordingOf(720, 480, 10, 4);
    r.recordFormat = 3;
    return r;
}

const PositionCase kPositionCases[] = {
    {.name = "frame_pictures_at_rate_index_2_lie_3_apart_at_30",
     .recording = recordingOf(720, 480, 10, 12),
     .shape = {720, 480, "30/1"},
     .step = 3},
    {.name = "field_pictures_at_rate_index_0_take_every_frame_at_60",
     .recording = recordingOf(720, 240, 60, 12),
     .shape = {720, 480, "60/1"},
     .step = 1},
    {.name = "pal_field_pictures_at_rate_index_1_lie_2_apart_at_50",
     .recording = recordingOf(352, 288, 25, 12),
     .shape = {720, 576, "50/1"},
     .step = 2},
    {.name = "quad_frames_at_rate_index_0_fill_every_frame_at_30",
     .recording = quadFrames(30),
     .selChannel = 2,
     .shape = {720, 480, "30/1"},
     .step = 1},
    {.name = "a_chosen_camera_keeps_its_pictures_and_their_places",
     .recording = multiplexed(),
     .muxType = 2,
     .selChannel = 2,
     .shape = {720, 576, "50/1"},
     .step = 2,
     .written = [](uint32_t k) { return k % 9 == 1; }},
    {.name = "four_picture_records_of_field_pictures_take_the_frame_rate_and_steps",
     .recording = fourPictures(),
     .fieldFlag = true,
     .shape = {720, 480, "30/1"},
     .step = 3},
};

// Sets the field flag of every picture record the recording wrote.
void markFieldPictures(const DiskRecording& recording) {
    for (const auto& block : recording.written.blocks) {
        for (const auto& picture : block.pictures) {
            const uint64_t flags = uint64_t(picture.sector) * 512 + 34;
            const uint8_t old = readImage(recording.image, flags, 1).at(0);
            patchImage(recording.image, flags, {uint8_t(old | records::kFieldPictureFlag)});
        }
    }
}

class AviPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(AviPositions, FollowThePictureRate) {
    const PositionCase& c = GetParam();
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, c.recording);
    if (c.fieldFlag) markFieldPictures(recording);
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.request.MuxType = c.muxType;
    job.SelChannel = c.selChannel;
    const auto run = runJob(job);
    ASSERT_EQ(run->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(videoShape(avi), c.shape);
    std::vector<int64_t> expected;
    for (uint32_t k = 0; k < c.recording.pictures; ++k)
        if (!c.written || c.written(k)) expected.push_back(int64_t(k) * c.step);
    EXPECT_EQ(framePositions(avi), expected);
    // Every picture is read, the first once more by the search for it.
    EXPECT_EQ(run->reporter.telemetry.size(), c.recording.pictures + 1);
    EXPECT_TRUE(decodesCleanly(avi));
}

INSTANTIATE_TEST_SUITE_P(SaveAvi, AviPositions, testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// What a frame is made of: the first frame against the record's own
// pictures composed by hand, and against what a wrong composition would give.

struct FrameCase {
    const char* name;
    mediawriter::Recording recording;
    int32_t selChannel = 0;
    bool size720 = true;
    std::function<QImage(const std::vector<uint8_t>& record, QSize frame)> expected;
    std::function<QImage(const std::vector<uint8_t>& record, QSize frame)> wrong;
    friend void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }
};

QImage mosaicOf(const std::vector<uint8_t>& record, QSize frame) {
    QImage mosaic(720, 480, QImage::Format_RGB888);
    QPainter painter(&mosaic);
    const QRect quarters[4] = {{0, 0, 352, 240}, {352, 0, 368, 240}, {0, 240, 352, 240}, {352, 240, 368, 240}};
    for (int k = 1; k <= 4; ++k) painter.drawImage(quarters[k - 1], recordPicture(record, k), QRect(0, 0, 352, 240));
    painter.end();
    return mosaic.scaled(frame);
}

const FrameCase kFrameCases[] = {
    {.name = "a_field_picture_loses_its_top_12_lines_and_doubles",
     .recording = recordingOf(720, 240, 60, 2),
     .expected =
         [](const auto& record, QSize frame) {
             return scaledPart(recordPicture(record, 1), {0, 12, 720, 228}, frame);
         },
     .wrong =
         [](const auto& record, QSize frame) {
             return scaledPart(recordPicture(record, 1), {0, 0, 720, 240}, frame);
         }},
    {.name = "camera_3_of_a_quad_picture_is_its_lower_left_quarter",
     .recording = quadFrames(10),
     .selChannel = 3,
     .expected =
         [](const auto& record, QSize frame) {
             return scaledPart(recordPicture(record, 1), {0, 240, 352, 240}, frame);
         },
     .wrong =
         [](const auto& record, QSize frame) {
             return scaledPart(recordPicture(record, 1), {360, 240, 352, 240}, frame);
         }},
    {.name = "camera_3_of_a_quad_picture_at_the_small_size",
     .recording = quadFrames(10),
     .selChannel = 3,
     .size720 = false,
     .expected =
         [](const auto& record, QSize frame) {
             return scaledPart(recordPicture(record, 1), {0, 240, 352, 240}, frame);
         },
     .wrong =
         [](const auto& record, QSize frame) {
             return scaledPart(recordPicture(record, 1), {0, 0, 352, 238}, frame);
         }},
    {.name = "a_four_picture_record_with_all_cameras_is_their_mosaic",
     .recording = fourPictures(),
     .expected = mosaicOf,
     .wrong = [](const auto& record, QSize frame) { return recordPicture(record, 1).scaled(frame); }},
    {.name = "camera_2_of_a_four_picture_record_is_its_second_picture",
     .recording = fourPictures(),
     .selChannel = 2,
     .expected = [](const auto& record, QSize frame) { return recordPicture(record, 2).scaled(frame); },
     .wrong = [](const auto& record, QSize frame) { return recordPicture(record, 1).scaled(frame); }},
};

class AviFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(AviFrames, AreComposedFromTheRecord) {
    const FrameCase& c = GetParam();
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, c.recording);
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.SelChannel = c.selChannel;
    job.size720 = c.size720;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    const StreamShape shape = videoShape(avi);
    const QSize frame(shape.width, shape.height);
    const auto decoded = decodeFrames(avi, frame.width(), frame.height());
    ASSERT_FALSE(decoded.empty());
    const std::vector<uint8_t> record = mediawriter::PictureSource(c.recording).make(0).record;
    const double right = psnr(decoded[0], bgrOf(c.expected(record, frame)));
    const double wrong = psnr(decoded[0], bgrOf(c.wrong(record, frame)));
    EXPECT_GT(right, 24.0);
    EXPECT_GT(right, wrong + 3.0);
}

INSTANTIATE_TEST_SUITE_P(SaveAvi, AviFrames, testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The time text goes into the top left corner only while the overlay is on.
TEST(SaveAvi, TheOverlaySwitchDecidesTheTimeText) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 25, 2));
    std::vector<std::vector<uint8_t>> first;
    for (const int32_t osd : {0, 1}) {
        exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "osd" + std::to_string(osd));
        job.OsdOn = osd;
        ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
        first.push_back(decodeFrames(scratch.file("osd" + std::to_string(osd) + ".avi"), 720, 576).at(0));
    }
    int changedRows = 0, lowestChangedRow = 0;
    for (int y = 0; y < 576; ++y) {
        const size_t row = size_t(y) * 720 * 3;
        if (!std::equal(first[0].begin() + long(row), first[0].begin() + long(row + 720 * 3),
                        first[1].begin() + long(row)))
            ++changedRows, lowestChangedRow = y;
    }
    EXPECT_GT(changedRows, 4);
    EXPECT_LT(lowestChangedRow, 20);
}

// ---------------------------------------------------------------------------------------------
// Sound.

// The audio bytes of a block's part from picture `first` of `count` up to
// picture `end`, as the image (or recording file) holds them.
std::vector<uint8_t> audioShare(const std::string& image, const mediawriter::WrittenBlock& block, uint32_t count,
                                uint32_t first, uint32_t end) {
    const uint64_t skipped = uint64_t(block.audioDataSectors) * first / count;
    const uint64_t through = uint64_t(block.audioDataSectors) * end / count;
    return readImage(image, (uint64_t(*block.audioSector) + 1 + skipped) * 512, (through - skipped) * 512);
}
std::vector<uint8_t> audioShare(const std::string& image, const mediawriter::WrittenBlock& block, uint32_t count,
                                uint32_t first) {
    return audioShare(image, block, count, first, count);
}
std::vector<uint8_t> wholeSound(const std::string& image, const mediawriter::WrittenBlock& block) {
    return audioShare(image, block, 1, 0);
}

// From the fourth picture of the first block to the fifth of the third: the
// first block's sound less the share of its first three pictures of eight,
// the second whole, the third only the share of its first five.
TEST(SaveAvi, EachBlocksSoundFollowsItsPicturesInTheRange) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, withSound(recordingOf(352, 288, 25, 32), 8));
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "clip");
    setRange(job, recording.written, 3, 20);
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    EXPECT_TRUE(carriesMuLawSound(avi, 7300, 1));

    const auto& blocks = recording.written.blocks;
    std::vector<uint8_t> expected = audioShare(recording.image, blocks[0], 8, 3);
    const auto second = wholeSound(recording.image, blocks[1]);
    expected.insert(expected.end(), second.begin(), second.end());
    const auto third = audioShare(recording.image, blocks[2], 8, 0, 5);
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(aviSound(avi), expected);
    EXPECT_EQ(framePositions(avi).size(), 18u);
    EXPECT_TRUE(decodesCleanly(avi));
}

// What lies after a block says nothing of its sound: a next header that
// lists no items leaves the share of the block's own pictures.
TEST(SaveAvi, ABlocksSoundDoesNotHangOnTheNextHeader) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, withSound(recordingOf(352, 288, 25, 16), 8));
    const auto& blocks = recording.written.blocks;
    patchImage(recording.image, uint64_t(blocks[1].sector) * 512 + 20, {0, 0, 0, 0});
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "clip");
    setRange(job, recording.written, 2, 7);
    job.size720 = false;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
    EXPECT_EQ(aviSound(scratch.file("clip.avi")), audioShare(recording.image, blocks[0], 8, 2));
}

// A block of eight pictures followed by one of four: each keeps its whole
// sound, the last one too, from a disk and from a recording file of the
// same blocks alike, at the rate the player plays them.
TEST(SaveAvi, TheSameBlocksGiveTheSameWholeSoundFromADiskAndAFile) {
    ScratchDir scratch;
    const mediawriter::Recording r = withSound(recordingOf(352, 288, 25, 12), 8);
    const DiskRecording disk = writeDiskRecording(scratch, r);
    const FileRecording file = writeFileRecording(scratch, r);
    ASSERT_EQ(disk.written.blocks.size(), 2u);
    ASSERT_EQ(disk.written.blocks[1].pictures.size(), 4u);
    std::vector<uint8_t> expected;
    for (const auto& block : disk.written.blocks) {
        const auto whole = wholeSound(disk.image, block);
        expected.insert(expected.end(), whole.begin(), whole.end());
    }
    std::vector<uint8_t> inFile;
    for (const auto& block : file.written.blocks) {
        const auto whole = wholeSound(file.path, block);
        inFile.insert(inFile.end(), whole.begin(), whole.end());
    }
    ASSERT_EQ(inFile, expected);

    ASSERT_EQ(runJob(diskJob(disk, ExportKind::Avi, scratch.path(), "disk"))->result, exporting::kExportComplete);
    ASSERT_EQ(runJob(fileJob(file, ExportKind::Avi, scratch.path(), "file"))->result, exporting::kExportComplete);
    for (const char* name : {"disk.avi", "file.avi"}) {
        const std::string avi = scratch.file(name);
        EXPECT_TRUE(carriesMuLawSound(avi, 7300, 1)) << name;
        EXPECT_EQ(aviSound(avi), expected) << name;
    }
}

TEST(SaveAvi, ARecordingWithoutSoundGivesVideoAlone) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 25, 10));
    ASSERT_EQ(runJob(diskJob(recording, ExportKind::Avi, scratch.path(), "clip"))->result, exporting::kExportComplete);
    const auto streams = probeStreams(scratch.file("clip.avi"));
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].codecTag, "MSVC");
}

// A recording file of quad pictures with sound: the player's rate for the
// sound, and its sound whole.
TEST(SaveAvi, ARecordingFileOfQuadPicturesWithSound) {
    ScratchDir scratch;
    mediawriter::Recording r = quadFrames(10);
    r.pictures = 20;
    const FileRecording recording = writeFileRecording(scratch, withSound(r, 6));
    exporting::ExportJob job = fileJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.SelChannel = 1;
    const auto run = runJob(job);
    ASSERT_EQ(run->result, exporting::kExportComplete);
    const std::string avi = scratch.file("clip.avi");
    EXPECT_TRUE(carriesMuLawSound(avi, 7300, 1));
    std::vector<int64_t> expected;
    for (int64_t k = 0; k < 20; ++k) expected.push_back(3 * k);
    EXPECT_EQ(framePositions(avi), expected);
    EXPECT_FALSE(probePackets(avi, "a").empty());
    EXPECT_TRUE(decodesCleanly(avi));
}

// ---------------------------------------------------------------------------------------------
// Names.

TEST(SaveAvi, ABatchRowIsNamedByItsNumberAndNeverAsks) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 25, 4));
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, "/nowhere", "ignored");
    job.batch = {.running = true, .BatchIndex = 4, .BatchCount = 9, .BatchFolder = scratch.file("Trip")};
    std::FILE* old = std::fopen(scratch.file("Trip0005.avi").c_str(), "w");
    std::fclose(old);
    const auto run = runJob(job, {.answerYes = false});
    EXPECT_EQ(run->result, exporting::kExportComplete);
    EXPECT_TRUE(run->host.questions.empty());
    ASSERT_EQ(run->reporter.batchNames.size(), 1u);
    EXPECT_EQ(run->reporter.batchNames[0].path, scratch.path());
    EXPECT_EQ(run->reporter.batchNames[0].prefix, "Trip");
    EXPECT_EQ(run->reporter.batchNames[0].labelText, " ( Trip0005.avi ) ");
    EXPECT_EQ(framePositions(scratch.file("Trip0005.avi")).size(), 4u);
}

// Parts at a small cap: "_0", "_1", ... each playing on its own from
// position 0, together every picture, and no file under the plain name.
TEST(SaveAvi, ALongExportGoesOnInParts) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 25, 24));
    RunOptions options;
    options.services.aviPartCapBytes = 400 * 1024;
    ASSERT_EQ(runJob(diskJob(recording, ExportKind::Avi, scratch.path(), "clip"), options)->result,
              exporting::kExportComplete);
    EXPECT_FALSE(fileExists(scratch.file("clip.avi")));
    const std::vector<std::string> parts = aviParts(scratch.file("clip"));
    size_t frames = 0;
    for (const std::string& part : parts) {
        const auto positions = framePositions(part);
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.front(), 0);
        EXPECT_TRUE(decodesCleanly(part));
        frames += positions.size();
    }
    EXPECT_GE(parts.size(), 2u);
    EXPECT_EQ(frames, 24u);
}

// The search for the first picture passes two that do not read, the second
// at the start of the next block, and takes the third by that block's own
// item table (which here lists picture 6 as its item 1), not by the table of
// the block it began in. Each picture shows a camera in a colour of its own.
// The two hold no picture record: they are lost, and the export says so.
TEST(SaveAvi, TheStartSearchReadsTheNextBlockByItsOwnItems) {
    ScratchDir scratch;
    mediawriter::Recording r = multiplexed();
    r.pictures = 12;
    r.picturesPerBlock = 4;
    const DiskRecording recording = writeDiskRecording(scratch, r);
    const auto& blocks = recording.written.blocks;
    patchImage(recording.image, uint64_t(blocks[0].pictures[3].sector) * 512, {0, 0});
    patchImage(recording.image, uint64_t(blocks[1].pictures[0].sector) * 512, {0, 0});
    const uint32_t item1 = blocks[1].pictures[2].sector - blocks[1].sector;
    patchImage(recording.image, uint64_t(blocks[1].sector) * 512 + 34 + 6, {uint8_t(item1), uint8_t(item1 >> 8)});

    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, scratch.path(), "clip");
    setRange(job, recording.written, 3, 11);
    job.size720 = false;
    ASSERT_EQ(runJob(job)->result, exporting::kBlocksLost);
    const auto frames = decodeFrames(scratch.file("clip.avi"), 352, 288);
    ASSERT_FALSE(frames.empty());
    const mediawriter::Rgb8 expected = mediawriter::muxCameraColour(6);
    const uint8_t* centre = &frames[0][(size_t(144) * 352 + 176) * 3];
    EXPECT_NEAR(centre[2], expected.red, 16);
    EXPECT_NEAR(centre[1], expected.green, 16);
    EXPECT_NEAR(centre[0], expected.blue, 16);
}

// A first picture of a size no row names (640 x 480) gives no stream.
TEST(SaveAvi, AFirstPictureOfAnUnknownSizeGivesCode6AndNoFile) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(640, 480, 25, 3));
    EXPECT_EQ(runJob(diskJob(recording, ExportKind::Avi, scratch.path(), "clip"))->result, exporting::kAviSetupFailed);
    EXPECT_FALSE(fileExists(scratch.file("clip.avi")));
}

}  // namespace
