// The date and time a client names for the time search: up to six decimal
// numbers in the order month, day, year, hour, minute, second, separated by
// any run of other characters ("12/31/2005 08:30:00" and "12-31-2005
// 08.30.00" read alike). Numbers the text does not hold stay 0, so a date
// alone means its midnight.
#pragma once

#include <QString>

#include <cstdint>

namespace automation {

struct PlayTimeRecord {
    int32_t month = 0;
    int32_t day = 0;
    int32_t year = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// True when the numbers lie in range: a year after 2000 and before 3000, a
// month 1..12, a day 1..31, an hour 0..24, minutes and seconds 0..59. A day
// beyond its month's length and the hour 24 pass; building the date or time
// from them fails later. Only the ASCII digits count as digits.
bool ParsePlayTime(const QString& text, PlayTimeRecord& record);

}  // namespace automation
