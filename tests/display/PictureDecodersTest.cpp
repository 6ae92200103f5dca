// The two decoders as the views use them: PICTOR's bitmap shown without a
// copy, libjpeg's picture class with its error codes and its output limit,
// and both on every picture of a four-picture record.
#include <gtest/gtest.h>

#include <jerror.h>

#include "decoders/pictor/pictor.h"
#include "display/JpegChannelView.h"
#include "display/JpegPicture.h"
#include "display/PictorImage.h"
#include "tests/display/DisplayFixtures.h"

namespace {

using namespace display_test;

// Reads the one pixel at the integer middle, e.g. (176, 144) for 352 x 288, so a flat picture, or
// the picture chosen out of a record, is judged by one colour through near.
QColor centreOf(const QImage& picture) { return picture.pixelColor(picture.width() / 2, picture.height() / 2); }

// The frame header's height and width fields (big-endian, after SOFn's length and precision).
void setFrameSize(std::vector<uint8_t>& jpeg, int width, int height) {
    // The bound i + 8 < size keeps the bytes written at i + 5 to i + 8 inside the vector. Only the
    // first 0xFF 0xC0 or 0xFF 0xC2 pair, the baseline and progressive frame markers, is patched;
    // two length bytes and one precision byte follow it, so height sits at +5 and width at +7.
    // Height 1025, for example, becomes 0x04 0x01.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return;
        }
    }
    // FAIL() returns only from this helper; the calling test goes on with the bytes unchanged but
    // is already marked failed.
    FAIL() << "no frame header";
}

// The bitmap's pixel pointer is read before adoption so that the test can show afterwards that the
// QImage points at that same buffer.
TEST(PictorImage, ShowsPictorsOwnPixelsWithoutACopy) {
    const auto record = pictureRecord(flatJpeg(352, 288, kQuadrants[2]), 352, 288);
    PictorBitmap* bitmap = LoadJPG(nullptr, record.data(), int(record.size()));
    ASSERT_NE(bitmap, nullptr);
    const unsigned char* pixels = bitmap->pixels;
    const QImage picture = display::adoptPictorBitmap(bitmap);
    EXPECT_EQ(picture.constBits(), pixels);
    EXPECT_EQ(picture.size(), QSize(352, 288));
    EXPECT_TRUE(near(centreOf(picture), kQuadrants[2]));
}

// A record cut to its first 100 bytes and an empty span must both come back as a null QImage, not
// as a partial picture.
TEST(PictorImage, ARecordPictorCannotDecodeGivesNoPicture) {
    auto record = pictureRecord(flatJpeg(352, 288, kQuadrants[0]), 352, 288);
    record.resize(100);
    EXPECT_TRUE(display::decodeWithPictor(record).isNull());
    EXPECT_TRUE(display::decodeWithPictor({}).isNull());
}

// Each sampled point is the centre of one quarter of the 720 x 576 picture: (180, 144) is the
// middle of the top-left quarter and (540, 432) of the bottom-right.
TEST(JpegPicture, DecodesARecorderRecordDespiteItsWarnings) {
    const auto record = pictureRecord(quadrantJpeg(720, 576, kQuadrants), 720, 576);
    const display::JpegDecoded decoded = display::JpegPicture::decode(record);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.picture.size(), QSize(720, 576));
    EXPECT_TRUE(near(decoded.picture.pixelColor(180, 144), kQuadrants[0]));
    EXPECT_TRUE(near(decoded.picture.pixelColor(540, 432), kQuadrants[3]));
}

struct CutCase {
    const char* name;
    size_t keptBytes;  // 0: all
    bool decodes;
};

