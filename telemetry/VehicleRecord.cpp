/*
 * Turns a decoded GPS record into a CVehicleRecordDataObj. Identifiers are cut at their first zero
 * byte, the speed becomes whole tenths of km/h and the position becomes text. Lamp and door flags
 * are read from single bits of two signal bytes. The date and time are left unset. velocityText
 * and rpmText make the window's texts from the stored numbers.
 */
#include "telemetry/VehicleRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string positionText(int degrees, int minutes, int fractionHigh, int fractionLow, char hemisphere) {
    char text[64];
    // The degrees are padded to width 3 and the other parts to two digits. For example, 25, 3, 4,
    // 12 and 'N' give " 25.03.0412 N".
    std::snprintf(text, sizeof text, "%3d.%02d.%02d%02d %c", degrees, minutes, fractionHigh, fractionLow, hemisphere);
    return text;
}

// An identifier takes its twelve bytes at most: one that fills them has no
// zero byte, and its text ends with them.
std::string identifierOf(const char (&bytes)[telemetry::kIdentifierBytes]) {
    // When no zero byte is present, find returns the end, so the text takes all twelve bytes.
    return std::string(bytes, std::find(bytes, bytes + telemetry::kIdentifierBytes, '\0'));
}

// Tenths of km/h cut toward zero. A value the window's number cannot hold
// (a damaged float) shows as 0.
int32_t tenthsKmPerHour(const TGpsRecord& record, telemetry::SpeedUnit unit) {
    // Knots are converted by kKmPerKnot; any other unit is taken as km/h already.
    const double kmPerHour = unit == telemetry::SpeedUnit::Knots ? record.Speed * telemetry::kKmPerKnot : record.Speed;
    // Truncation drops the partial tenth: 45.27 km/h gives 452.7, which becomes 452.
    const double tenths = std::trunc(kmPerHour * 10);
    // Written as a negated comparison, the test also fails for NaN, so NaN, infinity and anything
    // beyond int32 all give 0.
    if (!(std::fabs(tenths) <= std::numeric_limits<int32_t>::max())) return 0;
    return static_cast<int32_t>(tenths);
}

// Index 0 is the lowest bit of the byte.
bool bit(uint8_t byte, int index) { return (byte >> index) & 1; }

}  // namespace

void CVehicleRecordDataObj::SetLatitude(int degrees, int minutes, int fractionHigh, int fractionLow, bool south) {
    LatitudeText = positionText(degrees, minutes, fractionHigh, fractionLow, south ? 'S' : 'N');
}

void CVehicleRecordDataObj::SetLongitude(int degrees, int minutes, int fractionHigh, int fractionLow, bool west) {
    LongitudeText = positionText(degrees, minutes, fractionHigh, fractionLow, west ? 'W' : 'E');
}

namespace telemetry {

CVehicleRecordDataObj vehicleRecordOf(const TGpsRecord& record, SpeedUnit unit) {
    CVehicleRecordDataObj vehicle;
    vehicle.SetVehicleId(identifierOf(record.VehicleId));
    vehicle.SetDriverId(identifierOf(record.DriverId));
    vehicle.SetSpeed(tenthsKmPerHour(record, unit));
    vehicle.SetRpm(record.Rpm);
    // The fraction is split into its hundreds and its last two digits: 412 gives 4 and 12.
    vehicle.SetLatitude(record.LatitudeDegrees, record.LatitudeMinutes, record.LatitudeFraction / 100,
                        record.LatitudeFraction % 100, record.LatitudeSouth != 0);
    vehicle.SetLongitude(record.LongitudeDegrees, record.LongitudeMinutes, record.LongitudeFraction / 100,
                         record.LongitudeFraction % 100, record.LongitudeWest != 0);
    // Signals50 bits 4 to 7 carry brake, full beam, dipped beam and right indicator. Signals51
    // bits 0 to 3 carry left indicator, door 2, door 1 and engine running.
    vehicle.SetEngineRunning(bit(record.Signals51, 3));
    vehicle.SetBrake(bit(record.Signals50, 4));
    vehicle.SetRightIndicator(bit(record.Signals50, 7));
    vehicle.SetLeftIndicator(bit(record.Signals51, 0));
    vehicle.SetFullBeam(bit(record.Signals50, 5));
    vehicle.SetDippedBeam(bit(record.Signals50, 6));
    vehicle.SetDoors((bit(record.Signals51, 2) ? CVehicleRecordDataObj::kDoor1Open : 0) |
                     (bit(record.Signals51, 1) ? CVehicleRecordDataObj::kDoor2Open : 0));
    return vehicle;
}

std::string velocityText(int32_t tenthsKmPerHour, bool speedInMph) {
    char text[32];
    // MPH multiplies tenths of km/h by 0.0625, which equals 0.1 / 1.6. For example, 800 tenths
    // gives " 50.0".
    std::snprintf(text, sizeof text, "%5.1f", tenthsKmPerHour * (speedInMph ? 0.0625 : 0.1));
    return text;
}

std::string rpmText(int32_t rpm) { return std::to_string(rpm); }

}  // namespace telemetry
