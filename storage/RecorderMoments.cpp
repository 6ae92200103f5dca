// Packing of recorder times into moments.
#include "storage/RecorderMoments.h"

#include <cmath>

namespace {

// 1899-12-30, day 0 of the date-time value, counted as daysFromCivil counts.
constexpr int64_t kDaysFrom0000To1899_12_30 = 693899;
constexpr int64_t kSecondsPerDay = 86400;

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already lie in 1..12, which encodeMoment checks before calling.
int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// Days of the proleptic Gregorian calendar counted from 0000-03-01.
int64_t daysFromCivil(int year, int month, int day) {
    // Counting years from March puts the leap day last, so dayOfYear needs no leap test, and each
    // 400-year era holds 146097 days. Check: 1899-12-30 gives era 4, yearOfEra 299, dayOfYear 304,
    // dayOfEra 109511 and a total of 693899, the constant above.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return int64_t(era) * 146097 + dayOfEra;
}

}  // namespace

std::optional<TDateTime> encodeMoment(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    // Day 0 is 1899-12-30, so earlier days come out negative.
    const int64_t days = daysFromCivil(year, month, day) - kDaysFrom0000To1899_12_30;
    const int secondsOfDay = hour * 3600 + minute * 60 + second;
    // Going through MomentSeconds gives the same double that a later dateTime() of the same second
    // gives.
    return MomentSeconds{days * kSecondsPerDay + secondsOfDay}.dateTime();
}

MomentSeconds MomentSeconds::of(TDateTime moment) {
    // Rounds to the nearest second, so a value slightly off a whole second after double arithmetic
    // still maps to it: 1.5 gives 129600.
    return {static_cast<int64_t>(std::llround(moment * double(kSecondsPerDay)))};
}

// Whole days plus the second of the day as a fraction, as every moment of a
// recorder time is built, so that a round trip gives the same value.
TDateTime MomentSeconds::dateTime() const {
    // Floor division keeps the second of the day in 0..86399: a value of -1 gives days -1 and
    // secondOfDay 86399.
    const int64_t days = value >= 0 ? value / kSecondsPerDay : -((-value + kSecondsPerDay - 1) / kSecondsPerDay);
    const int64_t secondOfDay = value - days * kSecondsPerDay;
    return static_cast<double>(days) + static_cast<double>(secondOfDay) / double(kSecondsPerDay);
}

std::optional<TDateTime> PackedToDateTime(uint32_t date, uint32_t time) {
    // The year byte is added to 2000, giving 2000..2255; a month or day byte of 0 or one that is
    // too large makes encodeMoment give none.
    const int year = 2000 + int(date & 0xFF);
    const int month = int((date >> 8) & 0xFF);
    const int day = int((date >> 16) & 0xFF);
    const int hour = int(time & 0xFF);
    const int minute = int((time >> 8) & 0xFF);
    const int second = int((time >> 16) & 0xFF);
    return encodeMoment(year, month, day, hour, minute, second);
}

std::optional<TDateTime> PackedToDateTime2(uint32_t date, uint32_t time) {
    // The year is taken whole, so 0 or anything above 9999 gives none; bits 16..23 of time are
    // never read.
    const int year = int(date & 0xFFFF);
    const int day = int((date >> 16) & 0xFF);
    const int month = int((date >> 24) & 0xFF);
    const int minute = int(time & 0xFF);
    const int hour = int((time >> 8) & 0xFF);
    const int second = int((time >> 24) & 0xFF);
    return encodeMoment(year, month, day, hour, minute, second);
}

namespace {

std::optional<MomentSeconds> secondsOf(std::optional<TDateTime> moment) {
    if (!moment) return std::nullopt;
    return MomentSeconds::of(*moment);
}

}  // namespace

std::optional<MomentSeconds> recorderMoment(const TRecTime& time) {
    return secondsOf(PackedToDateTime2(time.dateHalf(), time.timeHalf()));
}

std::optional<MomentSeconds> recorderMoment(const TRecTime2000& time) {
    return secondsOf(PackedToDateTime(time.firstHalf(), time.secondHalf()));
}
