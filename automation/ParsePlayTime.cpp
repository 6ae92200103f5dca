#include "automation/ParsePlayTime.h"

#include <algorithm>
#include <array>
#include <limits>

namespace automation {
namespace {

// A run of digits past every valid number stops growing here, so that a long
// run can never wrap around into the accepted range.
constexpr int64_t kSaturated = std::numeric_limits<int32_t>::max();

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

bool ParsePlayTime(const QString& text, PlayTimeRecord& record) {
    std::array<int32_t, 6> fields{};
    const qsizetype n = text.size();
    qsizetype j = 0;
    for (size_t i = 0; i < fields.size() && j < n; ++i) {
        while (j < n && !isDigit(text[j])) ++j;
        int64_t value = 0;
        for (; j < n && isDigit(text[j]); ++j) value = std::min(value * 10 + (text[j].unicode() - '0'), kSaturated);
        fields[i] = int32_t(value);
    }
    record = {.month = fields[0],
              .day = fields[1],
              .year = fields[2],
              .hour = fields[3],
              .minute = fields[4],
              .second = fields[5]};
    return record.year > 2000 && record.year < 3000 && inRange(record.month, 1, 12) && inRange(record.day, 1, 31) &&
           inRange(record.hour, 0, 24) && inRange(record.minute, 0, 59) && inRange(record.second, 0, 59);
}

}  // namespace automation
