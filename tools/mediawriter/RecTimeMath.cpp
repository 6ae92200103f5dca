// Days are counted with the proleptic Gregorian day number of a civil date
// (the well-known era-based conversion), which handles every leap year.
#include "tools/mediawriter/RecTimeMath.h"

namespace mediawriter {
namespace {

// Counts days from 1970-01-01 by treating March as the first month, so the leap day falls at the
// end of the year. Example: 2000-03-01 gives era 5, yoe 0, doy 0, doe 0, so 5 * 146097 - 719468 =
// 11017, which is 10957 + 31 + 29.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before.
    y -= m <= 2;
    // Floors the division for negative years, so each era spans 400 whole years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: splits the day number into a 400-year era, the year in it and the day
// counted from March.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days at the 4-, 100- and 400-year steps before dividing by 365.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February of the next year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// 30 years of 365 days plus the 7 leap days from 1972 to 1996.
constexpr int64_t kDaysTo2000 = 10957;  // 1970-01-01 to 2000-01-01

}  // namespace

int64_t secondsSince2000(const TRecTime& t) {
    const int64_t days = daysFromCivil(t.Year, t.Month, t.Day) - kDaysTo2000;
    return days * 86400 + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

TRecTime addSeconds(const TRecTime& t, int64_t seconds) {
    const int64_t total = secondsSince2000(t) + seconds;
    // Floors the split for times before 2000. Example: a total of -1 gives days 0 and rest -1,
    // corrected below to day -1 and 86399, that is 1999-12-31 23:59:59.
    int64_t days = total / 86400;
    int64_t rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    int64_t year;
    unsigned month, day;
    civilFromDays(days + kDaysTo2000, year, month, day);
    // Starts from t so that the type byte carries over.
    TRecTime out = t;
    out.Year = static_cast<uint16_t>(year);
    out.Month = static_cast<uint8_t>(month);
    out.Day = static_cast<uint8_t>(day);
    out.Hour = static_cast<uint8_t>(rest / 3600);
    out.Minute = static_cast<uint8_t>(rest / 60 % 60);
    out.Second = static_cast<uint8_t>(rest % 60);
    return out;
}

}  // namespace mediawriter
