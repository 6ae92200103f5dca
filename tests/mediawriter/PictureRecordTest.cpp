// Picture records: the recorder's fields sit inside an APP0 segment of
// length 62, so every record is a JPEG stream that djpeg decodes as it is.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "tests/mediawriter/TestFiles.h"
#include "tools/mediawriter/JpegEncoder.h"
#include "tools/mediawriter/PictureRecordBuilder.h"
#include "tools/mediawriter/SyntheticPicture.h"

namespace {

using namespace mediawriter_test;

// Builds one record from a synthetic picture; the time fields in TRecTime order give 2006, day 7,
// month 3, 09:05:03, type byte 1.
std::vector<uint8_t> sampleRecord(int width, int height, uint32_t index) {
    mediawriter::PictureFields fields;
    fields.time = {2006, 7, 3, 5, 9, 1, 3};
    fields.recordingKey = 0x01020304;
    fields.pictureRateIndex = 1;
    fields.flags = 1;
    fields.width = static_cast<uint16_t>(width);
    fields.height = static_cast<uint16_t>(height);
    const auto jpeg = mediawriter::encodeJpeg(mediawriter::movingPicture(width, height, index, 2), width, height, 80);
    return mediawriter::buildPictureRecord(fields, jpeg);
}

TEST(PictureRecord, FieldsLieInsideAnApp0SegmentOfLength62) {
    const auto record = sampleRecord(352, 288, 5);
    // The record opens with SOI, then the APP0 marker and its big-endian length 0x003E = 62.
    EXPECT_EQ(textAt(record, 0, 6), std::string("\xFF\xD8\xFF\xE0\x00\x3E", 6));
    // 62 bytes from the length field at 4: the segment ends before byte 66,
    // where the encoder's next marker must begin.
    EXPECT_EQ(record[66], 0xFF);
    // A byte other than 0x00 after 0xFF is a real marker, not a stuffed data byte.
    EXPECT_NE(record[67], 0x00);
    // Byte 8 gives the whole record's size.
    EXPECT_EQ(u32At(record, 8), record.size());
    EXPECT_EQ(u16At(record, 12), 2006);
    EXPECT_EQ(u32At(record, 24), 0x01020304u);
    EXPECT_EQ(record[31], 1);
    EXPECT_EQ(record[34], 1);
    EXPECT_EQ(u16At(record, 36), 352);
    EXPECT_EQ(u16At(record, 38), 288);
    // Bytes 46 to 65, the rest of the segment, stay zero.
    for (size_t i = 46; i < 66; ++i) EXPECT_EQ(record[i], 0) << i;
    EXPECT_EQ(textAt(record, record.size() - 2, 2), "\xFF\xD9");
}

TEST(PictureRecord, CheckBytesCoverTheTimeAndTheJpegData) {
    const auto record = sampleRecord(352, 288, 9);
    uint8_t timeCheck = 0, dataCheck = 0;
    for (size_t i = 12; i < 20; ++i) timeCheck ^= record[i];
    // The data check starts at byte 64, so it also covers the segment's last two bytes before the
    // encoder's data.
    for (size_t i = 64; i < record.size(); ++i) dataCheck ^= record[i];
    EXPECT_EQ(record[6], timeCheck);
    EXPECT_EQ(record[7], dataCheck);
}

TEST(PictureRecord, DecodesWithDjpegAndConsecutivePicturesDiffer) {
    TempDir scratch;
    const auto first = sampleRecord(720, 576, 0);
    const auto second = sampleRecord(720, 576, 1);
    EXPECT_NE(first, second);
    std::vector<uint8_t> padded = first;
    padded.resize((first.size() + 511) / 512 * 512, 0);  // as stored, in whole sectors
    const auto result = decodeWithDjpeg(padded, scratch);
    EXPECT_TRUE(result.clean);
    EXPECT_EQ(result.width, 720);
    EXPECT_EQ(result.height, 576);
}

TEST(PictureRecord, RecordsAboveTheLargestSizeAreRefused) {
    mediawriter::PictureFields fields;
    // The record swaps the encoder's two-byte SOI for its 66-byte head, so a JPEG of 82944 - 66 +
    // 2 = 82880 bytes makes exactly the largest record, 82944.
    std::vector<uint8_t> jpeg(82944 - 66 + 2, 0);
    jpeg[0] = 0xFF;
    jpeg[1] = 0xD8;
    EXPECT_EQ(mediawriter::buildPictureRecord(fields, jpeg).size(), 82944u);
    // One more byte makes 82945 and the build throws.
    jpeg.push_back(0);
    EXPECT_THROW(mediawriter::buildPictureRecord(fields, jpeg), std::length_error);
}

std::vector<uint8_t> fourPictureRecord(int height) {
    mediawriter::PictureFields fields;
    fields.width = 720;
    fields.height = static_cast<uint16_t>(height);
    std::array<std::vector<uint8_t>, 4> jpegs;
    for (int k = 0; k < 4; ++k) {
        // Four pictures of 352 by height / 2, each made with a different last argument to
        // movingPicture, go under fields giving width 720 and the full height.
        jpegs[size_t(k)] = mediawriter::encodeJpeg(mediawriter::movingPicture(352, height / 2, 0, uint8_t(k + 1)), 352,
                                                   height / 2, 80);
    }
    return mediawriter::buildFourPictureRecord(fields, jpegs);
}

// Offsets by hand: the segment at 66, PictureSelect at 68, the table at 76.
TEST(PictureRecord, AFourPictureRecordLeadsEachTableEntryToItsPicture) {
    const auto record = fourPictureRecord(480);
    EXPECT_EQ(textAt(record, 66, 2), "\xFF\xE1");
    // Bytes 68 and 69 double as the segment's big-endian length, 0x0018 = 24, so the segment ends
    // at 68 + 24 = 92.
    EXPECT_EQ(textAt(record, 68, 4), std::string("\x00\x18\x00\x00", 4));
    EXPECT_EQ(textAt(record, 76, 4), textAt(record, 68, 4));
    EXPECT_EQ(record[92], 0xFF);  // picture 1's first marker right behind the segment
    // Picture 1 starts with its next marker, not with SOI.
    EXPECT_NE(record[93], 0xD8);
    for (int k = 2; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const size_t entry = 76 + 4 * size_t(k - 1);
        // Each entry's first two bytes, big-endian, give the picture's start counted from byte 66:
        // a skip of 0x0400 would point at byte 1090.
        const size_t skip = size_t(record[entry]) << 8 | record[entry + 1];
        EXPECT_EQ(textAt(record, 66 + skip, 2), "\xFF\xD8");
        EXPECT_EQ(record[entry + 2], 0);
        EXPECT_EQ(record[entry + 3], 0);
    }
    EXPECT_EQ(u32At(record, 8), record.size());
}

TEST(PictureRecord, DjpegDecodesAFourPictureRecordAsItsFirstPicture) {
    TempDir scratch;
    for (const int height : {480, 576}) {
        auto record = fourPictureRecord(height);
        record.resize((record.size() + 511) / 512 * 512, 0);
        const auto result = decodeWithDjpeg(record, scratch);
        EXPECT_TRUE(result.clean);
        // djpeg stops at the first picture, so the size decoded is 352 by height / 2, not the
        // record's 720.
        EXPECT_EQ(result.width, 352);
        EXPECT_EQ(result.height, height / 2);
    }
}

}  // namespace
