// AVI exports of 5802 recordings, judged by ffprobe and ffmpeg: a stream
// header's picture at the header's thirteenth frame with the header's sound,
// the sound's channels from the first header, every frame a key frame, the
// chosen camera's pictures only, the stamp of each picture's recording time
// at the export size, the walk's end on a damaged chain, what is left when an
// export fails, and no file of its own beside the output.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "export/stages/StampImage.h"
#include "tests/export/Disk5802TestSupport.h"
#include "tests/export/ExportJudges.h"
#include "tests/storage/TraceLines.h"

namespace {

using exporting::ExportKind;
using namespace disk5802test;
using namespace exporttest;
using workertest::patchImage;
using workertest::patchLe32;
using workertest::runJob;

constexpr int kFramesPerHeader = 13;

// Frame positions of the pictures of the headers counted from 1.
std::vector<int64_t> everyThirteenth(std::vector<int> headers) {
    std::vector<int64_t> positions;
    for (const int h : headers) positions.push_back(int64_t(h) * kFramesPerHeader);
    return positions;
}

bool everyFrameKey(const std::string& avi) {
    const std::vector<ProbedPacket> packets = probePackets(avi, "v");
    return std::all_of(packets.begin(), packets.end(), [](const ProbedPacket& p) { return p.size == 0 || p.key; });
}

std::vector<uint8_t> soundOfAllHeaders(const Disk5802Recording& recording) {
    std::vector<uint8_t> all;
    for (const auto& header : recording.written.headers) {
        const std::vector<uint8_t> sound = soundOf(recording.image, header.sector);
        all.insert(all.end(), sound.begin(), sound.end());
    }
    return all;
}

// The picture of camera `camera` of header h as a frame of the size: scaled
// and stamped with the header's time in the order asked for, as bgr24 rows
// from the top.
std::vector<uint8_t> expectedFrame(const Disk5802Recording& recording, size_t h, int camera, int width, int height,
                                   bool dayFirst) {
    const mediawriter::WrittenHeader5802& header = recording.written.headers.at(h);
    const QImage picture = pictureOf(recordAt(recording.image, header.pictureSectors.at(size_t(camera - 1))));
    const exporting::PixelView view{
        picture.constBits(), picture.width(), picture.height(), size_t(picture.bytesPerLine()), 4, false};
    const TRecTime2000& t = header.time;
    const exporting::StampTime time{.year = int16_t(2000 + t.Year),
                                    .month = int8_t(t.Month),
                                    .day = int8_t(t.Day),
                                    .hour = int8_t(t.Hour),
                                    .minute = int8_t(t.Minute),
                                    .second = int8_t(t.Second),
                                    .dayFirst = uint8_t(dayFirst ? 1 : 0)};
    const std::vector<uint8_t> stamped = exporting::StampImage(view, width, height, time);
    std::vector<uint8_t> bgr;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = stamped.data() + size_t(height - 1 - y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) bgr.insert(bgr.end(), row + 4 * x, row + 4 * x + 3);
    }
    return bgr;
}

// The mean difference of two bgr24 pictures over the rectangle.
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, QRect part) {
    double sum = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c);
                sum += std::abs(int(a[i]) - int(b[i]));
            }
    return sum / (double(part.width()) * part.height() * 3);
}

// Where the nineteen characters of the stamp lie.
const QRect kStampArea(8, 8, 19 * 12, 16);

// ---------------------------------------------------------------------------------------------

TEST(SaveAvi5802, OneHeaderGivesAFrameAtThirteenWithItsSound) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(6, 4));
    exporting::ExportJob job = job5802(recording, ExportKind::Avi, scratch.path(), "clip");
    setPositions(job, recording, 3, 3);
    const auto run = runJob(job);
    ASSERT_EQ(run->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    EXPECT_TRUE(carriesMuLawSound(avi, 41100, 1));
    EXPECT_EQ(probeStreams(avi).at(0).codecTag, "MSVC");
    EXPECT_EQ(framePositions(avi), std::vector<int64_t>{kFramesPerHeader});
    const size_t h = keptHeaderIndex(recording, 3);
    EXPECT_EQ(aviSound(avi), soundOf(recording.image, recording.written.headers[h].sector));
    EXPECT_TRUE(decodesCleanly(avi));
}

// ---------------------------------------------------------------------------------------------
// The sound's channels come from the high four bits of the audio item's
// second byte; a count other than one or two gives the video alone.

