// The AVI writer alone, judged by ffprobe and ffmpeg: the streams it
// declares, frames at their positions with key frames in step, sound bytes
// that come back exactly, and the quality's effect on size and fidelity.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/avi/TAviFileHandle.h"
#include "storage/records/Le.h"
#include "tests/export/ExportJudges.h"
#include "tests/storage/ScratchDir.h"

using namespace exporting;
using namespace exporttest;

namespace {

struct AviFileCloser {
    TAviFileHandle* handle;
    ~AviFileCloser() { CloseAviFile(handle); }
};

// The chunks of the file's movi list, walked as a RIFF reader walks them: an
// odd chunk is followed by one pad byte.
struct Chunk {
    std::string tag;
    std::vector<uint8_t> data;
};

std::optional<std::vector<Chunk>> moviChunks(const std::vector<uint8_t>& file) {
    const uint8_t kMovi[] = {'L', 'I', 'S', 'T'};
    for (size_t at = 12; at + 12 <= file.size();) {
        const uint32_t size = records::le32(&file[at + 4]);
        if (std::memcmp(&file[at], kMovi, 4) == 0 && std::memcmp(&file[at + 8], "movi", 4) == 0) {
            std::vector<Chunk> chunks;
            const size_t end = at + 8 + size;
            for (size_t c = at + 12; c < end;) {
                if (c + 8 > file.size()) return std::nullopt;
                const uint32_t n = records::le32(&file[c + 4]);
                if (c + 8 + n > file.size()) return std::nullopt;
                chunks.push_back({std::string(reinterpret_cast<const char*>(&file[c]), 4),
                                  std::vector<uint8_t>(file.begin() + long(c + 8), file.begin() + long(c + 8 + n))});
                c += 8 + n + (n & 1);
                if (c > end) return std::nullopt;
            }
            return chunks;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

struct StreamCase {
    const char* name;
    std::optional<WaveFormatEx> audio{};
    friend void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }
};

class AviStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(AviStreams, DeclareVideo1AndTheDecidedSound) {
    ScratchDir dir;
    const std::string path = dir.file("x.avi");
    const StreamCase& c = GetParam();
    {
        AviFileCloser file{CreateAviFile(path, {.width = 64, .height = 48, .rate = 25}, c.audio ? &*c.audio : nullptr)};
        ASSERT_NE(file.handle, nullptr);
        ASSERT_TRUE(writeAviFrame(*file.handle, 0, moving(64, 48, 0).view()));
        if (c.audio) {
            ASSERT_TRUE(writeAviAudio(*file.handle, std::vector<uint8_t>(800, 0x7F)));
        }
    }
    const std::vector<ProbedStream> streams = probeStreams(path);
    ASSERT_EQ(streams.size(), c.audio ? 2u : 1u);
    EXPECT_EQ(streams[0].codecType, "video");
    EXPECT_EQ(streams[0].codecName, "msvideo1");
    EXPECT_EQ(streams[0].codecTag, "MSVC");
    if (!c.audio) return;
    EXPECT_EQ(streams[1].codecName, "pcm_mulaw");
    EXPECT_EQ(streams[1].sampleRate, int(c.audio->samplesPerSecond));
    EXPECT_EQ(streams[1].channels, int(c.audio->channels));
}

INSTANTIATE_TEST_SUITE_P(Writer, AviStreams,
                         ::testing::Values(StreamCase{.name = "no_sound_gives_one_stream"},
                                           StreamCase{.name = "mono_8000", .audio = muLawWaveFormat(1, 8000)},
                                           StreamCase{.name = "stereo_22050", .audio = muLawWaveFormat(2, 22050)},
                                           StreamCase{.name = "stereo_42000", .audio = muLawWaveFormat(2, 42000)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
    const char* name;
    std::vector<int64_t> positions;
    int keyFrameEvery = kKeyFrameEvery;
    std::vector<int64_t> expectedPts{};  // empty: the positions themselves
    friend void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<int64_t> stepsFrom(int64_t first, int64_t step, int count) {
    std::vector<int64_t> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i * step);
    return v;
}

class AviFramePositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(AviFramePositions, BecomePacketTimesWithKeyFramesInStep) {
    ScratchDir dir;
    const std::string path = dir.file("x.avi");
    const PositionCase& c = GetParam();
    {
        AviFileCloser file{
            CreateAviFile(path, {.width = 96, .height = 64, .rate = 30, .keyFrameEvery = c.keyFrameEvery}, nullptr)};
        ASSERT_NE(file.handle, nullptr);
        for (size_t i = 0; i < c.positions.size(); ++i)
            ASSERT_TRUE(writeAviFrame(*file.handle, c.positions[i], moving(96, 64, uint32_t(i)).view()));
    }
    const std::vector<int64_t> expected = c.expectedPts.empty() ? c.positions : c.expectedPts;
    std::vector<ProbedPacket> packets = probePackets(path, "v");
    std::erase_if(packets, [](const ProbedPacket& p) { return p.size == 0; });
    ASSERT_EQ(packets.size(), expected.size());
    for (size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i].pts, expected[i]) << "frame " << i;
        EXPECT_EQ(packets[i].key, i % size_t(c.keyFrameEvery) == 0) << "frame " << i;
    }
    EXPECT_TRUE(decodesCleanly(path));
}

INSTANTIATE_TEST_SUITE_P(Writer, AviFramePositions,
                         ::testing::Values(PositionCase{.name = "steps_of_three_from_0",
                                                        .positions = stepsFrom(0, 3, 45)},
                                           PositionCase{.name = "first_frame_at_13_every_frame_a_key_frame",
                                                        .positions = stepsFrom(13, 13, 6),
                                                        .keyFrameEvery = 1},
                                           PositionCase{.name = "a_position_not_after_the_last_goes_to_the_next",
                                                        .positions = {0, 5, 5, 2, 9},
                                                        .expectedPts = {0, 5, 6, 7, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SoundCase {
    const char* name;
    uint16_t channels;
    std::vector<size_t> chunkBytes;
    std::vector<int64_t> expectedPts;  // samples: bytes / block align
    friend void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }
};

class AviSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AviSound, ComesBackByteForByteWithOddChunksPadded) {
    ScratchDir dir;
    const std::string path = dir.file("x.avi");
    const SoundCase& c = GetParam();
    const WaveFormatEx format = muLawWaveFormat(c.channels, 8000);
    std::vector<uint8_t> all;
    {
        AviFileCloser file{CreateAviFile(path, {.width = 64, .height = 48, .rate = 30}, &format)};
        ASSERT_NE(file.handle, nullptr);
        for (size_t i = 0; i < c.chunkBytes.size(); ++i) {
            std::vector<uint8_t> bytes(c.chunkBytes[i]);
            for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = uint8_t(k * 7 + i * 13);
            ASSERT_TRUE(writeAviFrame(*file.handle, int64_t(i), moving(64, 48, uint32_t(i)).view()));
            ASSERT_TRUE(writeAviAudio(*file.handle, bytes));
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
    }
    const ToolRun copy = runTool("ffmpeg -v error -i " + quoted(path) + " -map 0:a -c copy -f mulaw -");
    EXPECT_EQ(copy.exitCode, 0);
    EXPECT_EQ(std::vector<uint8_t>(copy.out.begin(), copy.out.end()), all);

    std::vector<int64_t> pts;
    for (const ProbedPacket& p : probePackets(path, "a")) pts.push_back(p.pts);
    EXPECT_EQ(pts, c.expectedPts);

    const auto chunks = moviChunks(readWholeFile(path));
    ASSERT_TRUE(chunks.has_value()) << "the movi list does not walk with pad bytes";
    std::vector<uint8_t> walked;
    for (const Chunk& chunk : *chunks) {
        EXPECT_TRUE(chunk.tag == "00dc" || chunk.tag == "01wb") << chunk.tag;
        if (chunk.tag == "01wb") walked.insert(walked.end(), chunk.data.begin(), chunk.data.end());
    }
    EXPECT_EQ(walked, all);
}

INSTANTIATE_TEST_SUITE_P(Writer, AviSound,
                         ::testing::Values(SoundCase{.name = "mono_with_odd_chunks",
                                                     .channels = 1,
                                                     .chunkBytes = {101, 2000, 3},
                                                     .expectedPts = {0, 101, 2101}},
                                           SoundCase{.name = "stereo_counts_a_sample_per_two_bytes",
                                                     .channels = 2,
                                                     .chunkBytes = {400, 1000, 6},
                                                     .expectedPts = {0, 200, 700}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AviQuality, PositionsOneToTenGiveTheCompressorsQuality) {
    const int expected[] = {7700, 8000, 8200, 8500, 8700, 9000, 9200, 9500, 9700, 10000};
    for (int position = 1; position <= 10; ++position)
        EXPECT_EQ(aviQualityFromPosition(position), expected[position - 1]) << "position " << position;
}

// The lowest and the highest quality on the same photographs: the low one
// must give a clearly smaller file and a clearly worse picture.
TEST(AviQuality, LowestIsSmallerAndFurtherFromTheSource) {
    ScratchDir dir;
    std::vector<Picture> pictures;
    for (uint32_t seed = 1; seed <= 3; ++seed) pictures.push_back(photoLike(176, 144, seed));
    struct Outcome {
        int64_t bytes = 0;
        double psnr = 0;
    };
    const auto encodeAt = [&](int position) {
        const std::string path = dir.file("q" + std::to_string(position) + ".avi");
        {
            AviFileCloser file{CreateAviFile(
                path, {.width = 176, .height = 144, .rate = 25, .quality = aviQualityFromPosition(position)}, nullptr)};
            EXPECT_NE(file.handle, nullptr);
            if (file.handle == nullptr) return Outcome{};
            for (size_t i = 0; i < pictures.size(); ++i)
                EXPECT_TRUE(writeAviFrame(*file.handle, int64_t(i), pictures[i].view()));
        }
        Outcome o;
        for (const ProbedPacket& p : probePackets(path, "v")) o.bytes += p.size;
        const auto frames = decodeFrames(path, 176, 144);
        EXPECT_EQ(frames.size(), pictures.size());
        for (size_t i = 0; i < frames.size() && i < pictures.size(); ++i)
            o.psnr += psnr(frames[i], pictures[i].bgr()) / double(pictures.size());
        return o;
    };
    const Outcome low = encodeAt(1), high = encodeAt(10);
    EXPECT_LT(double(low.bytes), 0.8 * double(high.bytes));
    EXPECT_GT(high.psnr, low.psnr + 2.0);
}

TEST(AviFile, RefusesWhatItCannotWrite) {
    ScratchDir dir;
    const WaveFormatEx noChannels = muLawWaveFormat(0, 8000);
    struct Case {
        const char* name;
        std::string path;
        AviVideoFormat video;
        const WaveFormatEx* audio = nullptr;
    } cases[] = {
        {.name = "a width the blocks do not cover",
         .path = dir.file("a.avi"),
         .video = {.width = 350, .height = 240, .rate = 30}},
        {.name = "no frame rate", .path = dir.file("b.avi"), .video = {.width = 352, .height = 240, .rate = 0}},
        {.name = "sound without channels",
         .path = dir.file("c.avi"),
         .video = {.width = 352, .height = 240, .rate = 30},
         .audio = &noChannels},
        {.name = "a folder that does not exist",
         .path = dir.file("none/d.avi"),
         .video = {.width = 352, .height = 240, .rate = 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateAviFile(c.path, c.video, c.audio), nullptr) << c.name;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.name;
    }
    EXPECT_EQ(CloseAviFile(nullptr), kAviErrBadHandle);
}

TEST(AviFile, RefusesAPictureOfAnotherSize) {
    ScratchDir dir;
    AviFileCloser file{CreateAviFile(dir.file("x.avi"), {.width = 64, .height = 48, .rate = 30}, nullptr)};
    ASSERT_NE(file.handle, nullptr);
    EXPECT_FALSE(writeAviFrame(*file.handle, 0, moving(48, 64, 0).view()));
    EXPECT_TRUE(writeAviFrame(*file.handle, 0, moving(64, 48, 0).view()));
}

}  // namespace
