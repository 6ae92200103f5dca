// An ordering count of seconds for recorder times, in which every month has
// 31 days and every year twelve such months: it orders times, it is no calendar.
#include "storage/TNoxTool.h"
#include "storage/records/RecTime.h"

namespace {

constexpr int64_t kSecondsPerYear = 32140800;  // 12 x 31 days
constexpr int64_t kSecondsPerMonth = 2678400;  // 31 days
constexpr uint16_t kFirstYear = 2000;

}  // namespace

int TNoxTool::TimeToSeconds(const TRecTime& time, int64_t& seconds) {
    // Month 13 and day 32 pass, as do months and days of 0: the recorders' own test.
    if (time.Year < kFirstYear || time.Month > 13 || time.Day > 32 || time.Hour > 23 || time.Minute > 59 ||
        time.Second > 59)
        return -1;
    // 64-bit: from the year 2067 on the count passes 2^31.
    seconds = int64_t(time.Year - kFirstYear) * kSecondsPerYear + int64_t(time.Month) * kSecondsPerMonth +
              int64_t(time.Day) * 86400 + int64_t(time.Hour) * 3600 + int64_t(time.Minute) * 60 + time.Second;
    return 0;
}