// A record cut in its tables fails with libjpeg's code; one cut in its
// scan decodes (the rest grey), as libjpeg only warns of the early end.
TEST(JpegPicture, CutRecordsFailWithLibjpegsCodeOnlyBeforeTheScan) {
    const auto whole = pictureRecord(flatJpeg(352, 288, kQuadrants[1]), 352, 288);
    const CutCase cases[] = {
        {.name = "inside the fields", .keptBytes = 40, .decodes = false},
        {.name = "inside the tables", .keptBytes = 120, .decodes = false},
        {.name = "inside the scan", .keptBytes = whole.size() - 50, .decodes = true},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case decodes a fresh prefix copy of the same whole record, so one cut never affects
        // the next.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(c.keptBytes));
        const display::JpegDecoded decoded = display::JpegPicture::decode(cut);
        EXPECT_EQ(decoded.ok(), c.decodes);
        EXPECT_EQ(decoded.picture.isNull(), !c.decodes);
        if (!c.decodes) {
            // Only failures carry a code, and the test checks only that it is positive, not which
            // libjpeg code each cut gives.
            EXPECT_GT(decoded.errorCode, 0);
        }
    }
    // An empty buffer must report libjpeg's own empty-input code rather than any other error.
    EXPECT_EQ(display::JpegPicture::decode({}).errorCode, JERR_INPUT_EMPTY);
}

struct FrameCase {
    const char* name;
    int width;
    int height;
    bool decodes;
};

// The limit counts RGB bytes: 2048 x 1024 x 3 is exactly 6,291,456.
TEST(JpegPicture, FramesBeyondTheOutputLimitAreRefusedBeforeDecoding) {
    // The picture is encoded once at 2048 x 1024, and each case patches only the header of its own
    // copy. The scan never matches the larger sizes, so a refusal has to come from the header
    // alone. The largest claim, 65535 x 65535 x 3, is about 12.9 billion bytes, beyond what 32
    // bits can hold.
    const auto encoded = flatJpeg(2048, 1024, kQuadrants[3]);
    // One row beyond the limit is 2048 x 1025 x 3 = 6,294,528 bytes, 3,072 over.
    const FrameCase cases[] = {
        {.name = "at the limit", .width = 2048, .height = 1024, .decodes = true},
        {.name = "one row beyond", .width = 2048, .height = 1025, .decodes = false},
        {.name = "the largest frame a header can claim", .width = 65535, .height = 65535, .decodes = false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto jpeg = encoded;
        setFrameSize(jpeg, c.width, c.height);
        const display::JpegDecoded decoded = display::JpegPicture::decode(jpeg);
        EXPECT_EQ(decoded.ok(), c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(decoded.errorCode, JERR_IMAGE_TOO_BIG);
        }
    }
}

// Copying table entry k into PictureSelect makes either decoder deliver picture k.
TEST(FourPictureRecord, EachPictureDecodesWithEitherDecoder) {
    // Each height is halved to give the height of each picture, so the expected picture is 352 x
    // 240 or 352 x 288.
    for (const int height : {480, 576}) {
        SCOPED_TRACE(height);
        const auto record = fourPictureRecord(height, kQuadrants);
        // Without a selection the record decodes as its first picture, the first colour.
        EXPECT_TRUE(near(centreOf(display::decodeWithPictor(record)), kQuadrants[0]));
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            // Picture numbers run from 1 to 4; k - 1 indexes the colour that picture was built
            // with.
            const auto selected = display::withPictureSelected(record, k);
            const QImage byPictor = display::decodeWithPictor(selected);
            const display::JpegDecoded byLibjpeg = display::JpegPicture::decode(selected);
            ASSERT_FALSE(byPictor.isNull());
            ASSERT_TRUE(byLibjpeg.ok());
            EXPECT_EQ(byPictor.size(), QSize(352, height / 2));
            EXPECT_EQ(byLibjpeg.picture.size(), QSize(352, height / 2));
            EXPECT_TRUE(near(centreOf(byPictor), kQuadrants[size_t(k - 1)]));
            EXPECT_TRUE(near(centreOf(byLibjpeg.picture), kQuadrants[size_t(k - 1)]));
        }
    }
}

// A picture number outside 1 to 4, or a record too short to hold the table (80 bytes here), gives
// an empty result rather than the record unchanged.
TEST(FourPictureRecord, ASelectionNeedsTheTableAndAPictureNumber) {
    const auto record = fourPictureRecord(480, kQuadrants);
    EXPECT_TRUE(display::withPictureSelected(record, 0).empty());
    EXPECT_TRUE(display::withPictureSelected(record, 5).empty());
    const std::vector<uint8_t> shortRecord(record.begin(), record.begin() + 80);
    EXPECT_TRUE(display::withPictureSelected(shortRecord, 2).empty());
}

}  // namespace
