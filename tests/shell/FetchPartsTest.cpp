// What the picture fetch takes from a picture besides the picture: the
// timer's picture interval and, from MPEG-4 blocks, the text GPS and the
// vehicle signals.
#include <gtest/gtest.h>

#include <vector>

#include "shell/Mpeg4Telemetry.h"
#include "shell/playback/FrameIntervals.h"

namespace {

// One row of the table: the rate fields given to frameInterval and the interval it should return.
struct IntervalCase {
    const char* name;
    shell::PictureRate fields;
    int32_t interval;  // 0: none
};

TEST(FrameIntervals, ThePictureKindAndStandardChooseTheTable) {
    // Fields left out of an initializer are zero, so every case without PictureRateTable reads
    // rate table 0.
    const IntervalCase cases[] = {
        {.name = "NTSC fields, rate table 0",
         .fields = {.VideoStandard = 1, .PictureModeFlag = 0, .PictureRateIndex = 1}, .interval = 33},
        {.name = "NTSC fields, rate table 1",
         .fields = {.VideoStandard = 1, .PictureModeFlag = 0, .PictureRateTable = 1, .PictureRateIndex = 2},
         .interval = 67},
        {.name = "PAL frames",
         .fields = {.VideoStandard = 2, .PictureModeFlag = 1, .PictureRateIndex = 10}, .interval = 16040},
        {.name = "quad recordings are frames",
         .fields = {.VideoStandard = 1, .PictureModeFlag = 0, .RecordFormat = 1, .PictureRateIndex = 0},
         .interval = 33},
        {.name = "an unknown standard counts as PAL",
         .fields = {.VideoStandard = 0, .PictureModeFlag = 0, .PictureRateTable = 1, .PictureRateIndex = 3},
         .interval = 120},
        {.name = "neither frames nor fields",
         .fields = {.VideoStandard = 1, .PictureModeFlag = 2, .RecordFormat = 4, .PictureRateIndex = 1},
         .interval = 0},
        {.name = "a rate index beyond the table",
         .fields = {.VideoStandard = 1, .PictureModeFlag = 1, .PictureRateIndex = 11}, .interval = 0},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // value_or(0) turns a missing interval into 0, so the cases that expect none compare
        // against an interval of 0.
        EXPECT_EQ(shell::frameInterval(c.fields, 1).value_or(0), c.interval);
    }
    EXPECT_EQ(shell::framePictureInterval(2, 0), 40);
    EXPECT_EQ(shell::framePictureInterval(1, 8), 8033);
    // A negative rate index yields no interval at all.
    EXPECT_FALSE(shell::framePictureInterval(1, -1).has_value());
}

// Where the text GPS part lies: offset and length from the block's first sector.
TEST(Mpeg4Telemetry, ThePartLiesWhereTheBlockSays) {
    // One 512-byte sector, zeroed, so only the bytes set below carry values.
    std::vector<uint8_t> sector(512, 0);
    // The offset is read least significant byte first, from bytes 192 and 193.
    sector[192] = 0xDC;  // 1500
    sector[193] = 0x05;
    // The length is read the same way, from bytes 196 and 197.
    sector[196] = 0x01;  // 513
    sector[197] = 0x02;
    const auto part = shell::mpeg4GpsPart(sector);
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->offsetBytes, 1500u);
    EXPECT_EQ(part->lengthBytes, 513u);
}

TEST(Mpeg4Telemetry, ABlockWithoutTextOrItsLengthGivesNone) {
    std::vector<uint8_t> sector(512, 0);
    EXPECT_FALSE(shell::mpeg4GpsPart(sector).has_value());
    // A 100-byte buffer is too short to reach the offset and length fields, so it gives none.
    EXPECT_FALSE(shell::mpeg4GpsPart(std::vector<uint8_t>(100, 0)).has_value());
    const shell::Mpeg4GpsPart nearTheEnd{.offsetBytes = 510, .lengthBytes = 4};
    // firstSector follows the offset alone: 510 is in sector 0, even though the four bytes run on
    // into sector 1.
    EXPECT_EQ(nearTheEnd.firstSector(), 0u);
    EXPECT_EQ((shell::Mpeg4GpsPart{.offsetBytes = 1500, .lengthBytes = 513}).sectorCount(), 3u);
}

TEST(Mpeg4Telemetry, TheSignalBitsFoldIntoOneNibble) {
    std::vector<uint8_t> sector(512, 0);
    sector[204] = 0x10;
    sector[212] = 0x02;
    sector[213] = 0xFF;  // beyond the signal bytes
    EXPECT_EQ(shell::mpeg4SignalBits(sector), 0x03);
    // A buffer that ends after byte 204 still yields a nibble rather than none.
    EXPECT_EQ(shell::mpeg4SignalBits(std::vector<uint8_t>(205, 0x81)), 0x09);
}

}  // namespace
