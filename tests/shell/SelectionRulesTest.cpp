// The row selections' rules: position ranges, entry durations, the video
// standard a picture names and the channel names of wide rows, with the edge
// cases of each family.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "shell/families/Disk5802Rows.h"
#include "shell/families/WideDiskRows.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/SelectionRules.h"
#include "storage/records/IndexRecords.h"
#include "ui/ClassLibraryError.h"

namespace {

using shell::StandardCase;

// One position-range expectation: the sector span of a row, which family rule applies, and the
// scroll bar's expected last position.
struct RangeCase {
    const char* name;
    uint32_t first;
    uint32_t last;
    bool wide = false;
    // The expected last position, that is the number of positions less one: 300 per reached block
    // for default rows and 250 for wide ones, as 899 = 3 × 300 - 1 and 999 = 4 × 250 - 1 show.
    int32_t maximum;
};

// Every block from the first to the one holding the last sector is reached;
// a last sector inside a block's four header sectors adds no block.
TEST(SelectionRules, EachFamilyGetsItsPositionRange) {
    // Blocks are 4096 sectors long; with first = 1000, a last sector at offset 3 × 4096 + 3 still
    // lies in the fourth block's four header sectors and gives 899, while + 4 reaches its pictures
    // and gives 1199.
    const RangeCase cases[] = {
        {.name = "last sector at the start of the fourth block", .first = 1000, .last = 1000 + 3 * 4096, .maximum = 899},
        {.name = "last sector in the fourth block's header", .first = 1000, .last = 1000 + 3 * 4096 + 3, .maximum = 899},
        {.name = "last sector past the fourth block's header", .first = 1000, .last = 1000 + 3 * 4096 + 4,
         .maximum = 1199},
        {.name = "last sector at the end of the third block", .first = 1000, .last = 1000 + 3 * 4096 - 1,
         .maximum = 899},
        {.name = "within one block", .first = 1000, .last = 1000 + 4095, .maximum = 299},
        {.name = "inside the first block's header", .first = 1000, .last = 1002, .maximum = 299},
        {.name = "three wide blocks", .first = 8192, .last = 8192 + 3 * 4096, .wide = true, .maximum = 999},
        {.name = "wide within one block", .first = 8192, .last = 8192 + 10, .wide = true, .maximum = 249},
        // A last sector below the first wraps, as unsigned sectors do.
        {.name = "a row that wraps", .first = 4096, .last = 0, .maximum = 0xFFFFF * 300 - 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag picks the rule per case, so wide and default rows share one table.
        const int32_t maximum =
            c.wide ? shell::widePositionMaximum(c.first, c.last) : shell::defaultPositionMaximum(c.first, c.last);
        EXPECT_EQ(maximum, c.maximum);
    }
}

// File lengths are in bytes, and a block is 2,097,152 bytes (4096 sectors of 512); any part-block
// longer than its 2048-byte header counts as a whole block.
TEST(SelectionRules, RecordingFilesCountTheirTrailingPartBlock) {
    constexpr uint64_t kBlock = 2'097'152;
    EXPECT_EQ(shell::filePositionMaximum(5 * kBlock), 1499);
    // 2.75 blocks round up to three, so 3 × 300 - 1.
    EXPECT_EQ(shell::filePositionMaximum(2 * kBlock + kBlock / 2 + kBlock / 4), 899);  // 2.75 blocks
    // The 2048 bytes past two blocks are the part-block's header alone, so only the two whole
    // blocks count.
    EXPECT_EQ(shell::filePositionMaximum(2 * kBlock + 2048), 599);  // a part-block of its header alone
    EXPECT_EQ(shell::filePositionMaximum(2 * kBlock + 2049), 899);
    EXPECT_EQ(shell::filePositionMaximum(kBlock), 299);
    // One byte short of a block still counts as one block, since it holds more than a header.
    EXPECT_EQ(shell::filePositionMaximum(kBlock - 1), 299);
    // A file of a header or less holds no position at all, and the result is empty rather than -1.
    EXPECT_FALSE(shell::filePositionMaximum(2048).has_value());
    EXPECT_FALSE(shell::filePositionMaximum(0).has_value());
    // A count of positions too large for an int is held at INT_MAX rather than wrapping.
    EXPECT_EQ(shell::filePositionMaximum(UINT64_MAX), INT_MAX);
}

// One size-code expectation: the same code can name a standard in one case and none in another.
struct StandardCaseRow {
    const char* name;
    StandardCase standardCase;
    int sizeCode;
    // 1 and 2 are the two standards a code can name.
    int standard;  // 0: none
};

TEST(SelectionRules, ASizeCodeNamesAStandardOnlyInItsCase) {
    const StandardCaseRow rows[] = {
        {.name = "code 9 in case C", .standardCase = StandardCase::FieldPictures, .sizeCode = 9, .standard = 0},
        {.name = "code 9 in case A", .standardCase = StandardCase::LayoutBlocks, .sizeCode = 9, .standard = 1},
        {.name = "code 9 in case B", .standardCase = StandardCase::FramePictures, .sizeCode = 9, .standard = 1},
        {.name = "code 6 in case B", .standardCase = StandardCase::FramePictures, .sizeCode = 6, .standard = 2},
        {.name = "code 6 in case A", .standardCase = StandardCase::LayoutBlocks, .sizeCode = 6, .standard = 0},
        {.name = "code 5 in case C", .standardCase = StandardCase::FieldPictures, .sizeCode = 5, .standard = 2},
        {.name = "wide code 13", .standardCase = StandardCase::Wide, .sizeCode = 13, .standard = 1},
        {.name = "wide code 16", .standardCase = StandardCase::Wide, .sizeCode = 16, .standard = 2},
        {.name = "5802 code 18", .standardCase = StandardCase::Disk5802, .sizeCode = 18, .standard = 1},
        {.name = "5802 code 17", .standardCase = StandardCase::Disk5802, .sizeCode = 17, .standard = 2},
        {.name = "a failed read", .standardCase = StandardCase::Wide, .sizeCode = -1, .standard = 0},
        {.name = "code 0 is no code", .standardCase = StandardCase::Disk5802, .sizeCode = 0, .standard = 0},
    };
    for (const StandardCaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        // value_or(0) turns "names no standard" into the row's 0, so the empty cases, a failed
        // read (-1) and code 0 among them, compare like the others.
        EXPECT_EQ(shell::standardForSizeCode(row.standardCase, row.sizeCode).value_or(0), row.standard);
    }
}

// TRecTime fields: Year, Day, Month, Minute, Hour, type byte, Second.
constexpr TRecTime kStart{2006, 7, 3, 5, 9, 0, 3};

// Adds seconds to kStart by carrying into the minute only; the hour is never changed, so this is
// only right while the total stays under an hour (later(90) gives minute 6, second 33).
TRecTime later(int seconds) {
    TRecTime t = kStart;
    const int total = t.Minute * 60 + t.Second + seconds;
    t.Minute = uint8_t(total / 60);
    t.Second = uint8_t(total % 60);
    return t;
}

// An end later than the start gives the difference with timesCount set; an equal or earlier end
// falls back to 100000 ms with timesCount clear.
TEST(EntryDurations, DefaultEntriesCountTheirTimesOnlyWhenTheEndIsLater) {
    EXPECT_EQ(shell::defaultEntryDuration(kStart, later(20)).ms, 20000u);
    EXPECT_TRUE(shell::defaultEntryDuration(kStart, later(20)).timesCount);
    const shell::TimedDuration equal = shell::defaultEntryDuration(kStart, kStart);
    EXPECT_EQ(equal.ms, 100000u);
    EXPECT_FALSE(equal.timesCount);
    EXPECT_EQ(shell::defaultEntryDuration(later(20), kStart).ms, 100000u);
    // Eight thousand years do not fit 32 bits of milliseconds.
    EXPECT_EQ(shell::defaultEntryDuration({1, 1, 1, 0, 0, 0, 0}, {9999, 1, 1, 0, 0, 0, 0}).ms, UINT32_MAX);
}

// One check of the measured time against the estimate from pictures.
struct EstimateCase {
    const char* name;
    int secondsApart;
    int rateIndex;
    uint32_t duration;
};

// Two blocks of 200 pictures at PAL rate index 0 (40 ms, 25 a second) last 16 seconds.
TEST(EntryDurations, ThePicturesEstimateReplacesTimesThatClaimTwiceAsLong) {
    // Each case reads its measured duration from times secondsApart apart, and its estimate from
    // two blocks of 200 pictures at rate index rateIndex.
    const EstimateCase cases[] = {
        {.name = "60 seconds apart: half is above 16", .secondsApart = 60, .rateIndex = 0, .duration = 16000},
        {.name = "20 seconds apart: the times stand", .secondsApart = 20, .rateIndex = 0, .duration = 20000},
        {.name = "times that do not count", .secondsApart = 0, .rateIndex = 0, .duration = 16000},
        {.name = "a rate index beyond the table gives no estimate", .secondsApart = 60, .rateIndex = 11,
         .duration = 60000},
        {.name = "nor does a negative one", .secondsApart = 0, .rateIndex = -1, .duration = 100000},
    };
    for (const EstimateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::TimedDuration timed = shell::defaultEntryDuration(kStart, later(c.secondsApart));
        // Sectors 1000 to 1000 + 4096 + 100 reach two blocks, so 2 × 200 pictures × 40 ms give the
        // 16000 of the estimate.
        const auto estimate = shell::estimatedDuration(1000, 1000 + 4096 + 100, 200, 2, c.rateIndex);
        EXPECT_EQ(shell::checkedDuration(timed, estimate), c.duration);
    }
}

// Wide entries give 0 for equal times, the difference for a later end and 100000 for an earlier
// one; a start year outside the plausible range gives 1 ms.
TEST(EntryDurations, WideEntriesAndFilesReplaceImplausibleStartYears) {
    EXPECT_EQ(shell::wideEntryDuration(kStart, kStart), 0u);
    EXPECT_EQ(shell::wideEntryDuration(kStart, later(90)), 90000u);
    // later(1) is one second after kStart, so this end is earlier than the start.
    EXPECT_EQ(shell::wideEntryDuration(later(1), kStart), 100000u);
    EXPECT_EQ(shell::wideEntryDuration({1899, 7, 3, 0, 0, 0, 0}, kStart), 1u);
    EXPECT_EQ(shell::wideEntryDuration({3001, 7, 3, 0, 0, 0, 0}, kStart), 1u);
    // The replacement spares even an end that is no date.
    EXPECT_EQ(shell::wideEntryDuration({0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}), 1u);
}

// A 5802 alarm record plays from the time of its first stream header to its
// last's; times that form no moment, or an end before the start, give no
// duration, which ends playback at once.
TEST(EntryDurations, A5802AlarmLastsFromItsFirstHeadersTimeToItsLasts) {
    // One alarm record's first and last header times and the duration expected from them.
    struct AlarmCase {
        const char* name;
        TRecTime2000 first;  // year from 2000, month, day, spare, hour, minute, second, spare
        TRecTime2000 last;
        // Cases without a value leave ms at 0, the "no duration" expected for times that form no
        // moment or run backwards.
        uint32_t ms;
    };
    const AlarmCase cases[] = {
        {.name = "four headers a second apart", .first = {6, 3, 9, 0, 15, 0, 3, 0}, .last = {6, 3, 9, 0, 15, 0, 6, 0},
         .ms = 3000},
        {.name = "over midnight", .first = {6, 3, 9, 0, 23, 59, 59, 0}, .last = {6, 3, 10, 0, 0, 0, 1, 0}, .ms = 2000},
        {.name = "an end before the start", .first = {6, 3, 9, 0, 15, 0, 6, 0}, .last = {6, 3, 9, 0, 15, 0, 3, 0}},
        {.name = "an end of month 0", .first = {6, 3, 9, 0, 15, 0, 3, 0}, .last = {6, 0, 9, 0, 15, 0, 6, 0}},
    };
    for (const AlarmCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A zero-filled record into which only the two times are written: the last header's time
        // at byte 20, the first's at byte 28.
        std::array<uint8_t, TAlarmRecord5802::kBytes> record{};
        c.last.write(record.data() + 20);
        c.first.write(record.data() + 28);
        const std::optional<shell::StreamEntryFields> fields = shell::alarm5802Fields(record);
        // Even a record whose times give no duration still yields fields; only durationMs is 0.
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->durationMs, c.ms);
    }
}

// A time that cannot be encoded, and the exact message the default rule's conversion raises for
// it.
struct BadTimeCase {
    const char* name;
    TRecTime time;
    const char* error;
};

TEST(EntryDurations, TimesThatFormNoMomentRaiseTheConversionErrors) {
    const BadTimeCase cases[] = {
        {.name = "month 13", .time = {2006, 7, 13, 0, 0, 0, 0}, .error = "Invalid argument to date encode"},
        {.name = "31 April", .time = {2006, 31, 4, 0, 0, 0, 0}, .error = "Invalid argument to date encode"},
        {.name = "year 0", .time = {0, 1, 1, 0, 0, 0, 0}, .error = "Invalid argument to date encode"},
        {.name = "hour 24", .time = {2006, 7, 3, 0, 24, 0, 0}, .error = "Invalid argument to time encode"},
        {.name = "second 60", .time = {2006, 7, 3, 0, 0, 0, 60}, .error = "Invalid argument to time encode"},
    };
    for (const BadTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            shell::defaultEntryDuration(kStart, c.time);
            // Reached only when the conversion raised nothing.
            ADD_FAILURE() << "no error";
        } catch (const ui::ClassLibraryError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        // The wide rule throws too, since kStart's plausible year keeps its start and the bad end
        // still gets converted.
        EXPECT_THROW(shell::wideEntryDuration(kStart, c.time), ui::ClassLibraryError);
    }
}

// One channel-name expectation: the eight raw bytes written into a row and the text expected for
// them.
struct NameCase {
    const char* name;
    std::string bytes;  // the 8 bytes of the name
    QString shown;
};

TEST(EntryRowFields, AWideChannelNameEndsAtItsNulWithoutTrailingBlanks) {
    const NameCase cases[] = {
        {.name = "eight letters without a NUL", .bytes = "CAMERA 1", .shown = "CAMERA 1"},
        {.name = "four letters and four blanks", .bytes = "GATE    ", .shown = "GATE"},
        {.name = "eight blanks", .bytes = "        ", .shown = ""},
        {.name = "a NUL before blanks and letters", .bytes = std::string("YARD\0 XY", 8), .shown = "YARD"},
        {.name = "blanks inside are kept", .bytes = "DOCK 3  ", .shown = "DOCK 3"},
        {.name = "bytes from 0x80 are Latin-1 letters",
         .bytes = "C\xC9U \xD1\xB0  ",
         .shown = QStringLiteral(u"C\u00C9U \u00D1\u00B0")},
    };
    // Every case gets a fresh 256-byte row of 'Z' bytes into which only the tested name is copied.
    for (const NameCase& c : cases) {
        std::vector<uint8_t> row(256, 'Z');
        // Channel n's eight name bytes start at byte 76 + 8 × (n - 1), so channel 3 starts at 92.
        std::copy(c.bytes.begin(), c.bytes.end(), row.begin() + 76 + 8 * 2);
        EXPECT_EQ(shell::wideChannelName(row, 3), c.shown) << c.name;
        // Channel 4's bytes are untouched, so it reads eight 'Z's; this shows channel 3's read
        // stays within its own eight bytes.
        EXPECT_EQ(shell::wideChannelName(row, 4), QStringLiteral("ZZZZZZZZ")) << c.name;
    }
    // A 100-byte row ends before channel 8's bytes at 132 to 139, so no name is given.
    EXPECT_FALSE(shell::wideChannelName(std::vector<uint8_t>(100), 8).has_value());
    // Channel 9's bytes at 140 would fit a 256-byte row, yet no name is given, so the channel
    // number itself is checked and not only the row's length.
    EXPECT_FALSE(shell::wideChannelName(std::vector<uint8_t>(256), 9).has_value());
}

}  // namespace