struct SoundCase {
    const char* name;
    uint8_t channelByte;
    int channels;  // 0: no sound stream
    friend void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }
};

const SoundCase kSoundCases[] = {
    {.name = "one_channel", .channelByte = 0x10, .channels = 1},
    {.name = "two_channels", .channelByte = 0x20, .channels = 2},
    {.name = "no_channel_count_gives_no_sound", .channelByte = 0x00, .channels = 0},
    {.name = "three_channels_give_no_sound", .channelByte = 0x30, .channels = 0},
};

class AviSound5802 : public testing::TestWithParam<SoundCase> {};

TEST_P(AviSound5802, TakesItsChannelsFromTheFirstHeader) {
    const SoundCase& c = GetParam();
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(3, 1));
    for (const auto& header : recording.written.headers)
        patchImage(recording.image, itemOffset(header.sector, 0) + 1, {c.channelByte});
    ASSERT_EQ(runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"))->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    const std::vector<ProbedStream> streams = probeStreams(avi);
    ASSERT_EQ(streams.size(), c.channels == 0 ? 1u : 2u);
    EXPECT_EQ(framePositions(avi), everyThirteenth({1, 2, 3}));
    if (c.channels == 0) return;
    EXPECT_EQ(streams[1].sampleRate, 41100);
    EXPECT_EQ(streams[1].channels, c.channels);
    EXPECT_EQ(aviSound(avi), soundOfAllHeaders(recording));
}

INSTANTIATE_TEST_SUITE_P(SaveAvi5802, AviSound5802, testing::ValuesIn(kSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Which headers give frames, and of which camera.

struct FrameCase {
    const char* name;
    int32_t selChannel = 1;
    int32_t first = 0;
    int32_t last = 5;
    // Damages the stream before the export.
    std::function<void(const Disk5802Recording&)> damage = nullptr;
    std::vector<int64_t> positions;
    friend void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }
};

// Header h no longer lists a picture of the camera.
std::function<void(const Disk5802Recording&)> withoutCamera(size_t h, int camera) {
    return [=](const Disk5802Recording& r) {
        patchImage(r.image, itemOffset(r.written.headers[h].sector, size_t(camera)), {0});
    };
}

const FrameCase kFrameCases[] = {
    {.name = "every_header_gives_its_camera_1_picture", .positions = everyThirteenth({1, 2, 3, 4, 5, 6})},
    {.name = "camera_3_alone_and_a_header_without_it_leaves_its_thirteen_frames_empty",
     .selChannel = 3,
     .damage = withoutCamera(2, 3),
     .positions = everyThirteenth({1, 2, 4, 5, 6})},
    {.name = "camera_0_gives_no_frame", .selChannel = 0, .positions = {}},
    {.name = "a_camera_the_recording_lacks_gives_no_frame", .selChannel = 5, .positions = {}},
    {.name = "a_range_inside_the_recording_ends_at_its_end_position",
     .first = 2,
     .last = 4,
     .positions = everyThirteenth({1, 2, 3})},
};

class AviFrames5802 : public testing::TestWithParam<FrameCase> {};

TEST_P(AviFrames5802, FollowTheHeadersOfTheRange) {
    const FrameCase& c = GetParam();
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(6, 4));
    if (c.damage) c.damage(recording);
    exporting::ExportJob job = job5802(recording, ExportKind::Avi, scratch.path(), "clip");
    job.SelChannel = c.selChannel;
    setPositions(job, recording, c.first, c.last);
    const auto run = runJob(job);
    const std::string avi = scratch.file("clip.avi");
    // An export that wrote no frame is no success, and leaves no file.
    if (c.positions.empty()) {
        EXPECT_EQ(run->result, exporting::kNoPictureExported);
        EXPECT_FALSE(workertest::fileExists(avi));
        return;
    }
    ASSERT_EQ(run->result, exporting::kExportComplete);

    EXPECT_EQ(framePositions(avi), c.positions);
    EXPECT_TRUE(everyFrameKey(avi));
    EXPECT_TRUE(decodesCleanly(avi));
    // The first frame is the chosen camera's picture, not another's.
    const size_t h = keptHeaderIndex(recording, c.first);
    const std::vector<uint8_t> shown = decodeFrames(avi, 704, 544).at(0);
    const int other = c.selChannel == 1 ? 2 : 1;
    EXPECT_GT(psnr(shown, expectedFrame(recording, h, c.selChannel, 704, 544, true)),
              psnr(shown, expectedFrame(recording, h, other, 704, 544, true)) + 3);
}

