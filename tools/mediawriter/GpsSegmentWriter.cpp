/*
 * Builds the GPS data a picture can carry: a fixed-size segment with a short header around a
 * payload. The payload can be filled from a fix in three ways: a packed binary form, a TGpsRecord
 * laid out as bytes, or a text sentence such as rmcSentence produces. The payload builders are
 * independent of each other, and jhSegment wraps whichever payload is chosen together with a type
 * byte.
 */
#include "tools/mediawriter/GpsSegmentWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "telemetry/GpsRecord.h"

namespace mediawriter {
namespace {

// The length byte counts the segment without its first two bytes.
constexpr uint8_t kSegmentLength = kGpsSegmentBytes - 2;
constexpr size_t kPayloadAt = 16;
constexpr size_t kBinaryStart = 3;

// Keeps only the last two decimal digits: both 35 and 135 give 0x35.
uint8_t bcd(unsigned value) { return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

uint16_t speedCode(double kmPerHour) {
    // Scales 0 to 200 km/h onto 0 to 65535 and subtracts one. 100 km/h gives round(32767.5) - 1 =
    // 32767, and 0 km/h gives -1, which is clamped to 0.
    const double code = std::round(kmPerHour * 65535.0 / 200.0) - 1;
    return static_cast<uint16_t>(std::clamp(code, 0.0, 65535.0));
}

}  // namespace

std::vector<uint8_t> jhSegment(const GpsPayload& payload, uint8_t type) {
    std::vector<uint8_t> segment(kGpsSegmentBytes, 0);
    segment[0] = 0xFF;
    segment[1] = 0xE1;
    segment[2] = 0;
    segment[3] = kSegmentLength;
    segment[4] = 'J';
    segment[5] = 'H';
    segment[8] = type;
    std::copy(payload.begin(), payload.end(), segment.begin() + kPayloadAt);
    return segment;
}

GpsPayload binaryPayload(const GpsFix& fix) {
    std::vector<uint8_t> packed(31, 0);
    packed[0] = static_cast<uint8_t>(fix.time.Year % 100);
    packed[1] = fix.time.Month & 0x0F;
    // Day fills the low five bits and the hour's low three bits fill the top three. Byte 3 holds
    // the hour's top two bits below the minute. So hour 13 (binary 01101) puts 101 in byte 2 and
    // 01 in byte 3.
    packed[2] = static_cast<uint8_t>((fix.time.Day & 0x1F) | ((fix.time.Hour & 7) << 5));
    packed[3] = static_cast<uint8_t>(((fix.time.Hour >> 3) & 3) | (fix.time.Minute << 2));
    packed[4] = fix.time.Second & 0x3F;
    // Stores rpm in hundreds as two BCD digits: 3500 rpm gives 0x35.
    packed[5] = bcd(fix.rpm / 100);
    const uint16_t code = speedCode(fix.speedKmPerHour);
    packed[6] = static_cast<uint8_t>(code);
    packed[7] = static_cast<uint8_t>(code >> 8);
    packed[8] = static_cast<uint8_t>(fix.latitudeDegrees);
    packed[9] = static_cast<uint8_t>((fix.latitudeMinutes & 0x7F) | (fix.south ? 0x80 : 0));
    packed[10] = static_cast<uint8_t>(fix.latitudeFraction);
    packed[11] = static_cast<uint8_t>(fix.latitudeFraction >> 8);
    packed[12] = static_cast<uint8_t>(fix.longitudeDegrees);
    packed[13] = static_cast<uint8_t>((fix.longitudeMinutes & 0x7F) | (fix.west ? 0x80 : 0));
    packed[14] = static_cast<uint8_t>(fix.longitudeFraction);
    packed[15] = static_cast<uint8_t>(fix.longitudeFraction >> 8);

    GpsPayload payload{};
    payload[0] = '$';
    payload[1] = '*';
    // Byte 2 stays zero, and the packed bytes follow from byte 3.
    size_t at = kBinaryStart;
    for (const uint8_t byte : packed) {
        // A byte equal to '$' is written twice. All 31 packed bytes are copied, including the zero
        // tail, and running past the payload throws length_error.
        const size_t stored = byte == '$' ? 2 : 1;
        if (at + stored > payload.size()) throw std::length_error("binary fix does not fit its payload");
        std::fill_n(payload.begin() + static_cast<ptrdiff_t>(at), stored, byte);
        at += stored;
    }
    return payload;
}

GpsPayload sentencePayload(std::string_view sentence) {
    if (sentence.size() > kGpsPayloadBytes) throw std::length_error("sentence too long for a payload");
    GpsPayload payload{};
    std::copy(sentence.begin(), sentence.end(), payload.begin());
    return payload;
}

GpsPayload recordPayload(const GpsFix& fix) {
    TGpsRecord record{};
    record.Dollar = '$';
    record.Kind = 'J';
    record.GpsValid = 1;
    record.Year = static_cast<uint16_t>(fix.time.Year % 100);
    record.Day = fix.time.Day;
    record.Month = fix.time.Month;
    record.Minute = fix.time.Minute;
    record.Hour = fix.time.Hour;
    record.Second = fix.time.Second;
    record.Rpm = fix.rpm;
    record.Speed = static_cast<float>(fix.speedKmPerHour);
    record.LatitudeDegrees = fix.latitudeDegrees;
    record.LatitudeMinutes = fix.latitudeMinutes;
    record.LatitudeSouth = fix.south;
    record.LatitudeFraction = fix.latitudeFraction;
    record.LongitudeDegrees = fix.longitudeDegrees;
    record.LongitudeMinutes = fix.longitudeMinutes;
    record.LongitudeWest = fix.west;
    record.LongitudeFraction = fix.longitudeFraction;
    record.Signals50 = fix.signals50;
    record.Signals51 = fix.signals51;
    // An ID longer than its field is cut, and one that fills the field has no terminating zero.
    std::copy_n(fix.vehicleId.begin(), std::min(fix.vehicleId.size(), sizeof record.VehicleId), record.VehicleId);
    std::copy_n(fix.driverId.begin(), std::min(fix.driverId.size(), sizeof record.DriverId), record.DriverId);
    const auto bytes = record.bytes();
    GpsPayload payload{};
    // Only the first payload-size bytes of the record are kept.
    std::copy_n(bytes.begin(), payload.size(), payload.begin());
    return payload;
}

std::string rmcSentence(const GpsFix& fix) {
    char body[128];
    // Speed goes out in knots, as km/h divided by 1.852.
    std::snprintf(body, sizeof body,
                  "GPRMC,%02u%02u%02u.000,A,%u%02u.%04u,%c,%03u%02u.%04u,%c,%.2f,0.0,%02u%02u%02u,,,A", fix.time.Hour,
                  fix.time.Minute, fix.time.Second, unsigned(fix.latitudeDegrees), unsigned(fix.latitudeMinutes),
                  unsigned(fix.latitudeFraction), fix.south ? 'S' : 'N', unsigned(fix.longitudeDegrees),
                  unsigned(fix.longitudeMinutes), unsigned(fix.longitudeFraction), fix.west ? 'W' : 'E',
                  fix.speedKmPerHour / 1.852, fix.time.Day, fix.time.Month, unsigned(fix.time.Year % 100));
    uint8_t checksum = 0;
    // The checksum is the XOR of every character between '$' and '*', printed as two hex digits.
    for (const char* c = body; *c; ++c) checksum ^= static_cast<uint8_t>(*c);
    char sentence[160];
    std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, checksum);
    return sentence;
}

}  // namespace mediawriter
