#include "telemetry/GprmcSentence.h"

#include <cmath>
#include <cstdio>

namespace telemetry {
namespace {

// The float just below pi, as the recorders' course arithmetic has it.
constexpr float kPi = 3.1415925f;
constexpr long double kRadiansPerDegree = kPi * (1.0L / 180.0L);
constexpr unsigned kFullCircle = 360;
// A speed of five digits in knots is no vehicle's; it would also push the
// sentence past its buffer.
constexpr double kSpeedLimitKnots = 10000.0;

struct Fix {
    float latitude;   // radians, north positive
    float longitude;  // radians, west positive
};

Fix fixOf(const TGpsRecord& r) {
    float latitude = ToDecimalDegrees(r.LatitudeDegrees, r.LatitudeMinutes, r.LatitudeFraction);
    float longitude = ToDecimalDegrees(r.LongitudeDegrees, r.LongitudeMinutes, r.LongitudeFraction);
    if (r.LatitudeSouth == 1) latitude = -latitude;
    if (r.LongitudeWest == 0) longitude = -longitude;
    return {static_cast<float>(latitude * kRadiansPerDegree), static_cast<float>(longitude * kRadiansPerDegree)};
}

unsigned courseField(TGpsRecord& record, const TGpsRecord& previous) {
    if (record.Course > kFullCircle) record.Course = 0;
    float course = 0;
    if (record.LatitudeFraction == previous.LatitudeFraction && record.LongitudeFraction == previous.LongitudeFraction)
        course = previous.Course;
    else if (record.Course != 0) course = record.Course;
    else if (previous.LatitudeDegrees == 0) course = 0;
    else course = CourseBetweenFixes(previous, record);
    if (!(course >= 0 && course <= kFullCircle)) return 0;
    return static_cast<unsigned>(course);
}

double knotsOf(const TGpsRecord& record, SpeedUnit unit) {
    const double knots = unit == SpeedUnit::Knots ? record.Speed : record.Speed / kKmPerKnot;
    return std::isfinite(knots) && std::fabs(knots) < kSpeedLimitKnots ? knots : 0.0;
}

}  // namespace

float ToDecimalDegrees(unsigned degrees, unsigned minutes, unsigned fraction) {
    return static_cast<float>(degrees + minutes / 60.0 + fraction / 600000.0);
}

float CourseBetweenFixes(const TGpsRecord& previous, const TGpsRecord& current) {
    const Fix a = fixOf(previous);
    const Fix b = fixOf(current);
    const float d = std::acos(std::sin(a.latitude) * std::sin(b.latitude) +
                              std::cos(a.latitude) * std::cos(b.latitude) * std::cos(a.longitude - b.longitude));
    float course;
    if (d == 0) course = 2 * kPi;
    else if (a.latitude == static_cast<float>(-kRadiansPerDegree * 90)) course = 2 * kPi;
    else if (a.latitude == static_cast<float>(kRadiansPerDegree * 90)) course = kPi;
    else {
        float t = (std::sin(b.latitude) - std::sin(a.latitude) * std::cos(d)) / (std::sin(d) * std::cos(a.latitude));
        const float whole = std::fabs(std::trunc(t));
        if (whole > 1) t /= whole;
        course = std::sin(b.longitude - a.longitude) < 0 ? std::acos(t) : 2 * kPi - std::acos(t);
    }
    return course * (180 / kPi);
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
    uint8_t checksum = 0;
    for (int i = 0; i < length; ++i) checksum ^= static_cast<uint8_t>(body[i]);
    char sentence[160];
    std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, checksum);
    return sentence;
}

}  // namespace telemetry
