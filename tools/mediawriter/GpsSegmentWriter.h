// The GPS segment that in-vehicle recorders put into each picture: an APP1
// segment tagged "JH" of 96 bytes behind the recorder's own fields, whose
// 80-byte payload is a packed binary fix ("$*"), a recorded NMEA sentence
// ("$G...") or a whole GPS record ("$J").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records/RecTime.h"

namespace mediawriter {

inline constexpr size_t kGpsPayloadBytes = 80;
inline constexpr size_t kGpsSegmentBytes = 96;
using GpsPayload = std::array<uint8_t, kGpsPayloadBytes>;

enum class GpsPayloadKind : uint8_t { Binary, Sentence, Record };

// One fix as a recorder stores it; fractions in ten-thousandths of a minute.
struct GpsFix {
    TRecTime time{};  // Year in full
    uint16_t latitudeDegrees = 0;
    uint16_t latitudeMinutes = 0;
    uint16_t latitudeFraction = 0;
    bool south = false;
    uint16_t longitudeDegrees = 0;
    uint16_t longitudeMinutes = 0;
    uint16_t longitudeFraction = 0;
    bool west = false;
    double speedKmPerHour = 0;
    uint16_t rpm = 0;
    // The vehicle signals of a record payload: byte 50 bit 4 brake, 5 full
    // beam, 6 dipped beam, 7 right indicator; byte 51 bit 0 left indicator,
    // 1 door 2, 2 door 1, 3 engine running.
    uint8_t signals50 = 0;
    uint8_t signals51 = 0;
    std::string vehicleId;  // up to 12 characters
    std::string driverId;
};

// The whole segment: FF E1, length 94, "JH", the type byte, the payload.
std::vector<uint8_t> jhSegment(const GpsPayload& payload, uint8_t type = 3);

// "$*": date, time, engine speed, speed code and position packed into bytes,
// every "$" among them stored twice.
GpsPayload binaryPayload(const GpsFix& fix);
// "$G...": the sentence as it stands (at most 80 characters).
GpsPayload sentencePayload(std::string_view sentence);
// "$J": a GPS record with speed in km/h, the vehicle signals and identifiers.
GpsPayload recordPayload(const GpsFix& fix);

// The RMC sentence of a fix, with checksum and CR LF.
std::string rmcSentence(const GpsFix& fix);

}  // namespace mediawriter
