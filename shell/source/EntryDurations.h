// How long an entry plays, in milliseconds: from the start and end times of
// its row, and on default disks also estimated from its pictures. Times
// that form no date or time of day raise the class library's conversion
// error, as the date conversions do.
#pragma once

#include <cstdint>
#include <optional>

#include "storage/records/RecTime.h"

namespace shell {

struct TimedDuration {
    uint32_t ms = 0;
    bool timesCount = false;  // the end lies after the start
};

// Default disks: end - start when the end is later, else 100 seconds, which
// then does not count as the entry's times.
TimedDuration defaultEntryDuration(const TRecTime& start, const TRecTime& end);

// Wide disks and recording files: a start year outside 1900..3000 gives 1 ms
// (the fixed times 2000-01-01 00:00:00.000 and .001); an end before the start
// 100 seconds; otherwise end - start (0 when equal).
uint32_t wideEntryDuration(const TRecTime& start, const TRecTime& end);

// The pictures' estimate of a default-disk entry: its whole blocks times the
// first block's item count at the picture rate of the frame interval table
// for the standard. None for a rate index outside the table.
std::optional<uint32_t> estimatedDuration(uint32_t entryStart, uint32_t entryEnd, uint32_t itemCount,
                                          int videoStandard, int pictureRateIndex);

// The estimate replaces the times' duration when the times do not count or
// half their duration exceeds it.
uint32_t checkedDuration(const TimedDuration& timed, std::optional<uint32_t> estimate);

// A 5802 alarm record's stretch of the stream, from the time of its first
// stream header to its last's in whole seconds, as the 5802 list times an
// entry; 0 when either is no time or the last lies before the first.
uint32_t alarm5802Duration(const TRecTime2000& first, const TRecTime2000& last);

// Milliseconds since the class library's day 0 for a recorder time; raises
// the date or time conversion error for a time that forms none.
int64_t momentMs(const TRecTime& time);
// Whether momentMs takes the time without raising.
bool formsMoment(const TRecTime& time);

}  // namespace shell
