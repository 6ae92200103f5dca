// The recorder time texts and the row-number padding.
#include <gtest/gtest.h>

#include "storage/TimeTexts.h"
#include "storage/records/RecTime.h"

namespace {

struct TimeCase {
    int standard;
    TRecTime time;
    const char* text;
};

TEST(TimeTexts, FormatPictureTimeOrdersDayAndMonthByStandard) {
    // Standard 2 prints the second and third fields in record order, standard 1 swaps them; the
    // fourth field prints after the fifth in the time.
    const TimeCase cases[] = {
        {.standard = 2, .time = {2006, 7, 3, 5, 9, 0, 3}, .text = "07/03/2006  09:05:03"},
        {.standard = 1, .time = {2006, 7, 3, 5, 9, 0, 3}, .text = "03/07/2006  09:05:03"},
        // any standard but NTSC orders as PAL
        {.standard = 0, .time = {2006, 7, 3, 5, 9, 0, 3}, .text = "07/03/2006  09:05:03"},
        // the type byte is not shown
        {.standard = 2, .time = {5, 0, 1, 0, 0, 3, 0}, .text = "00/01/0005  00:00:00"},
        {.standard = 2, .time = {2010, 12, 11, 59, 123, 0, 59}, .text = "12/11/2010  123:59:59"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(FormatPictureTime(c.standard, c.time.dateHalf(), c.time.timeHalf()), c.text) << c.text;
    }
}

TEST(TimeTexts, FormatPictureTime2000CountsYearsFrom2000) {
    // The 0xEE bytes do not reach the text, and year 6 prints as 2006.
    const TRecTime2000 time{6, 3, 7, 0xEE, 9, 5, 3, 0xEE};
    EXPECT_EQ(FormatPictureTime2000(2, time.firstHalf(), time.secondHalf()), "07/03/2006  09:05:03");
    EXPECT_EQ(FormatPictureTime2000(1, time.firstHalf(), time.secondHalf()), "03/07/2006  09:05:03");
}

TEST(TimeTexts, HalvesAreTheLittleEndianBytesOfTheRecord) {
    const uint8_t bytes[8] = {0xD6, 0x07, 7, 3, 5, 9, 2, 3};
    const TRecTime time = TRecTime::read(bytes).value();
    // The halves are little-endian loads of bytes 0 to 3 and 4 to 7; bytes D6 07 give the year
    // 0x07D6, which is 2006.
    EXPECT_EQ(time.dateHalf(), 0x030707D6u);
    EXPECT_EQ(time.timeHalf(), 0x03020905u);
    EXPECT_EQ(time.Year, 2006);
}

TEST(TimeTexts, PadNumberTextMakesFourDigits) {
    // Only the prefix and the zeros are returned, never the number; the zeros fill the text out to
    // four characters.
    EXPECT_EQ(PadNumberText(7, "R"), "R000");
    EXPECT_EQ(PadNumberText(42, "R"), "R00");
    EXPECT_EQ(PadNumberText(123, "R"), "R0");
    EXPECT_EQ(PadNumberText(1234, "R"), "R");
    EXPECT_EQ(PadNumberText(12345, "R"), "R");
    // -5 gets two zeros, as if its sign were a digit.
    EXPECT_EQ(PadNumberText(-5, "R"), "R00");
}

}  // namespace