INSTANTIATE_TEST_SUITE_P(SaveAvi5802, AviFrames5802, testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The export size by the start picture's size code and the size box, and
// the stamp at (8, 8) in the order of the picture's video standard,
// whatever the overlay switch says.

struct StampCase {
    const char* name;
    uint16_t width;
    uint16_t height;
    bool size720;
    int frameWidth;
    int frameHeight;
    bool dayFirst;
    friend void PrintTo(const StampCase& c, std::ostream* out) { *out << c.name; }
};

const StampCase kStampCases[] = {
    {.name = "ntsc_704_is_704_by_448_month_first",
     .width = 704,
     .height = 240,
     .size720 = true,
     .frameWidth = 704,
     .frameHeight = 448,
     .dayFirst = false},
    {.name = "pal_704_is_704_by_544_day_first",
     .width = 704,
     .height = 288,
     .size720 = true,
     .frameWidth = 704,
     .frameHeight = 544,
     .dayFirst = true},
    {.name = "pal_720_unchecked_is_352_by_272_day_first",
     .width = 720,
     .height = 288,
     .size720 = false,
     .frameWidth = 352,
     .frameHeight = 272,
     .dayFirst = true},
    {.name = "ntsc_720_unchecked_is_352_by_224_month_first",
     .width = 720,
     .height = 240,
     .size720 = false,
     .frameWidth = 352,
     .frameHeight = 224,
     .dayFirst = false},
};

class AviStamp5802 : public testing::TestWithParam<StampCase> {};

TEST_P(AviStamp5802, TheRecordingTimeIsStampedAtTheExportSize) {
    const StampCase& c = GetParam();
    ScratchDir scratch;
    mediawriter::StreamRecording5802 r = streamRecording(2, 1, c.width, c.height);
    r.start = {.Year = 6, .Month = 3, .Day = 7, .Unused3 = 0, .Hour = 14, .Minute = 5, .Second = 9, .Unused7 = 0};
    const Disk5802Recording recording = write5802Recording(scratch, r);
    exporting::ExportJob job = job5802(recording, ExportKind::Avi, scratch.path(), "clip");
    job.size720 = c.size720;
    job.OsdOn = 0;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(videoShape(avi), (StreamShape{c.frameWidth, c.frameHeight, "50/1"}));
    const std::vector<std::vector<uint8_t>> frames = decodeFrames(avi, c.frameWidth, c.frameHeight);
    ASSERT_EQ(frames.size(), 2u);
    for (size_t h = 0; h < frames.size(); ++h) {
        const auto right = expectedFrame(recording, h, 1, c.frameWidth, c.frameHeight, c.dayFirst);
        const auto swapped = expectedFrame(recording, h, 1, c.frameWidth, c.frameHeight, !c.dayFirst);
        EXPECT_GT(psnr(frames[h], right), 30) << "header " << h;
        EXPECT_LT(meanDifference(frames[h], right, c.frameWidth, kStampArea) * 2,
                  meanDifference(frames[h], swapped, c.frameWidth, kStampArea))
            << "header " << h;
    }
}

INSTANTIATE_TEST_SUITE_P(SaveAvi5802, AviStamp5802, testing::ValuesIn(kStampCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A damaged chain: a link that leaves it is never followed, the headers after
// it are found by their running numbers and keep their places, and a header
// that cannot be had is lost: its thirteen frames stay empty, the sound
// after it keeps its time, and the export ends with text 5.

struct ChainCase {
    const char* name;
    std::function<void(Disk5802Recording&)> damage;
    // The header (of six) whose sector the disk refuses.
    std::optional<size_t> refusedHeader = std::nullopt;
    std::vector<int64_t> positions;
    std::vector<size_t> soundOf;  // the headers whose sound the export carries, in order
    int32_t result = exporting::kExportComplete;
    friend void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }
};

const ChainCase kChainCases[] = {
    {.name = "a_next_header_back_at_the_first",
     .damage = [](Disk5802Recording& r) { patchLe32(r.image, nextHeaderOffset(r, 2), r.written.headers[0].sector); },
     .positions = everyThirteenth({1, 2, 3, 4, 5, 6}),
     .soundOf = {0, 1, 2, 3, 4, 5}},
    {.name = "a_next_header_past_the_recording",
     .damage = [](Disk5802Recording& r) { patchLe32(r.image, nextHeaderOffset(r, 2), r.row.LastSector + 1); },
     .positions = everyThirteenth({1, 2, 3, 4, 5, 6}),
     .soundOf = {0, 1, 2, 3, 4, 5}},
    {.name = "a_next_header_past_the_disk",
     .damage =
         [](Disk5802Recording& r) {
             r.row.LastSector = UINT32_MAX;
             patchLe32(r.image, nextHeaderOffset(r, 2), uint32_t(std::filesystem::file_size(r.image) / 512));
         },
     .positions = everyThirteenth({1, 2, 3, 4, 5, 6}),
     .soundOf = {0, 1, 2, 3, 4, 5}},
    {.name = "a_running_number_that_does_not_grow",
     .damage =
         [](Disk5802Recording& r) {
             patchLe32(r.image, uint64_t(r.written.headers[3].sector) * 512 + 152, r.written.headers[2].positionNumber);
         },
     .positions = everyThirteenth({1, 2, 3, 5, 6}),
     .soundOf = {0, 1, 2, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "a_header_the_disk_refuses",
     .damage = [](Disk5802Recording&) {},
     .refusedHeader = 1,
     .positions = everyThirteenth({1, 3, 4, 5, 6}),
     .soundOf = {0, 2, 3, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "the_last_header_refused",
     .damage = [](Disk5802Recording&) {},
     .refusedHeader = 5,
     .positions = everyThirteenth({1, 2, 3, 4, 5}),
     .soundOf = {0, 1, 2, 3, 4},
     .result = exporting::kBlocksLost},
};

class AviChain5802 : public testing::TestWithParam<ChainCase> {};

TEST_P(AviChain5802, FollowsTheRecordingPastWhereTheChainBreaks) {
    const ChainCase& c = GetParam();
    ScratchDir scratch;
    Disk5802Recording recording = write5802Recording(scratch, streamRecording(6, 2));
    c.damage(recording);
    const exporting::ExportJob job = job5802(recording, ExportKind::Avi, scratch.path(), "clip");
    std::optional<workertest::WatchedDrives> drives;
    workertest::RunOptions options;
    if (c.refusedHeader) {
        drives.emplace(workertest::refusingSectors(recording.written.headers[*c.refusedHeader].sector, 1));
        options.services.drives = &*drives;
    }
    TraceLines trace;
    ASSERT_EQ(runJob(job, options)->result, c.result);
    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(framePositions(avi), c.positions);
    EXPECT_TRUE(decodesCleanly(avi));
    // The sound of the headers in turn; after a header lost, the next one's
    // plays from its own first frame, silence standing for what was lost.
    const std::vector<uint8_t> sound = aviSound(avi);
    size_t at = 0;
    for (size_t n = 0; n < c.soundOf.size(); ++n) {
        const size_t h = c.soundOf[n];
        if (n > 0 && h != c.soundOf[n - 1] + 1) at = std::max<size_t>(at, h * kFramesPerHeader * 41100 / 50);
        const std::vector<uint8_t> own = soundOf(recording.image, recording.written.headers[h].sector);
        ASSERT_GE(sound.size(), at + own.size()) << "header " << h;
        EXPECT_TRUE(std::equal(own.begin(), own.end(), sound.begin() + int64_t(at))) << "header " << h;
        at += own.size();
    }
    EXPECT_EQ(sound.size(), at);
    if (c.result == exporting::kBlocksLost)
        EXPECT_NE(trace.text.find("of the range cannot be found; their pictures are lost"), std::string::npos)
            << trace.text;
}

INSTANTIATE_TEST_SUITE_P(SaveAvi5802, AviChain5802, testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// What stays of the file when the export does not complete.

TEST(SaveAvi5802, AStartPictureOfNoExportSizeMakesNoFile) {
    ScratchDir scratch;
    // 720 x 272 pictures: size code 15, which has no export size.
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(3, 1, 720, 272));
    const auto run = runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"));
    EXPECT_EQ(run->result, exporting::kAviSetupFailed);
    EXPECT_FALSE(workertest::fileExists(scratch.file("clip.avi")));
}

// A picture that does not decode is left out: its header's thirteen frames
// stay empty and the export goes on.
TEST(SaveAvi5802, APictureThatDoesNotDecodeIsLeftOut) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(5, 1));
    // A marker no JPEG knows right after the picture header's APP0 segment.
    patchImage(recording.image, uint64_t(recording.written.headers[3].pictureSectors[0]) * 512 + 66, {0xFF, 0x02});
    const auto run = runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"));
    EXPECT_EQ(run->result, exporting::kExportComplete);
    EXPECT_EQ(framePositions(scratch.file("clip.avi")), everyThirteenth({1, 2, 3, 5}));
    EXPECT_EQ(run->reporter.controlsEnabled, std::vector<bool>{true});
}

// A picture whose record names a size no export size is set for (720 x 272,
// size code 15) after the export was sized by the first: it is scaled to
// the export's size all the same, never left out of an export that says it
// is complete.
TEST(SaveAvi5802, APictureOfASizeWithoutAnExportSizeTakesTheExportsSize) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(5, 1));
    const uint64_t record = uint64_t(recording.written.headers[2].pictureSectors[0]) * 512;
    patchImage(recording.image, record + 36, {0xD0, 0x02, 0x10, 0x01});
    const auto run = runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"));
    EXPECT_EQ(run->result, exporting::kExportComplete);
    EXPECT_EQ(framePositions(scratch.file("clip.avi")), everyThirteenth({1, 2, 3, 4, 5}));
    EXPECT_TRUE(decodesCleanly(scratch.file("clip.avi")));
}

