// The export dialog's search of a recording's positions by date and time: the typed text read as a
// date and time, and the binary search over a recording's scroll positions
// for the picture that carries it. Times are compared as the recorder
// counted them, in whole seconds free of any time zone, as the main form's
// search compares them.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "storage/RecorderMoments.h"

namespace shell {

// The dialog's time format, "%.2d/%.2d/%.4d  %.2d:%.2d:%.2d", month first
// with NTSC (video standard 1) and day first otherwise. None when the text is
// not 20 characters or names no date or time; a field that is not a number
// throws the class library's conversion error.
std::optional<MomentSeconds> parseSearchTime(const QString& text, int videoStandard);

struct TimeSearchResult {
    int position = 0;                     // the position probed last
    std::optional<MomentSeconds> time{};  // its time; none when that probe had no usable one
};

// Halves positions 0 to upper while the probe's time differs from the
// target, and stops at an equal time. A probe without a usable time is
// stepped over (the lower bound moves past it); the search ends after at most
// a fixed number of probes whatever the probes give.
TimeSearchResult searchPositionByTime(int upper, MomentSeconds target,
                                      const std::function<std::optional<MomentSeconds>(int position)>& probe);

}  // namespace shell
