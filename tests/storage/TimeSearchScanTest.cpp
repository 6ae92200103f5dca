// The time search's row scan: which row a moment finds, and the moments as
// whole seconds.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "storage/RecorderMoments.h"
#include "storage/TimeSearchScan.h"

namespace {

// Seconds after an arbitrary origin on 7 March 2006.
MomentSeconds at(int64_t seconds) { return {MomentSeconds::of(*encodeMoment(2006, 3, 7, 0, 0, 0)).value + seconds}; }

// The rows take part in the scan unless a case sets passedOver itself; every other field keeps its
// default.
ScanRow row(int64_t start, int64_t end) { return {.start = at(start), .end = at(end)}; }

TEST(MomentSeconds, ConvertToAndFromTheDateTimeValueExactly) {
    // The moments include one a second after 30 December 1899, one before that day and the last
    // second of year 9999, so exactness is checked on both sides of the origin and at the top of
    // the range.
    for (const TDateTime moment : {*encodeMoment(2006, 3, 7, 9, 5, 3), *encodeMoment(1899, 12, 30, 0, 0, 1),
                                   *encodeMoment(1850, 6, 1, 23, 59, 59), *encodeMoment(9999, 12, 31, 23, 59, 59)}) {
        const MomentSeconds seconds = MomentSeconds::of(moment);
        EXPECT_EQ(seconds.dateTime(), moment);
        // The conversion back must give the same seconds, so neither direction may round.
        EXPECT_EQ(MomentSeconds::of(seconds.dateTime()), seconds);
    }
    // The value counts seconds from midnight of 30 December 1899: one day of 86400 seconds plus 1
    // gives 86401.
    EXPECT_EQ(MomentSeconds::of(*encodeMoment(1899, 12, 31, 0, 0, 1)).value, 86401);
    // One second before that origin is -1, so earlier moments count down linearly.
    EXPECT_EQ(MomentSeconds::of(*encodeMoment(1899, 12, 29, 23, 59, 59)).value, -1);
}

TEST(TimeSearchScan, FindsTheFirstRowThatHoldsTheMomentOrStartsSoonAfter) {
    struct Case {
        const char* name;
        std::vector<ScanRow> rows;
        int64_t wanted;
        std::optional<int32_t> found;
        int64_t movedTo;  // the wanted moment after the scan
        // Counts the rows the scan looked at; a match stops the scan at that row, so finding row 1
        // gives 2, and finding none reaches every row.
        int32_t rowsReached;
    };
    // A row is taken if it holds the moment or starts at most 600 seconds after it; rows are tried
    // in list order and the first that qualifies wins, even over a later row that holds the
    // moment.
    const Case cases[] = {
        {.name = "inside the second row",
         .rows = {row(0, 100), row(200, 300)},
         .wanted = 250,
         .found = 1,
         .movedTo = 250,
         .rowsReached = 2},
        {.name = "at a row's start", .rows = {row(0, 100)}, .wanted = 0, .found = 0, .movedTo = 0, .rowsReached = 1},
        {.name = "at a row's end: that row, not the one starting there",
         .rows = {row(0, 100), row(100, 200)},
         .wanted = 100,
         .found = 0,
         .movedTo = 100,
         .rowsReached = 1},
        {.name = "600 seconds before a start: found, moved to the start",
         .rows = {row(1000, 1100)},
         .wanted = 400,
         .found = 0,
         .movedTo = 1000,
         .rowsReached = 1},
        {.name = "601 seconds before a start: no match",
         .rows = {row(1000, 1100)},
         .wanted = 399,
         .found = std::nullopt,
         .movedTo = 399,
         .rowsReached = 1},
        {.name = "a row starting soon after wins over a later row that holds the moment",
         .rows = {row(500, 600), row(0, 1000)},
         .wanted = 300,
         .found = 0,
         .movedTo = 500,
         .rowsReached = 1},
        {.name = "of two rows holding the moment the first in list order",
         .rows = {row(200, 300), row(0, 1000), row(250, 260)},
         .wanted = 255,
         .found = 0,
         .movedTo = 255,
         .rowsReached = 1},
        {.name = "after every row: no match",
         .rows = {row(0, 100), row(200, 300)},
         .wanted = 5000,
         .found = std::nullopt,
         .movedTo = 5000,
         .rowsReached = 2},
        {.name = "no rows", .rows = {}, .wanted = 5, .found = std::nullopt, .movedTo = 5, .rowsReached = 0},
        {.name = "a row found by its start may end at it",
         .rows = {row(100, 100)},
         .wanted = 50,
         .found = 0,
         .movedTo = 100,
         .rowsReached = 1},
        {.name = "a row found by its start may not end before it",
         .rows = {row(100, 90)},
         .wanted = 50,
         .found = std::nullopt,
         .movedTo = 100,
         .rowsReached = 1},
        {.name = "recording files without a year are passed over",
         .rows = {{.passedOver = true, .start = at(0), .end = at(1000)}, row(0, 1000)},
         .wanted = 10,
         .found = 1,
         .movedTo = 10,
         .rowsReached = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowScanResult r = scanRowsForMoment(c.rows, at(c.wanted));
        // No row here lacks a time, so no case may report a date error.
        EXPECT_FALSE(r.dateError);
        EXPECT_EQ(r.found, c.found);
        // The wanted moment moves to a row's start when the row is reached by its start, even when
        // that row is then rejected for ending before it.
        EXPECT_EQ(r.wanted, at(c.movedTo));
        EXPECT_EQ(r.rowsReached, c.rowsReached);
    }
}

// A row time that is no date stops the scan only when the scan reaches it.
TEST(TimeSearchScan, ARowTimeThatIsNoDateStopsTheScanWhereItIsReached) {
    // The middle row's end is missing, which the scan treats as a time that is no date.
    const std::vector<ScanRow> rows = {row(0, 100), {.start = at(200), .end = std::nullopt}, row(300, 400)};
    // At 50 the first row matches, so the scan stops before the missing end and reports no error.
    EXPECT_EQ(scanRowsForMoment(rows, at(50)).found, 0);
    // At 350 the scan reaches row 1 and stops there with a date error, so row 2, which holds the
    // moment, is never tried.
    const RowScanResult r = scanRowsForMoment(rows, at(350));
    EXPECT_TRUE(r.dateError);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.rowsReached, 2);
}

}  // namespace
