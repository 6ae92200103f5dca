// The file of a snapshot or an exported JPEG picture: the recorder's header,
// the new JPEG from byte 64, the record's tail, the check bytes; djpeg judges
// that the result opens as a JPEG of the new picture.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

#include "display/JpegPicture.h"
#include "export/SnapshotJpeg.h"
#include "tests/export/ExportJudges.h"
#include "tests/storage/DjpegJudge.h"
#include "tools/mediawriter/PictureRecordBuilder.h"

namespace {

using exporting::assembleSnapshotJpeg;
using exporting::SnapshotLead;

// Red rises left to right, green top to bottom, and blue stays at 90. At the middle of 352 x 288,
// pixel (176, 144) gives 176*255/352 = 127 and 144*255/288 = 127.
QImage gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    }
    return picture;
}

// A recorder picture record of a 352 x 288 picture, padded to whole sectors.
std::vector<uint8_t> recordOf(const QImage& picture) {
    mediawriter::PictureFields fields;
    fields.time = {.Year = 2007, .Day = 25, .Month = 12, .Minute = 59, .Hour = 23, .Type = 0, .Second = 5};
    fields.width = uint16_t(picture.width());
    fields.height = uint16_t(picture.height());
    std::vector<uint8_t> record = mediawriter::buildPictureRecord(fields, display::JpegPicture::encode(picture));
    // Rounds up to whole 512-byte sectors; a 1000-byte record becomes 1024, padded with zeros.
    record.resize((record.size() + 511) / 512 * 512, 0);
    return record;
}

TEST(JpegPicture, EncodesAPictureThatDecodesBackAtItsSizeAndColours) {
    const QImage picture = gradient(352, 288);
    const std::vector<uint8_t> jpeg = display::JpegPicture::encode(picture);
    ASSERT_GT(jpeg.size(), 2u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const display::JpegDecoded back = display::JpegPicture::decode(jpeg);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.picture.size(), picture.size());
    const QRgb middle = back.picture.pixel(176, 144);
    // A tolerance of 6 allows for the loss of JPEG compression around the expected 127, 127, 90.
    EXPECT_NEAR(qRed(middle), 127, 6);
    EXPECT_NEAR(qGreen(middle), 127, 6);
    EXPECT_NEAR(qBlue(middle), 90, 6);
    // An empty QImage encodes to no bytes at all.
    EXPECT_TRUE(display::JpegPicture::encode(QImage()).empty());
}

TEST(SnapshotJpeg, ANewPictureBehindTheRecordersHeaderOpensAsTheNewPicture) {
    ScratchDir scratch;
    const std::vector<uint8_t> record = recordOf(gradient(352, 288));
    const std::vector<uint8_t> jpeg = display::JpegPicture::encode(gradient(720, 576));
    const std::vector<uint8_t> file = assembleSnapshotJpeg(record, jpeg, SnapshotLead::Recorded);

    // The file is as long as the longer of the record and the header plus the new JPEG at byte 64.
    ASSERT_EQ(file.size(), std::max(record.size(), 64 + jpeg.size()));
    // Header bytes 8 to 63 come from the record; the first 8 bytes are left out of the comparison.
    EXPECT_TRUE(std::equal(record.begin() + 8, record.begin() + 64, file.begin() + 8));
    EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), file.begin() + 64));
    EXPECT_TRUE(exporttest::checkBytesRight(file));
    const DjpegResult judged = decodeWithDjpeg(file, scratch);
    EXPECT_TRUE(judged.clean);
    EXPECT_EQ(judged.width, 720);
    EXPECT_EQ(judged.height, 576);
}

TEST(SnapshotJpeg, ARecordLongerThanTheNewPictureKeepsItsTailUnderTheCheck) {
    const std::vector<uint8_t> record = recordOf(gradient(720, 576));
    const std::vector<uint8_t> jpeg = display::JpegPicture::encode(gradient(16, 16));
    // Precondition of the test: the record must be longer than the new file's head, or it would
    // have no tail to keep.
    ASSERT_GT(record.size(), 64 + jpeg.size());
    const std::vector<uint8_t> file = assembleSnapshotJpeg(record, jpeg, SnapshotLead::Recorded);

    ASSERT_EQ(file.size(), record.size());
    // Everything past 64 + jpeg.size() is the record's own tail, copied unchanged.
    EXPECT_TRUE(std::equal(record.begin() + long(64 + jpeg.size()), record.end(), file.begin() + long(64 + jpeg.size())));
    EXPECT_TRUE(exporttest::checkBytesRight(file));
}

TEST(SnapshotJpeg, AnMpeg4GroupHeaderGetsAJpegLeadAndNoPictureLeavesTheRecord) {
    ScratchDir scratch;
    // 1024 bytes of 0x5A that begin with "MPG4".
    std::vector<uint8_t> group(1024, 0x5A);
    std::copy_n("MPG4", 4, group.begin());
    const std::vector<uint8_t> jpeg = display::JpegPicture::encode(gradient(352, 480));
    const std::vector<uint8_t> file = assembleSnapshotJpeg(group, jpeg, SnapshotLead::JpegApp0);
    // The lead replaces "MPG4" with a JPEG start-of-image and an APP0 marker, followed by a
    // big-endian length field of 0x003E.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 6),
              (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x3E}));
    EXPECT_TRUE(exporttest::checkBytesRight(file));
    const DjpegResult judged = decodeWithDjpeg(file, scratch);
    EXPECT_TRUE(judged.clean);
    EXPECT_EQ(judged.height, 480);

    // With an empty picture the record's bytes from 8 on stay as they were, at the same size.
    const std::vector<uint8_t> unchanged = assembleSnapshotJpeg(group, {}, SnapshotLead::Recorded);
    ASSERT_EQ(unchanged.size(), group.size());
    EXPECT_TRUE(std::equal(group.begin() + 8, group.end(), unchanged.begin() + 8));
    EXPECT_TRUE(exporttest::checkBytesRight(unchanged));

    // A failed read leaves less than a header: the file still has a whole one.
    const std::vector<uint8_t> shortRead = assembleSnapshotJpeg(std::vector<uint8_t>(10, 1), {}, SnapshotLead::Recorded);
    // A 10-byte input still yields a whole 64-byte header with correct check bytes.
    EXPECT_EQ(shortRead.size(), 64u);
    EXPECT_TRUE(exporttest::checkBytesRight(shortRead));
}

}  // namespace