TEST(SaveAvi5802, ACancelledExportKeepsItsFrames) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(5, 1));
    const auto run = runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"), {.cancelAtPercent = 40});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    EXPECT_EQ(framePositions(scratch.file("clip.avi")), everyThirteenth({1, 2}));
}

TEST(SaveAvi5802, AnExistingFileIsReplacedOnlyAfterYes) {
    for (const bool yes : {false, true}) {
        ScratchDir scratch;
        const Disk5802Recording recording = write5802Recording(scratch, streamRecording(2, 1));
        const std::string avi = scratch.file("clip.avi");
        { std::ofstream(avi) << "kept"; }
        const auto run = runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"), {.answerYes = yes});
        EXPECT_EQ(run->host.questions, std::vector<int>{3});
        EXPECT_EQ(run->result, yes ? exporting::kExportComplete : exporting::kExportDeclined);
        EXPECT_EQ(framePositions(avi).size(), yes ? 2u : 0u);
        EXPECT_EQ(std::filesystem::file_size(avi) == 4, !yes);
    }
}

// Past the size cap the export goes on in parts, each of key frames that play
// on their own.
TEST(SaveAvi5802, ALongExportSplitsIntoParts) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(6, 1));
    workertest::RunOptions options;
    options.services.aviPartCapBytes = 600 * 1024;
    const auto run = runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"), options);
    ASSERT_EQ(run->result, exporting::kExportComplete);
    EXPECT_FALSE(workertest::fileExists(scratch.file("clip.avi")));
    const std::vector<std::string> parts = aviParts(scratch.file("clip"));
    size_t frames = 0;
    std::vector<uint8_t> sound;
    for (const std::string& avi : parts) {
        EXPECT_LE(std::filesystem::file_size(avi), options.services.aviPartCapBytes) << avi;
        EXPECT_TRUE(everyFrameKey(avi)) << avi;
        EXPECT_TRUE(decodesCleanly(avi)) << avi;
        frames += framePositions(avi).size();
        const std::vector<uint8_t> partSound = aviSound(avi);
        sound.insert(sound.end(), partSound.begin(), partSound.end());
    }
    EXPECT_GE(parts.size(), 2u);
    EXPECT_EQ(frames, 6u);
    EXPECT_EQ(sound, soundOfAllHeaders(recording));
}

// The pictures go from record to frame in memory: the export leaves nothing
// in the working folder, the temporary folder or beside its file.
TEST(SaveAvi5802, NoFileAppearsOutsideTheOutput) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(3, 2));
    const std::string work = scratch.file("work");
    const std::string temporary = scratch.file("tmp");
    const std::string out = scratch.file("out");
    for (const std::string& folder : {work, temporary, out}) std::filesystem::create_directories(folder);
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    const char* previousTemporary = std::getenv("TMPDIR");
    const std::string keptTemporary = previousTemporary ? previousTemporary : "";
    std::filesystem::current_path(work);
    setenv("TMPDIR", temporary.c_str(), 1);
    const auto run = runJob(job5802(recording, ExportKind::Avi, out, "clip"));
    std::filesystem::current_path(previousFolder);
    if (previousTemporary)
        setenv("TMPDIR", keptTemporary.c_str(), 1);
    else
        unsetenv("TMPDIR");

    ASSERT_EQ(run->result, exporting::kExportComplete);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path()))
        if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), scratch.path()).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"disk5802.img", "out/clip.avi"}));
}

}  // namespace
