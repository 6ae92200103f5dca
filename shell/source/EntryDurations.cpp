/*
 * Turns a row's recorder times into playing durations in milliseconds. momentMs maps a valid time
 * to its Julian day times a day's milliseconds plus the time of day, and raises the conversion
 * error otherwise. The default and wide rules subtract two such moments. estimatedDuration works
 * from block and item counts at the picture rate, and checkedDuration picks between that estimate
 * and the times.
 */
#include "shell/source/EntryDurations.h"

#include <QDate>

#include <algorithm>
#include <cmath>

#include "shell/playback/FrameIntervals.h"
#include "storage/RecorderMoments.h"
#include "ui/ClassLibraryError.h"

namespace shell {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr uint32_t kUnorderedMs = 100'000;
constexpr uint32_t kReplacedTimesMs = 1;
constexpr int kEarliestYear = 1900;
constexpr int kLatestYear = 3000;
constexpr int kLastYear = 9999;

// Negative differences become 0, and differences beyond 32 bits saturate at UINT32_MAX.
uint32_t clampedMs(int64_t ms) { return uint32_t(std::clamp<int64_t>(ms, 0, UINT32_MAX)); }

}  // namespace

int64_t momentMs(const TRecTime& t) {
    if (t.Year < 1 || t.Year > kLastYear || !QDate::isValid(t.Year, t.Month, t.Day)) {
        throw ui::ClassLibraryError(kDateEncodeErrorText);
    }
    if (t.Hour > 23 || t.Minute > 59 || t.Second > 59) throw ui::ClassLibraryError(kTimeEncodeErrorText);
    const int64_t day = QDate(t.Year, t.Month, t.Day).toJulianDay();
    return day * kMsPerDay + (int64_t(t.Hour) * 3600 + int64_t(t.Minute) * 60 + t.Second) * 1000;
}

bool formsMoment(const TRecTime& t) {
    return t.Year >= 1 && t.Year <= kLastYear && QDate::isValid(t.Year, t.Month, t.Day) && t.Hour <= 23 &&
           t.Minute <= 59 && t.Second <= 59;
}

TimedDuration defaultEntryDuration(const TRecTime& start, const TRecTime& end) {
    const int64_t from = momentMs(start);
    const int64_t to = momentMs(end);
    // 10:00:00 to 10:00:05 gives 5000 ms that count; equal times fall through to 100 s, which does
    // not count.
    if (from < to) return {clampedMs(to - from), true};
    return {kUnorderedMs, false};
}

uint32_t wideEntryDuration(const TRecTime& start, const TRecTime& end) {
    // The year is tested before any conversion, so such a start gives 1 ms without raising.
    if (start.Year < kEarliestYear || start.Year > kLatestYear) return kReplacedTimesMs;
    const int64_t from = momentMs(start);
    const int64_t to = momentMs(end);
    return from > to ? kUnorderedMs : clampedMs(to - from);
}

uint32_t alarm5802Duration(const TRecTime2000& first, const TRecTime2000& last) {
    const std::optional<MomentSeconds> from = recorderMoment(first);
    const std::optional<MomentSeconds> to = recorderMoment(last);
    if (!from || !to || *to < *from) return 0;
    return clampedMs((to->value - from->value) * 1000);
}

std::optional<uint32_t> estimatedDuration(uint32_t entryStart, uint32_t entryEnd, uint32_t itemCount,
                                          int videoStandard, int pictureRateIndex) {
    const std::optional<int32_t> interval = framePictureInterval(videoStandard, pictureRateIndex);
    if (!interval) return std::nullopt;
    const float rate = 1000.0f / float(*interval);
    // Rounds the span up to whole 4096-unit blocks: start 0 and end 4097 give (4097 + 4095) >> 12
    // = 2.
    const uint32_t blocks = (entryEnd + 4095u - entryStart) >> 12;
    // With 2 blocks, 50 items and a 40 ms interval (rate 25), this gives 4 s, returned as 4000 ms.
    const double seconds = double(blocks) * double(itemCount) / double(rate);
    return uint32_t(std::clamp(std::trunc(seconds * 1000.0), 0.0, double(UINT32_MAX)));
}

uint32_t checkedDuration(const TimedDuration& timed, std::optional<uint32_t> estimate) {
    if (!estimate) return timed.ms;
    // Times of 10000 ms against an estimate of 4000: half is 5000, which is above 4000, so 4000
    // wins; times of 6000 ms would stay.
    if (!timed.timesCount || timed.ms / 2.0 > double(*estimate)) return *estimate;
    return timed.ms;
}

}  // namespace shell
