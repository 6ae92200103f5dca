// What the picture fetch takes from a picture besides the picture: the
// timer's picture interval and, from MPEG-4 blocks, the text GPS and the
// vehicle signals.
#include <gtest/gtest.h>

#include <vector>

#include "shell/FrameIntervals.h"
#include "shell/Mpeg4Telemetry.h"

namespace {

struct IntervalCase {
    const char* name;
    shell::PictureRateFields fields;
    int32_t interval;  // 0: none
};

TEST(FrameIntervals, ThePictureKindAndStandardChooseTheTable) {
    const IntervalCase cases[] = {
        {.name = "NTSC fields, rate table 0",
         .fields = {.videoStandard = 1, .pictureModeFlag = 0, .pictureRateIndex = 1}, .interval = 33},
        {.name = "NTSC fields, rate table 1",
         .fields = {.videoStandard = 1, .pictureModeFlag = 0, .pictureRateTable = 1, .pictureRateIndex = 2},
         .interval = 67},
        {.name = "PAL frames",
         .fields = {.videoStandard = 2, .pictureModeFlag = 1, .pictureRateIndex = 10}, .interval = 16040},
        {.name = "quad recordings are frames",
         .fields = {.videoStandard = 1, .pictureModeFlag = 0, .recordFormat = 1, .pictureRateIndex = 0},
         .interval = 33},
        {.name = "an unknown standard counts as PAL",
         .fields = {.videoStandard = 0, .pictureModeFlag = 0, .pictureRateTable = 1, .pictureRateIndex = 3},
         .interval = 120},
        {.name = "neither frames nor fields",
         .fields = {.videoStandard = 1, .pictureModeFlag = 2, .recordFormat = 4, .pictureRateIndex = 1},
         .interval = 0},
        {.name = "a rate index beyond the table",
         .fields = {.videoStandard = 1, .pictureModeFlag = 1, .pictureRateIndex = 11}, .interval = 0},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::frameInterval(c.fields).value_or(0), c.interval);
    }
    EXPECT_EQ(shell::framePictureInterval(2, 0), 40);
    EXPECT_EQ(shell::framePictureInterval(1, 8), 8033);
    EXPECT_FALSE(shell::framePictureInterval(1, -1).has_value());
}

// A block's first sectors with a text GPS part at the offset (in the first sector).
std::vector<uint8_t> blockWithText(const std::vector<uint8_t>& lengthField, size_t textBytes, size_t sectors = 2,
                                   uint16_t offset = 300) {
    std::vector<uint8_t> bytes(512 * sectors, 0);
    bytes[192] = uint8_t(offset);
    bytes[193] = uint8_t(offset >> 8);
    bytes[196] = uint8_t(textBytes);
    bytes[197] = uint8_t(textBytes >> 8);
    size_t at = offset + 2u;
    for (uint8_t b : lengthField) bytes[at++] = b;
    for (size_t i = 0; i < textBytes && at < bytes.size(); ++i) bytes[at++] = uint8_t('A' + i % 26);
    return bytes;
}

struct TextCase {
    const char* name;
    std::vector<uint8_t> sectors;
    size_t textLength;  // before the line feed
};

TEST(Mpeg4Telemetry, TheTextEndsAtItsLengthTheSectorsAndTheBuffer) {
    const TextCase cases[] = {
        {.name = "a short length", .sectors = blockWithText({5}, 5), .textLength = 5},
        {.name = "a long length in two bytes", .sectors = blockWithText({255, 60, 0}, 60), .textLength = 60},
        {.name = "at most 99 characters before the line feed", .sectors = blockWithText({200}, 200),
         .textLength = 99},
        {.name = "a length beyond the sectors read", .sectors = blockWithText({255, 0xFF, 0xFF}, 3000, 1, 480),
         .textLength = 512 - 485},
        {.name = "an empty text", .sectors = blockWithText({0}, 0), .textLength = 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto part = shell::mpeg4GpsPart(c.sectors);
        ASSERT_TRUE(part.has_value());
        const auto text = shell::mpeg4GpsText(c.sectors, *part);
        ASSERT_TRUE(text.has_value());
        ASSERT_EQ(text->size(), c.textLength + 1);
        EXPECT_EQ(text->back(), '\n');
        EXPECT_EQ(text->front(), c.textLength > 0 ? 'A' : '\n');
    }
}

TEST(Mpeg4Telemetry, ABlockWithoutTextOrItsLengthGivesNone) {
    std::vector<uint8_t> sector(512, 0);
    EXPECT_FALSE(shell::mpeg4GpsPart(sector).has_value());
    EXPECT_FALSE(shell::mpeg4GpsPart(std::vector<uint8_t>(100, 0)).has_value());
    const shell::Mpeg4GpsPart pastTheEnd{.offsetBytes = 510, .lengthBytes = 4};
    EXPECT_FALSE(shell::mpeg4GpsText(sector, pastTheEnd).has_value());
    EXPECT_EQ(pastTheEnd.firstSector(), 0u);
    EXPECT_EQ((shell::Mpeg4GpsPart{.offsetBytes = 1500, .lengthBytes = 513}).sectorCount(), 3u);
}

TEST(Mpeg4Telemetry, TheSignalBitsFoldIntoOneNibble) {
    std::vector<uint8_t> sector(512, 0);
    sector[204] = 0x10;
    sector[212] = 0x02;
    sector[213] = 0xFF;  // beyond the signal bytes
    EXPECT_EQ(shell::mpeg4SignalBits(sector), 0x03);
    EXPECT_EQ(shell::mpeg4SignalBits(std::vector<uint8_t>(205, 0x81)), 0x09);
}

}  // namespace
