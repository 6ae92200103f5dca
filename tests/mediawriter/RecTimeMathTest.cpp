// Picture times run on across minutes, days, months and leap days.
#include <gtest/gtest.h>

#include <vector>

#include "tools/mediawriter/RecTimeMath.h"

namespace {

// One calendar step: the start time, the seconds added (negative to go back) and the time
// expected.
struct Case {
    TRecTime from;
    int64_t seconds;
    TRecTime to;
};

// TRecTime: Year, Day, Month, Minute, Hour, type byte, Second.
TEST(RecTimeMath, AddSecondsFollowsTheCalendar) {
    // Cases cross an hour into the next day, 29 February of leap 2004, 2005 without one, a year
    // end and back over it; the type byte passes through unchanged.
    const Case cases[] = {
        {.from = {2006, 8, 3, 59, 23, 3, 50}, .seconds = 15, .to = {2006, 9, 3, 0, 0, 3, 5}},
        {.from = {2004, 28, 2, 59, 23, 0, 59}, .seconds = 1, .to = {2004, 29, 2, 0, 0, 0, 0}},
        {.from = {2005, 28, 2, 59, 23, 0, 59}, .seconds = 1, .to = {2005, 1, 3, 0, 0, 0, 0}},
        {.from = {2005, 31, 12, 59, 23, 1, 59}, .seconds = 1, .to = {2006, 1, 1, 0, 0, 1, 0}},
        {.from = {2006, 1, 1, 0, 0, 2, 0}, .seconds = -1, .to = {2005, 31, 12, 59, 23, 2, 59}},
    };
    for (const auto& c : cases) {
        const TRecTime t = mediawriter::addSeconds(c.from, c.seconds);
        uint8_t got[8], want[8];
        // Both times are compared as their eight written bytes, so every field counts.
        t.write(got);
        c.to.write(want);
        EXPECT_EQ(std::vector<uint8_t>(got, got + 8), std::vector<uint8_t>(want, want + 8))
            << c.from.Year << "-" << int(c.from.Month) << "-" << int(c.from.Day) << " + " << c.seconds;
    }
    EXPECT_EQ(mediawriter::secondsSince2000({2000, 1, 1, 0, 0, 0, 0}), 0);
    // Day comes before month, so this is 2 January: one day, 86400 seconds.
    EXPECT_EQ(mediawriter::secondsSince2000({2000, 2, 1, 0, 0, 0, 0}), 86400);
}

}  // namespace
