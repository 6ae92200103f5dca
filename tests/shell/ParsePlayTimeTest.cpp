// The date and time texts of the automation clients: which ones name a
// moment, and the numbers they give.
#include <gtest/gtest.h>

#include <QString>

#include "automation/ParsePlayTime.h"

using automation::ParsePlayTime;
using automation::PlayTimeRecord;

// Each case feeds one text to ParsePlayTime and checks its verdict, and each accepted case also
// fixes all six fields. The year 2000 and the year 3000 are refused while 2999 is accepted, and
// minute 60 and month 0 are refused. Hour 24 and February 31 are accepted, so an accepted record
// is not proof of a real calendar moment.
TEST(ParsePlayTime, ReadsSixNumbersInRangeWhateverSeparatesThem) {
    struct Case {
        const char* name;
        QString text;
        bool accepted;
        // Fields left out of an initializer are zero, so a text with no time part, such as
        // "3/7/2006   ", must give hour, minute and second 0. Refused cases keep the all-zero
        // record, which is never compared.
        PlayTimeRecord record = {};
    };
    const Case cases[] = {
        {.name = "slashes and colons",
         .text = "12/31/2005 08:30:15",
         .accepted = true,
         .record = {.month = 12, .day = 31, .year = 2005, .hour = 8, .minute = 30, .second = 15}},
        {.name = "hyphens and dots",
         .text = "12-31-2005 08.30.15",
         .accepted = true,
         .record = {.month = 12, .day = 31, .year = 2005, .hour = 8, .minute = 30, .second = 15}},
        {.name = "a date alone is its midnight, blanks after it",
         .text = "3/7/2006   ",
         .accepted = true,
         .record = {.month = 3, .day = 7, .year = 2006}},
        {.name = "the year 2000 is refused", .text = "1/1/2000 10:00:00", .accepted = false},
        {.name = "the year 3000 is refused", .text = "1/1/3000 10:00:00", .accepted = false},
        {.name = "the year 2999 is accepted",
         .text = "1/1/2999 10:00:00",
         .accepted = true,
         .record = {.month = 1, .day = 1, .year = 2999, .hour = 10}},
        {.name = "the hour 24 passes the parse",
         .text = "12/31/2005 24:00:00",
         .accepted = true,
         .record = {.month = 12, .day = 31, .year = 2005, .hour = 24}},
        {.name = "a day beyond its month passes the parse",
         .text = "2/31/2005",
         .accepted = true,
         .record = {.month = 2, .day = 31, .year = 2005}},
        {.name = "a seventh number is not read",
         .text = "12/31/2005 08:30:15 999",
         .accepted = true,
         .record = {.month = 12, .day = 31, .year = 2005, .hour = 8, .minute = 30, .second = 15}},
        {.name = "the minute 60 is refused", .text = "12/31/2005 08:60:00", .accepted = false},
        {.name = "the month 0 is refused", .text = "0/31/2005", .accepted = false},
        // 2^64 + 2005 would wrap to 2005 in 64 bits; the run saturates instead.
        {.name = "a 20-digit year does not wrap into range", .text = "1/1/18446744073709553621", .accepted = false},
        {.name = "a long run of zeros before the year is the year",
         .text = "1/1/000000000000000000002005",
         .accepted = true,
         .record = {.month = 1, .day = 1, .year = 2005}},
        {.name = "Arabic-Indic digits are no digits",
         .text = QString::fromUtf8("\u0661\u0662/\u0663\u0661/\u0662\u0660\u0660\u0665"),
         .accepted = false},
        {.name = "a year in fullwidth digits is no year",
         .text = QString::fromUtf8("12/31/\uFF12\uFF10\uFF10\uFF15"),
         .accepted = false},
        {.name = "no numbers", .text = "", .accepted = false},
    };
    for (const Case& c : cases) {
        // All cases run inside one test, so the trace adds the case name to any failure raised in
        // this pass.
        SCOPED_TRACE(c.name);
        // On refusal the test makes no claim about what ParsePlayTime leaves in this record, which
        // is why the field checks below are skipped for refused cases.
        PlayTimeRecord record;
        EXPECT_EQ(ParsePlayTime(c.text, record), c.accepted);
        if (!c.accepted) continue;
        // Comparing field by field makes a failure name the wrong field. For example, "12-31-2005
        // 08.30.15" must give 12, 31, 2005, 8, 30 and 15, just as the slash-and-colon form does.
        EXPECT_EQ(record.month, c.record.month);
        EXPECT_EQ(record.day, c.record.day);
        EXPECT_EQ(record.year, c.record.year);
        EXPECT_EQ(record.hour, c.record.hour);
        EXPECT_EQ(record.minute, c.record.minute);
        EXPECT_EQ(record.second, c.record.second);
    }
}
