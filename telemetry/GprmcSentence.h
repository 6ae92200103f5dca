// The "$GPRMC" sentence built from a decoded fix for navigation software,
// with the course over ground worked out from two fixes when the record
// carries none.
#pragma once

#include <string>
#include <string_view>

#include "telemetry/GpsRecord.h"

namespace telemetry {

// Degrees of a coordinate whose fraction is in ten-thousandths of a minute.
double ToDecimalDegrees(unsigned degrees, unsigned minutes, unsigned fraction);

// The initial great-circle course from the previous fix to the current one,
// in degrees; a course that cannot be worked out is NaN or lies outside 0 to
// 360, and the sentence then gives 0.
float CourseBetweenFixes(const TGpsRecord& previous, const TGpsRecord& current);

// The checksum of a sentence: the exclusive or of the characters between
// "$" and "*", as two upper-case hexadecimal digits.
std::string nmeaChecksum(std::string_view body);

// A new sentence is due when the fix moved or its second changed.
bool sentenceDue(const TGpsRecord& record, const TGpsRecord& previous);

// The sentence with its checksum and CR LF, never longer than 99 characters.
// The speed field is in knots whatever unit the record holds. A course above
// 360 in the record is reset to 0 there.
std::string BuildGprmcSentence(TGpsRecord& record, SpeedUnit unit, const TGpsRecord& previous);

}  // namespace telemetry
