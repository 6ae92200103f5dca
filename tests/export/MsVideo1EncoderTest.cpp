// Our Microsoft Video 1 encoder judged by ffmpeg's decoder: what it decodes
// from our frames, and what the frames cost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "export/avi/MsVideo1Encoder.h"
#include "export/avi/Rgb555.h"
#include "export/avi/TAviFileHandle.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/storage/ScratchDir.h"

using namespace exporting;
using namespace exporttest;

namespace {

// Writes the pictures as frames 0, 1, ... and returns ffmpeg's decoding.
std::vector<std::vector<uint8_t>> roundTrip(const std::string& path, const std::vector<Picture>& pictures, int quality,
                                            std::vector<ProbedPacket>* packets = nullptr) {
    const int w = pictures.front().width, h = pictures.front().height;
    TAviFileHandle* file = CreateAviFile(path, {.width = w, .height = h, .rate = 25, .quality = quality}, nullptr);
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_TRUE(writeAviFrame(*file, int64_t(i), pictures[i].view()));
    CloseAviFile(file);
    if (packets != nullptr) *packets = probePackets(path, "v");
    return decodeFrames(path, w, h);
}

// Colours that 15 bits hold exactly come back exactly, in a key frame and in
// the frame after it. Red level 1 is the one colour a single-colour block
// cannot carry: at the best quality it still comes back exactly, drawn with
// two colours, while a lower quality saves those bytes and shows the nearest
// red a single colour carries, one level away.
TEST(MsVideo1, ExactColoursComeBackExactly) {
    struct Case {
        const char* name;
        int r5, g5, b5;
        int exactFrom;  // the lowest quality that shows it exactly
    } cases[] = {
        {.name = "black", .r5 = 0, .g5 = 0, .b5 = 0, .exactFrom = 7700},
        {.name = "white", .r5 = 31, .g5 = 31, .b5 = 31, .exactFrom = 7700},
        {.name = "red level 1", .r5 = 1, .g5 = 20, .b5 = 7, .exactFrom = 10000},
        {.name = "dark blue", .r5 = 2, .g5 = 3, .b5 = 17, .exactFrom = 7700},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const Picture plain = solid(64, 48, uint8_t(widen5(c.r5)), uint8_t(widen5(c.g5)), uint8_t(widen5(c.b5)));
        Picture framed = plain;
        for (int x = 0; x < 64; ++x)  // a white line through the middle of a block row
            for (int k = 0; k < 3; ++k) framed.bgrx[size_t((21 * 64 + x) * 4 + k)] = 255;
        for (int quality : {7700, 10000}) {
            const auto frames = roundTrip(dir.file("solid.avi"), {plain, framed, plain}, quality);
            ASSERT_EQ(frames.size(), 3u) << c.name;
            const std::vector<uint8_t> expected[3] = {plain.bgr(), framed.bgr(), plain.bgr()};
            for (size_t f = 0; f < 3; ++f) {
                if (quality >= c.exactFrom) {
                    EXPECT_EQ(frames[f], expected[f]) << c.name << " at " << quality << ", frame " << f;
                    continue;
                }
                ASSERT_EQ(frames[f].size(), expected[f].size());
                for (size_t i = 0; i < frames[f].size(); ++i)
                    ASSERT_LE(std::abs(int(frames[f][i]) - int(expected[f][i])), i % 3 == 2 ? 8 : 0)
                        << c.name << " at " << quality << ", frame " << f << ", byte " << i;
            }
        }
    }
}

// A still scene is all skip runs after its key frame, at every position of
// the dialog's scale: a skip run's code covers at most 1023 blocks.
TEST(MsVideo1, AStillSceneIsSkippedAfterItsKeyFrame) {
    ScratchDir dir;
    const Picture scene = photoLike(320, 240, 7);
    const int64_t runCodes = 2 * ((320 / 4 * 240 / 4 + 1022) / 1023);
    for (int position = 1; position <= 10; ++position) {
        const int quality = aviQualityFromPosition(position);
        std::vector<ProbedPacket> packets;
        const auto frames = roundTrip(dir.file("still.avi"), {scene, scene, scene}, quality, &packets);
        ASSERT_EQ(packets.size(), 3u) << quality;
        ASSERT_EQ(frames.size(), 3u) << quality;
        EXPECT_TRUE(packets[0].key) << quality;
        EXPECT_FALSE(packets[1].key) << quality;
        EXPECT_EQ(packets[1].size, runCodes) << quality;
        EXPECT_EQ(packets[2].size, runCodes) << quality;
        EXPECT_EQ(frames[1], frames[0]) << quality;
        EXPECT_EQ(frames[2], frames[0]) << quality;
    }
}

// A photograph-like scene panning a block a frame, as the export's camera
// views drift.
std::vector<Picture> panningClip(uint32_t seed) {
    constexpr int kWidth = 176, kHeight = 144, kFrames = 8, kPan = 4;
    const Picture scene = photoLike(kWidth + kPan * (kFrames - 1), kHeight, seed);
    std::vector<Picture> clip;
    for (int f = 0; f < kFrames; ++f) {
        Picture frame{.width = kWidth, .height = kHeight, .bgrx = {}};
        for (int y = 0; y < kHeight; ++y) {
            const auto row = scene.bgrx.begin() + (ptrdiff_t(y) * scene.width + f * kPan) * 4;
            frame.bgrx.insert(frame.bgrx.end(), row, row + kWidth * 4);
        }
        clip.push_back(std::move(frame));
    }
    return clip;
}

int64_t totalBytes(const std::vector<ProbedPacket>& packets) {
    int64_t bytes = 0;
    for (const ProbedPacket& p : packets) bytes += p.size;
    return bytes;
}

double meanPsnr(const std::vector<std::vector<uint8_t>>& frames, const std::vector<Picture>& clip) {
    double sum = 0;
    for (size_t f = 0; f < frames.size(); ++f) sum += psnr(frames[f], clip[f].bgr());
    return frames.empty() ? 0 : sum / double(frames.size());
}

// At every position of the dialog's scale every frame decodes, a lower
// position never spends more bytes on the clip nor shows it closer, and the
// lowest still shows the scene recognisably.
TEST(MsVideo1, LowerQualitySpendsNoMoreBytesOnAPanningClip) {
    const std::vector<Picture> clip = panningClip(21);
    ScratchDir dir;
    int64_t higherBytes = INT64_MAX;
    double higherPsnr = 0;
    for (int position = 10; position >= 1; --position) {
        const int quality = aviQualityFromPosition(position);
        std::vector<ProbedPacket> packets;
        const auto frames = roundTrip(dir.file("pan.avi"), clip, quality, &packets);
        ASSERT_EQ(frames.size(), clip.size()) << quality;
        const int64_t bytes = totalBytes(packets);
        const double closeness = meanPsnr(frames, clip);
        EXPECT_LE(bytes, higherBytes) << quality;
        if (position < 10) EXPECT_LT(closeness, higherPsnr) << quality;
        EXPECT_GT(closeness, 24.0) << quality;
        higherBytes = bytes;
        higherPsnr = closeness;
    }
}

// The dialog's default position spends about what ffmpeg's own Microsoft
// Video 1 encoder spends on the clip, with key frames as often, and shows it
// at least as closely: an encoder that weighs error against a fixed limit
// spent twice the bytes and more.
TEST(MsVideo1, DefaultPositionSpendsAboutWhatFfmpegsEncoderSpends) {
    const std::vector<Picture> clip = panningClip(33);
    const int w = clip.front().width, h = clip.front().height;
    ScratchDir dir;
    std::vector<ProbedPacket> ours;
    const auto ourFrames = roundTrip(dir.file("ours.avi"), clip, aviQualityFromPosition(3), &ours);
    ASSERT_EQ(ourFrames.size(), clip.size());

    std::string raw;
    for (const Picture& p : clip) raw.append(p.bgrx.begin(), p.bgrx.end());
    {
        std::ofstream out(dir.file("clip.raw"), std::ios::binary);
        out.write(raw.data(), std::streamsize(raw.size()));
    }
    // ffmpeg's encoder starts a key frame once keyint_min frames have passed.
    const ToolRun encoded = runTool("ffmpeg -v error -f rawvideo -pix_fmt bgra -s " + std::to_string(w) + "x" +
                                    std::to_string(h) + " -r 25 -i " + quoted(dir.file("clip.raw")) +
                                    " -pix_fmt rgb555le -c:v msvideo1 -g 20 -keyint_min 19 " +
                                    quoted(dir.file("theirs.avi")));
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    const std::vector<ProbedPacket> theirs = probePackets(dir.file("theirs.avi"), "v");
    const auto theirFrames = decodeFrames(dir.file("theirs.avi"), w, h);
    ASSERT_EQ(theirFrames.size(), clip.size());

    EXPECT_LE(double(totalBytes(ours)), 1.3 * double(totalBytes(theirs)));
    EXPECT_GE(meanPsnr(ourFrames, clip), meanPsnr(theirFrames, clip));
}

// At the best quality every block takes its closest mode: a photograph keeps
// most of what 15-bit colour can hold, in key frames and in the frames that
// build on them while the scene moves.
TEST(MsVideo1, BestQualityKeepsPhotographsClose) {
    ScratchDir dir;
    std::vector<Picture> pictures;
    for (uint32_t i = 0; i < 4; ++i) pictures.push_back(photoLike(352, 288, 11 + i));
    const auto frames = roundTrip(dir.file("photo.avi"), pictures, 10000);
    ASSERT_EQ(frames.size(), pictures.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_GT(psnr(frames[i], pictures[i].bgr()), 30.0) << "frame " << i;
}

TEST(MsVideo1, TakesOnlySizesItsBlocksCover) {
    struct Case {
        int width, height;
        bool accepted;
    } cases[] = {
        {.width = 720, .height = 576, .accepted = true}, {.width = 352, .height = 224, .accepted = true},
        {.width = 4, .height = 4, .accepted = true},     {.width = 360, .height = 242, .accepted = false},
        {.width = 0, .height = 240, .accepted = false},  {.width = -8, .height = 240, .accepted = false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsVideo1Encoder::acceptsSize(c.width, c.height), c.accepted) << c.width << " x " << c.height;
}

}  // namespace
