// Codes stamped on a picture survive a JPEG encode at quality 90 and a decode:
// the readers' limits leave room for the ringing and smoothing of the codec.
#include <gtest/gtest.h>

#include <string>

#include "MuxTestPictures.h"
#include "display/JpegPicture.h"
#include "display/MuxReaders.h"

using namespace display;
using namespace muxtest;

namespace {

// A recorded scene below the code band, so the encoder has more than flat white to work on.
QImage pictureWithScene(int width) {
    QImage picture = whitePicture(width, 96);
    for (int row = 40; row < picture.height(); ++row) {
        for (int column = 0; column < width; ++column) {
            picture.setPixelColor(column, row, QColor((column * 3) % 256, (row * 7) % 256, (column + row) % 256));
        }
    }
    return picture;
}

struct RoundTripCase {
    int muxType;
    int code;
    int channel;
};

TEST(MuxJpegRoundTrip, StampedCodesReadBackAfterEncodeAndDecode) {
    const RoundTripCase cases[] = {
        {.muxType = 1, .code = 11, .channel = 2},   {.muxType = 2, .code = 5, .channel = 5},
        {.muxType = 4, .code = 8, .channel = 15},   {.muxType = 6, .code = 10, .channel = 10},
        {.muxType = 11, .code = 9, .channel = 9},   {.muxType = 13, .code = 2, .channel = 2},
        {.muxType = 15, .code = 3, .channel = 3},   {.muxType = 18, .code = 243, .channel = 5},
        {.muxType = 22, .code = 12, .channel = 12}, {.muxType = 29, .code = 6, .channel = 6},
    };
    for (const int width : {720, 704, 352}) {
        for (const RoundTripCase& c : cases) {
            SCOPED_TRACE("type " + std::to_string(c.muxType) + " width " + std::to_string(width));
            QImage picture = pictureWithScene(width);
            paintMuxCode(picture, c.muxType, firstSearchRow(c.muxType, width) + 2, c.code);
            const QImage decoded = JpegPicture::decode(JpegPicture::encode(picture, 90)).picture;
            ASSERT_EQ(decoded.width(), width);
            for (const MuxReaderProfile& profile : {kMainFormMuxProfile, kExportMuxProfile}) {
                int channel = kUntouched;
                DecodeMuxChannel(c.muxType, decoded, profile, channel);
                EXPECT_EQ(channel, c.channel) << "dark limit " << profile.DarkLimit;
            }
        }
    }
}

}  // namespace
