// Our Microsoft Video 1 encoder judged by ffmpeg's decoder: what it decodes
// from our frames, and what the frames cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/MsVideo1Encoder.h"
#include "export/Rgb555.h"
#include "export/TAviFileHandle.h"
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
// the frame after it; red level 1 is the one colour that cannot be sent as a
// single-colour block.
TEST(MsVideo1, ExactColoursComeBackExactly) {
    struct Case {
        const char* name;
        int r5, g5, b5;
    } cases[] = {
        {.name = "black", .r5 = 0, .g5 = 0, .b5 = 0},
        {.name = "white", .r5 = 31, .g5 = 31, .b5 = 31},
        {.name = "red level 1", .r5 = 1, .g5 = 20, .b5 = 7},
        {.name = "dark blue", .r5 = 2, .g5 = 3, .b5 = 17},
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
            EXPECT_EQ(frames[0], plain.bgr()) << c.name << " at " << quality;
            EXPECT_EQ(frames[1], framed.bgr()) << c.name << " at " << quality;
            EXPECT_EQ(frames[2], plain.bgr()) << c.name << " at " << quality;
        }
    }
}

TEST(MsVideo1, AStillSceneCostsAlmostNothingAfterItsKeyFrame) {
    ScratchDir dir;
    const Picture scene = photoLike(320, 240, 7);
    std::vector<ProbedPacket> packets;
    const auto frames = roundTrip(dir.file("still.avi"), {scene, scene, scene}, 10000, &packets);
    ASSERT_EQ(packets.size(), 3u);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(packets[0].key);
    EXPECT_LT(packets[1].size * 100, packets[0].size);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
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
