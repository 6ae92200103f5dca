// The export dialog's search by date and time: the typed text read as a
// date and time, and the binary search over a recording's scroll positions
// for the picture that carries it.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "storage/records/RecTime.h"

namespace shell {

// The dialog's time format, "%.2d/%.2d/%.4d  %.2d:%.2d:%.2d", month first
// with NTSC (video standard 1) and day first otherwise. None when the text is
// not 20 characters or names no date or time; a field that is not a number
// throws the class library's conversion error.
std::optional<QDateTime> parseSearchTime(const QString& text, int videoStandard);

// The recorder time as a date and time; none for a field out of range.
std::optional<QDateTime> recorderDateTime(const TRecTime& time);

struct TimeSearchResult {
    int position = 0;                 // the position probed last
    std::optional<QDateTime> time{};    // its time; none when that probe had no usable one
};

// Halves positions 0 to upper while the probe's time differs from the
// target, and stops at an equal time. A probe without a usable time is
// stepped over (the lower bound moves past it); the search ends after at most
// a fixed number of probes whatever the probes give.
TimeSearchResult searchPositionByTime(int upper, const QDateTime& target,
                                      const std::function<std::optional<QDateTime>(int position)>& probe);

}  // namespace shell
