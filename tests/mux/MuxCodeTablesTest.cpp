// The code tables of types 4, 18 and 19, read back from stamped pictures of
// both coordinate sets, so the order of the cells and their weights count too.
#include <gtest/gtest.h>

#include <map>

#include "MuxTestPictures.h"
#include "display/MuxReaders.h"

using namespace display;
using namespace muxtest;

namespace {

TEST(MuxCodeTables, Type4CodesToCameras) {
    // Camera by code 0 to 31, 0 for none: every odd code but 9, and of the even ones only 8.
    const int cameraOfCode[32] = {0, 2,  0, 10, 0, 6, 0, 14, 16, 0, 0, 8,  0, 4, 0, 12,
                                  0, 3,  0, 11, 0, 7, 0, 15, 0,  1, 0, 9,  0, 5, 0, 13};
    for (const int width : {720, 704}) {
        for (int code = 0; code < 32; ++code) {
            QImage picture = whitePicture(width);
            paintMuxCode(picture, 4, 1, code);
            int channel = kUntouched;
            DecodeMuxChannel(4, picture, kMainFormMuxProfile, channel);
            const int expected = cameraOfCode[code] == 0 ? -2 : cameraOfCode[code] - 1;
            EXPECT_EQ(channel, expected) << "width " << width << " code " << code;
        }
    }
}

TEST(MuxCodeTables, Types18And19ListSixteenCodes) {
    const std::map<int, int> channelOfCode{{166, 0}, {178, 1}, {183, 2}, {226, 3}, {231, 4}, {243, 5},
                                           {246, 6}, {162, 7}, {167, 8}, {4, 9},    {7, 10},  {13, 11},
                                           {14, 12}, {37, 13}, {38, 14}, {44, 15}};
    for (const int muxType : {18, 19}) {
        for (const int width : {720, 704}) {
            for (int code = 0; code < 256; ++code) {
                QImage picture = whitePicture(width);
                paintMuxCode(picture, muxType, 2, code);
                int channel = kUntouched;
                DecodeMuxChannel(muxType, picture, kExportMuxProfile, channel);
                const auto listed = channelOfCode.find(code);
                const int expected = listed == channelOfCode.end() ? kUntouched : listed->second;
                EXPECT_EQ(channel, expected) << "type " << muxType << " width " << width << " code " << code;
            }
        }
    }
}

TEST(MuxCodeTables, UnlistedCodeKeepsThePreviousPicturesChannel) {
    int channel = kUntouched;
    QImage listed = whitePicture(720);
    paintMuxCode(listed, 18, 2, 4);
    DecodeMuxChannel(18, listed, kMainFormMuxProfile, channel);
    EXPECT_EQ(channel, 9);

    QImage unlisted = whitePicture(720);
    paintMuxCode(unlisted, 18, 2, 5);
    DecodeMuxChannel(18, unlisted, kMainFormMuxProfile, channel);
    EXPECT_EQ(channel, 9);
    // A change of type keeps it too.
    DecodeMuxChannel(1, whitePicture(720), kMainFormMuxProfile, channel);
    EXPECT_EQ(channel, 9);
}

}  // namespace
