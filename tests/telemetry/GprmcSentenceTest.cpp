// The RMC sentence built from a fix: its exact text, checksum and bounds,
// when one is due, and the course it gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "telemetry/GprmcSentence.h"

namespace {

using telemetry::BuildGprmcSentence;
using telemetry::SpeedUnit;

// 31/12/05 08:30:00, 25 03.0412 N, 121 30.5000 E, 36.5 knots.
TGpsRecord fix() {
    // Starts from a value-initialised record, so every field not set here is zero. ExactText
    // depends on that: Second 0 gives "083000.000" and Course 0 with no previous fix gives course
    // "0".
    TGpsRecord r{};
    r.GpsValid = 1;
    r.Hour = 8;
    r.Minute = 30;
    r.Day = 31;
    r.Month = 12;
    r.Year = 5;
    r.Speed = 36.5f;
    r.LatitudeDegrees = 25;
    r.LatitudeMinutes = 3;
    r.LatitudeFraction = 412;
    r.LongitudeDegrees = 121;
    r.LongitudeMinutes = 30;
    r.LongitudeFraction = 5000;
    return r;
}

// The default previous record is all zero, so its LatitudeDegrees is 0, which the course cases
// below treat as "no previous fix".
std::string built(TGpsRecord record, SpeedUnit unit = SpeedUnit::Knots, TGpsRecord previous = {}) {
    return BuildGprmcSentence(record, unit, previous);
}

// The sentence's fields between "$" and "*", split at commas.
std::vector<std::string> fieldsOf(const std::string& sentence) {
    std::vector<std::string> fields;
    // The body runs from the byte after "$" up to, but not including, "*". With no "*", find
    // returns npos, npos - 1 stays huge, and substr simply takes the rest of the string.
    const std::string body = sentence.substr(1, sentence.find('*') - 1);
    size_t start = 0;
    // Each field ending in a comma is pushed here, and the text after the last comma is pushed
    // below. Empty fields therefore survive: in ExactText index 4 is "N", 6 "E", 7 the speed, 8
    // the course and 9 the date.
    for (size_t comma; (comma = body.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(body.substr(start, comma - start));
    fields.push_back(body.substr(start));
    return fields;
}

// Recomputes the XOR of every byte between "$" and "*". The text after "*" must be exactly those
// two hex digits followed by CR LF and nothing else.
bool checksumHolds(const std::string& sentence) {
    const size_t star = sentence.find('*');
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
    char digits[3];
    // The XOR of bytes is below 256, so "%02X" always gives two uppercase digits, with a leading
    // zero below 0x10. Three bytes hold both digits and the terminator.
    std::snprintf(digits, sizeof digits, "%02X", sum);
    return sentence.substr(star + 1) == std::string(digits) + "\r\n";
}

TEST(GprmcSentence, ExactText) {
    // Speed is printed with two decimals. Latitude is printed as ddmm.ffff and longitude as
    // dddmm.ffff, each followed by its hemisphere letter. The date is printed as ddmmyy, followed
    // by two empty fields and mode "A".
    EXPECT_EQ(built(fix()), "$GPRMC,083000.000,A,2503.0412,N,12130.5000,E,36.50,0,311205,,,A*78\r\n");
}

TEST(GprmcSentence, SouthWestAndSpeedsInKmPerHourGoOutInKnots) {
    TGpsRecord r = fix();
    r.LatitudeSouth = 1;
    r.LongitudeWest = 1;
    // The same 36.5 knots given in km/h; the builder is expected to turn it back into knots, so
    // field 7 still reads "36.50".
    r.Speed = static_cast<float>(36.5 * 1.852);
    const std::string sentence = built(r, SpeedUnit::KmPerHour);
    const auto fields = fieldsOf(sentence);
    EXPECT_EQ(fields[4], "S");
    EXPECT_EQ(fields[6], "W");
    EXPECT_EQ(fields[7], "36.50");
    EXPECT_TRUE(checksumHolds(sentence)) << sentence;
}

// A built RMC sentence always holds nine letters, so its checksum never
// falls below 0x40; recorded sentences may.
TEST(GprmcSentence, ChecksumsBelowSixteenKeepTheirLeadingZero) {
    // Worked value: 'A' (0x41) XOR 'D' (0x44) is 0x05, which must print as "05", not "5".
    EXPECT_EQ(telemetry::nmeaChecksum("AD"), "05");
    EXPECT_EQ(telemetry::nmeaChecksum(""), "00");
    // Each second changes the time digits and so the checksum; every one of the 60 sentences must
    // still verify.
    for (uint8_t second = 0; second < 60; ++second) {
        TGpsRecord r = fix();
        r.Second = second;
        const std::string sentence = built(r);
        EXPECT_TRUE(checksumHolds(sentence)) << sentence;
    }
}

TEST(GprmcSentence, ExtremeRecordsStayWithinTheBuffer) {
    // Each of these speeds is expected to print as "0.00": a large or negative value, NaN,
    // infinity and the float maximum.
    const float speeds[] = {12345.0f, -12345.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    for (const float speed : speeds) {
        TGpsRecord r{};
        // Time, date and position values far beyond any valid range, still expected to give a
        // sentence under 100 bytes.
        r.Hour = r.Minute = r.Second = r.Day = r.Month = 255;
        r.Year = r.LatitudeDegrees = r.LatitudeMinutes = r.LatitudeFraction = 65535;
        r.LongitudeDegrees = r.LongitudeMinutes = r.LongitudeFraction = 65535;
        r.Course = 360;
        r.Speed = speed;
        const std::string sentence = built(r);
        EXPECT_LT(sentence.size(), 100u) << sentence;
        EXPECT_EQ(fieldsOf(sentence)[7], "0.00") << speed;
    }
    // 9999.5 knots still prints in full, so four integer digits fit while 12345 does not.
    TGpsRecord fourDigits = fix();
    fourDigits.Speed = 9999.5f;
    EXPECT_EQ(fieldsOf(built(fourDigits))[7], "9999.50");
}

// One row per change: change is applied to a fresh fix(), and sentenceDue compares the result
// against an untouched fix().
struct DueCase {
    const char* name;
    void (*change)(TGpsRecord&);
    bool due;
};

TEST(GprmcSentence, DueWhenTheFixMovesOrItsSecondChanges) {
    const DueCase cases[] = {
        {.name = "nothing changed", .change = [](TGpsRecord&) {}, .due = false},
        {.name = "degrees and speed only",
         .change = [](TGpsRecord& r) { r.LatitudeDegrees++, r.Speed = 3; },
         .due = false},
        {.name = "latitude fraction", .change = [](TGpsRecord& r) { r.LatitudeFraction++; }, .due = true},
        {.name = "longitude fraction", .change = [](TGpsRecord& r) { r.LongitudeFraction++; }, .due = true},
        {.name = "second", .change = [](TGpsRecord& r) { r.Second++; }, .due = true},
    };
    for (const DueCase& c : cases) {
        TGpsRecord record = fix();
        c.change(record);
        // Expected rule: a sentence is due only when a latitude or longitude fraction or the
        // second differs. Degrees and speed alone do not make one due.
        EXPECT_EQ(telemetry::sentenceDue(record, fix()), c.due) << c.name;
    }
}

// Fields left out of a case are zero. An own course of 0 lets the builder choose the previous
// course or work one out from the move.
struct CourseCase {
    const char* name;
    uint16_t ownCourse;  // the record's
    uint16_t previousCourse;
    int32_t latitudeMove;  // ten-thousandths of a minute from the previous fix
    int32_t longitudeMove;
    uint16_t previousDegrees;  // 0: no previous fix
    double field;              // the course field, give or take a degree
};

TEST(GprmcSentence, CourseFromTheRecordThePreviousRecordOrTheTwoFixes) {
    const CourseCase cases[] = {
        {.name = "same fractions: the previous record's course",
         .previousCourse = 77,
         .previousDegrees = 25,
         .field = 77},
        {.name = "the record's own course", .ownCourse = 123, .latitudeMove = 40, .previousDegrees = 25, .field = 123},
        {.name = "a course above 360 is worked out instead",
         .ownCourse = 400,
         .latitudeMove = -40,
         .previousDegrees = 25,
         .field = 180},
        {.name = "the first fix", .latitudeMove = 40, .field = 0},
        {.name = "eastward", .longitudeMove = 60, .previousDegrees = 25, .field = 90},
    };
    for (const CourseCase& c : cases) {
        // A previousDegrees of 0 stands for no previous fix; the case "the first fix" expects
        // course 0 then.
        TGpsRecord previous = fix();
        previous.Course = c.previousCourse;
        previous.LatitudeDegrees = c.previousDegrees;
        TGpsRecord record = fix();
        // Both records share degrees 25, so only the fractions (and the previous course) tell them
        // apart.
        record.LatitudeDegrees = 25;
        record.Course = c.ownCourse;
        // A negative move wraps through the uint16_t cast only if it exceeds the fraction; 412 -
        // 40 = 372 stays in range.
        record.LatitudeFraction = static_cast<uint16_t>(record.LatitudeFraction + c.latitudeMove);
        record.LongitudeFraction = static_cast<uint16_t>(record.LongitudeFraction + c.longitudeMove);
        const std::string field = fieldsOf(BuildGprmcSentence(record, SpeedUnit::Knots, previous))[8];
        EXPECT_NEAR(std::stod(field), c.field, 1.0) << c.name;
        // Even in the case built with an own course of 400, the record is expected to hold a
        // Course no greater than 360 after building.
        EXPECT_LE(record.Course, 360) << c.name;
    }
}

// Each move sets only latitude minutes, latitude fraction and longitude fraction; everything else
// comes from fix().
TEST(CourseBetweenFixes, PointsFromThePreviousFixToTheCurrentOne) {
    struct Move {
        const char* name;
        uint16_t fromMinutes, fromFraction, toMinutes, toFraction;
        uint16_t fromLongitudeFraction, toLongitudeFraction;
        float course;
    };
    // North-east trace: at about 25 degrees latitude a minute of longitude is shorter by cos 25 ≈
    // 0.906, so 662 × 0.906 ≈ 600, equal to the northward move, giving about 45 degrees.
    const Move moves[] = {
        {.name = "east",
         .fromMinutes = 3,
         .toMinutes = 3,
         .fromLongitudeFraction = 5000,
         .toLongitudeFraction = 5600,
         .course = 90},
        {.name = "west",
         .fromMinutes = 3,
         .toMinutes = 3,
         .fromLongitudeFraction = 5600,
         .toLongitudeFraction = 5000,
         .course = 270},
        {.name = "south",
         .fromMinutes = 3,
         .fromFraction = 900,
         .toMinutes = 3,
         .toFraction = 300,
         .fromLongitudeFraction = 5000,
         .toLongitudeFraction = 5000,
         .course = 180},
        {.name = "north-east",
         .fromMinutes = 3,
         .fromFraction = 0,
         .toMinutes = 3,
         .toFraction = 600,
         .fromLongitudeFraction = 5000,
         .toLongitudeFraction = 5662,
         .course = 45},
    };
    for (const Move& m : moves) {
        TGpsRecord from = fix(), to = fix();
        from.LatitudeMinutes = m.fromMinutes;
        from.LatitudeFraction = m.fromFraction;
        to.LatitudeMinutes = m.toMinutes;
        to.LatitudeFraction = m.toFraction;
        from.LongitudeFraction = m.fromLongitudeFraction;
        to.LongitudeFraction = m.toLongitudeFraction;
        // A 1.5 degree tolerance allows for the flat-earth approximation over these short moves.
        EXPECT_NEAR(telemetry::CourseBetweenFixes(from, to), m.course, 1.5) << m.name;
    }
}

// 25 03.9990 to 25 04.0010 at one longitude: a few metres north across a
// minute, never south.
TEST(CourseBetweenFixes, NorthAcrossAMinuteBoundary) {
    // The latitude grows by 20 ten-thousandths of a minute, but comparing the fractions alone
    // (9990 to 10) would read as a move south.
    TGpsRecord from = fix(), to = fix();
    from.LatitudeMinutes = 3;
    from.LatitudeFraction = 9990;
    to.LatitudeMinutes = 4;
    to.LatitudeFraction = 10;
    EXPECT_LT(telemetry::ToDecimalDegrees(25, 3, 9990), telemetry::ToDecimalDegrees(25, 4, 10));
    const float course = telemetry::CourseBetweenFixes(from, to);
    // NaN is accepted as well as a course within a degree of north.
    EXPECT_TRUE(std::isnan(course) || course < 1.0f || course > 359.0f) << course;
    // Field 8 is the course; values near 0 and near 360 both count as north.
    const int field = std::stoi(fieldsOf(BuildGprmcSentence(to, SpeedUnit::Knots, from))[8]);
    EXPECT_TRUE(field <= 1 || field >= 359) << field;
}

}  // namespace
