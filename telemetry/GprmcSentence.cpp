/*
 * Turns a decoded GPS record into a "$GPRMC" sentence. snprintf formats the fields, knotsOf brings
 * the speed to knots, and courseField picks the course, falling back on the great-circle course
 * from the previous fix through fixOf and CourseBetweenFixes. The checksum covers only the text
 * between "$" and "*". BuildGprmcSentence changes the record it is given, because courseField
 * resets a course above 360 to 0.
 */
#include "telemetry/GprmcSentence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace telemetry {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180;
constexpr unsigned kFullCircle = 360;
// A speed of five digits in knots is no vehicle's; it would also push the
// sentence past its buffer.
constexpr double kSpeedLimitKnots = 10000.0;

struct Fix {
    double latitude;   // radians, north positive
    double longitude;  // radians, west positive
};

Fix fixOf(const TGpsRecord& r) {
    double latitude = ToDecimalDegrees(r.LatitudeDegrees, r.LatitudeMinutes, r.LatitudeFraction);
    double longitude = ToDecimalDegrees(r.LongitudeDegrees, r.LongitudeMinutes, r.LongitudeFraction);
    if (r.LatitudeSouth == 1) latitude = -latitude;
    // An east longitude (LongitudeWest 0) is negated, so west comes out positive, as
    // CourseBetweenFixes expects.
    if (r.LongitudeWest == 0) longitude = -longitude;
    return {latitude * kRadiansPerDegree, longitude * kRadiansPerDegree};
}

unsigned courseField(TGpsRecord& record, const TGpsRecord& previous) {
    if (record.Course > kFullCircle) record.Course = 0;
    float course = 0;
    // The course is chosen in this order. An unchanged fraction of both coordinates keeps the
    // previous course. Otherwise a nonzero recorded course is used. A previous fix with latitude
    // degrees 0 gives 0. Anything else is worked out from the two fixes.
    if (record.LatitudeFraction == previous.LatitudeFraction && record.LongitudeFraction == previous.LongitudeFraction)
        course = previous.Course;
    else if (record.Course != 0)
        course = record.Course;
    else if (previous.LatitudeDegrees == 0)
        course = 0;
    else
        course = CourseBetweenFixes(previous, record);
    // The negated test also turns a NaN course into 0, since every comparison with NaN is false.
    if (!(course >= 0 && course <= kFullCircle)) return 0;
    return static_cast<unsigned>(course);
}

double knotsOf(const TGpsRecord& record, SpeedUnit unit) {
    const double knots = unit == SpeedUnit::Knots ? record.Speed : record.Speed / kKmPerKnot;
    return std::isfinite(knots) && std::fabs(knots) < kSpeedLimitKnots ? knots : 0.0;
}

}  // namespace

double ToDecimalDegrees(unsigned degrees, unsigned minutes, unsigned fraction) {
    // For example, 52 degrees, 30 minutes and fraction 1500 give 52 + 0.5 + 0.0025 = 52.5025.
    return degrees + minutes / 60.0 + fraction / 600000.0;
}

// The initial course of the great circle, with west longitudes positive.
// Fixes a second apart lie metres apart, where single precision loses the
// direction altogether, so all of it runs in double precision.
float CourseBetweenFixes(const TGpsRecord& previous, const TGpsRecord& current) {
    const Fix a = fixOf(previous);
    const Fix b = fixOf(current);
    const double d = std::acos(std::sin(a.latitude) * std::sin(b.latitude) +
                               std::cos(a.latitude) * std::cos(b.latitude) * std::cos(a.longitude - b.longitude));
    double course;
    // A zero distance, or a start at the south pole, gives 2 pi, which is 360 (north). A start at
    // the north pole gives pi, which is 180 (south).
    if (d == 0 || a.latitude == -kRadiansPerDegree * 90)
        course = 2 * kPi;
    else if (a.latitude == kRadiansPerDegree * 90)
        course = kPi;
    else {
        double t = (std::sin(b.latitude) - std::sin(a.latitude) * std::cos(d)) / (std::sin(d) * std::cos(a.latitude));
        const double whole = std::fabs(std::trunc(t));
        if (whole > 1) t /= whole;
        // The sign of the sine of the longitude difference decides on which side of north the
        // course lies.
        course = std::sin(b.longitude - a.longitude) < 0 ? std::acos(t) : 2 * kPi - std::acos(t);
    }
    return static_cast<float>(course * (180 / kPi));
}

std::string nmeaChecksum(std::string_view body) {
    uint8_t sum = 0;
    // For example, the body "AB" gives 0x41 ^ 0x42 = 0x03, which is written as "03". A byte never
    // needs more than the two digits that fit in digits.
    for (const char c : body) sum ^= static_cast<uint8_t>(c);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum);
    return digits;
}

bool sentenceDue(const TGpsRecord& record, const TGpsRecord& previous) {
    return record.LatitudeFraction != previous.LatitudeFraction ||
           record.LongitudeFraction != previous.LongitudeFraction || record.Second != previous.Second;
}

std::string BuildGprmcSentence(TGpsRecord& record, SpeedUnit unit, const TGpsRecord& previous) {
    // Every field is bounded by its type, the speed by kSpeedLimitKnots: the
    // longest sentence has 94 characters.
    char body[128];
    const int length = std::snprintf(
        body, sizeof body, "GPRMC,%02d%02d%02d.000,A,%d%02d.%.04d,%s,%d%02d.%.04d,%s,%3.2f,%u,%02d%02d%02d,,,A",
        record.Hour, record.Minute, record.Second, record.LatitudeDegrees, record.LatitudeMinutes,
        record.LatitudeFraction, record.LatitudeSouth ? "S" : "N", record.LongitudeDegrees, record.LongitudeMinutes,
        record.LongitudeFraction, record.LongitudeWest ? "W" : "E", knotsOf(record, unit),
        courseField(record, previous), record.Day, record.Month, record.Year);
    // snprintf returns the length it wanted, or a negative value on error. The clamp keeps the
    // view within the written bytes, and an error leaves it empty.
    const std::string_view fields(body, std::clamp<size_t>(static_cast<size_t>(std::max(length, 0)), 0, sizeof body - 1));
    std::string sentence;
    // The extra 6 covers "$", "*", the two checksum digits, CR and LF.
    sentence.reserve(fields.size() + 6);
    sentence += '$';
    sentence += fields;
    sentence += '*';
    sentence += nmeaChecksum(fields);
    sentence += "\r\n";
    return sentence;
}

}  // namespace telemetry
