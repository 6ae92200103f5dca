/*
 * Reads the export dialog's typed date and time as recorder seconds, and binary-searches a
 * recording's positions for that time. parseSearchTime cuts fixed columns out of the text and
 * orders day and month by the video standard. searchPositionByTime calls the caller's probe at
 * each midpoint and returns the last position probed, with its time.
 */
#include "shell/export/PositionTimeSearch.h"

#include "ui/ClassLibraryError.h"

namespace shell {
namespace {

constexpr int kTextLength = 20;
// More than a binary search over 2^31 positions ever needs.
constexpr int kMaxProbes = 64;

// The class library's string-to-integer conversion: leading blanks are
// passed over, anything else that is not a decimal number raises its error.
int toInteger(const QString& field) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok, 10);
    // trimmed() also drops trailing blanks, so this check rejects them separately: " 7" reads as
    // 7, but "7 " throws.
    if (!ok || field.endsWith(QLatin1Char(' '))) {
        throw ui::ClassLibraryError("'" + field.toStdString() + "' is not a valid integer value");
    }
    return value;
}

}  // namespace

std::optional<MomentSeconds> parseSearchTime(const QString& text, int videoStandard) {
    if (text.size() != kTextLength) return std::nullopt;
    // The fields start at 0, 3, 6, 12, 15 and 18, which steps over the slashes, the two blanks and
    // the colons.
    const int first = toInteger(text.mid(0, 2));
    const int second = toInteger(text.mid(3, 2));
    const int year = toInteger(text.mid(6, 4));
    const int hour = toInteger(text.mid(12, 2));
    const int minute = toInteger(text.mid(15, 2));
    const int secondOfMinute = toInteger(text.mid(18, 2));
    const int month = videoStandard == 1 ? first : second;
    const int day = videoStandard == 1 ? second : first;
    const std::optional<TDateTime> moment = encodeMoment(year, month, day, hour, minute, secondOfMinute);
    if (!moment) return std::nullopt;
    return MomentSeconds::of(*moment);
}

TimeSearchResult searchPositionByTime(int upper, MomentSeconds target,
                                      const std::function<std::optional<MomentSeconds>(int)>& probe) {
    int lo = 0;
    int hi = upper;
    TimeSearchResult result;
    for (int probes = 0; probes < kMaxProbes; ++probes) {
        // Taking lo plus half the gap keeps the sum of lo and hi from overflowing.
        const int mid = lo + (hi - lo) / 2;
        result = {mid, probe(mid)};
        if (!result.time) {
            lo = mid + 1;
        } else if (*result.time > target) {
            hi = mid - 1;
        } else if (*result.time < target) {
            lo = mid + 1;
        } else {
            break;
        }
        // When the bounds meet, the result is the last probe, not a probe of lo. With upper 1,
        // position 0 is probed once and the search ends, even if position 1 holds the time.
        if (lo >= hi) break;
    }
    return result;
}

}  // namespace shell
