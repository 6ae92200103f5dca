// Recorder times as moments, the ordering count of seconds, and the picture
// date read back from the buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "storage/EntryTimeSearch.h"
#include "storage/MemoryDrives.h"
#include "storage/RecorderMoments.h"
#include "storage/TNoxTool.h"
#include "storage/records/RecTime.h"
#include "tests/common/CaseNames.h"

namespace {

using test_names::PrintTo;

// `encodeMoment` counts days from 30 December 1899 as day 0, with the time of day as a fraction: 1
// January 1900 is 2.0 and noon on day 0 is 0.5.
TEST(RecorderMoments, PackTheTwoRecorderLayoutsToTheSameMoment) {
    // 7 March 2006, 09:05:03 in both packings.
    const TRecTime2000 t2000{6, 3, 7, 0, 9, 5, 3, 0};
    const TRecTime t{2006, 7, 3, 5, 9, 2, 3};
    const auto a = PackedToDateTime(t2000.firstHalf(), t2000.secondHalf());
    const auto b = PackedToDateTime2(t.dateHalf(), t.timeHalf());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);  // the type byte of a TRecTime plays no part
    EXPECT_EQ(*encodeMoment(1900, 1, 1, 0, 0, 0), 2.0);
    EXPECT_EQ(*encodeMoment(1899, 12, 30, 12, 0, 0), 0.5);
    // One second later gives a larger value, so moments order like the times they encode.
    EXPECT_LT(*a, *encodeMoment(2006, 3, 7, 9, 5, 4));
}

struct BadMoment {
    const char* name;
    int year, month, day, hour, minute, second;
};

class InvalidMoments : public ::testing::TestWithParam<BadMoment> {};

TEST_P(InvalidMoments, GiveNoMoment) {
    const BadMoment m = GetParam();
    // The 2006 February 29 row fails because 2006 is not a leap year. Each other row puts one
    // field one step outside its range.
    EXPECT_FALSE(encodeMoment(m.year, m.month, m.day, m.hour, m.minute, m.second));
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidMoments,
                         ::testing::Values(BadMoment{"Year0", 0, 1, 1, 0, 0, 0},
                                           BadMoment{"Month0", 2006, 0, 1, 0, 0, 0},
                                           BadMoment{"Month13", 2006, 13, 1, 0, 0, 0},
                                           BadMoment{"February29OfACommonYear", 2006, 2, 29, 0, 0, 0},
                                           BadMoment{"April31", 2006, 4, 31, 0, 0, 0},
                                           BadMoment{"Day0", 2006, 1, 0, 0, 0, 0},
                                           BadMoment{"Hour24", 2006, 1, 1, 24, 0, 0},
                                           BadMoment{"Minute60", 2006, 1, 1, 0, 60, 0},
                                           BadMoment{"Second60", 2006, 1, 1, 0, 0, 60}),
                         test_names::RowName());

struct SecondsCase {
    const char* name;
    TRecTime time;
    int result;
    int64_t seconds;
};

class TimeToSecondsCases : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(TimeToSecondsCases, CountOrLimits) {
    const SecondsCase c = GetParam();
    // Preset to -7 so that an untouched output shows up. The output is compared only when the call
    // returns 0.
    int64_t seconds = -7;
    EXPECT_EQ(TNoxTool::TimeToSeconds(c.time, seconds), c.result);
    if (c.result == 0) {
        // The expected counts start at 2000 and use fixed lengths: 32140800 s a year (372 days),
        // 2678400 s a month (31 days) and 86400 s a day. Day and month count in full, so
        // 2070-01-01 is 70 years + 1 month + 1 day.
        EXPECT_EQ(seconds, c.seconds);
    }
}

// TRecTime fields: year, day, month, minute, hour, type, second.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeToSecondsCases,
    ::testing::Values(SecondsCase{"EveryFieldAtItsLargest", {2005, 32, 13, 59, 23, 0, 59}, 0,
                                  5 * 32140800LL + 13 * 2678400 + 32 * 86400 + 23 * 3600 + 59 * 60 + 59},
                      SecondsCase{"Year2000IsSecond0", {2000, 0, 0, 0, 0, 0, 0}, 0, 0},
                      SecondsCase{"Year1999", {1999, 1, 1, 0, 0, 0, 0}, -1, 0},
                      SecondsCase{"Day33", {2005, 33, 1, 0, 0, 0, 0}, -1, 0},
                      SecondsCase{"Month14", {2005, 1, 14, 0, 0, 0, 0}, -1, 0},
                      SecondsCase{"Hour24", {2005, 1, 1, 0, 24, 0, 0}, -1, 0},
                      SecondsCase{"Minute60", {2005, 1, 1, 60, 0, 0, 0}, -1, 0},
                      SecondsCase{"Second60", {2005, 1, 1, 0, 0, 0, 60}, -1, 0},
                      // From 2067 on the count passes 2^31; it must not wrap.
                      SecondsCase{"Year2070PastTwoToThe31", {2070, 1, 1, 0, 0, 0, 0}, 0,
                                  70 * 32140800LL + 2678400 + 86400}),
    test_names::RowName());

// The time is read from byte 12 of either buffer. The date half is replaced, while byte 2 of the
// time half (bits 16 to 23) keeps the caller's value.
TEST(GetPictureDate, ReadsThePictureOrTheMpeg4BlockAndKeepsByteTwoOfTheTime) {
    std::vector<uint8_t> pictureRecord(512);
    std::vector<uint8_t> mpeg4Block(512);
    const TRecTime picture{2006, 7, 3, 5, 9, 0xEE, 3};
    const TRecTime block{2010, 1, 2, 3, 4, 0xEE, 5};
    picture.write(pictureRecord.data() + 12);
    block.write(mpeg4Block.data() + 12);
    uint32_t date = 0;
    // Presetting byte 2 to 0xAB shows that the call keeps it.
    uint32_t time = 0x00AB0000;
    GetPictureDate(pictureRecord, date, time);
    EXPECT_EQ(date, picture.dateHalf());
    EXPECT_EQ(time, (picture.timeHalf() & 0xFF00FFFF) | 0x00AB0000);
    GetPictureDate(mpeg4Block, date, time);
    EXPECT_EQ(date, block.dateHalf());
    // `time` still holds the first call's byte 2, so this compares only the other bytes.
    EXPECT_EQ(time & 0xFF00FFFF, block.timeHalf() & 0xFF00FFFF);
    // A record that ends before its time gives no date.
    GetPictureDate(std::span<const uint8_t>(mpeg4Block).first(19), date, time);
    EXPECT_EQ(date, 0u);
}

}  // namespace
