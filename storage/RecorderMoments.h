// Recorder dates and times as moments: the class library's date-time value,
// days since 30 December 1899 with the time of day as the fraction. Two
// moments built from the same whole second compare equal. A packed value that
// is no valid date or time gives no moment; the caller raises the class
// library's conversion error with kDateEncodeErrorText.
#pragma once

#include <cstdint>
#include <optional>

#include "storage/records/RecTime.h"

using TDateTime = double;

inline constexpr const char* kDateEncodeErrorText = "Invalid argument to date encode";
inline constexpr const char* kTimeEncodeErrorText = "Invalid argument to time encode";

// A moment as whole seconds from 30 December 1899, 00:00:00, in 64 bits.
// Recorder times count whole seconds, so moments in this form compare and
// take a tolerance in seconds without rounding; they convert to and from the
// date-time value exactly.
struct MomentSeconds {
    int64_t value = 0;

    static MomentSeconds of(TDateTime moment);
    TDateTime dateTime() const;
    friend auto operator<=>(const MomentSeconds&, const MomentSeconds&) = default;
};

// Years 1..9999, months 1..12, days of the month, hours below 24, minutes and seconds below 60.
std::optional<TDateTime> encodeMoment(int year, int month, int day, int hour, int minute, int second);

// TRecTime2000 and the 5802 stream header: date = year - 2000, month, day, a
// spare byte (from the low end); time = hour, minute, second, a spare byte.
std::optional<TDateTime> PackedToDateTime(uint32_t date, uint32_t time);
// TRecTime: date = year (u16), day, month; time = minute, hour, a spare byte, second.
std::optional<TDateTime> PackedToDateTime2(uint32_t date, uint32_t time);

// A recorder time as a moment in whole seconds, free of any time zone, so
// that times compare as the recorder counted them also across the days the
// clocks change; none for a time that is no date.
std::optional<MomentSeconds> recorderMoment(const TRecTime& time);
std::optional<MomentSeconds> recorderMoment(const TRecTime2000& time);
