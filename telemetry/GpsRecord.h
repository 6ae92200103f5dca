// The 88-byte GPS and vehicle record: what a picture's "J" payload carries
// as it stands, and what the main form keeps of the fix of the picture shown,
// whichever payload kind filled it. Little-endian; bytes no one reads are
// kept as they come so that a record copied in and out stays byte for byte.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "storage/records/Le.h"

namespace telemetry {

inline constexpr size_t kGpsRecordBytes = 88;
// A "J" payload fills only the first 80 bytes; the rest of the record stays.
inline constexpr size_t kGpsRecordPayloadBytes = 80;
inline constexpr size_t kIdentifierBytes = 12;

// The unit of TGpsRecord::Speed, which depends on the payload that filled it.
enum class SpeedUnit : uint8_t { KmPerHour, Knots };

inline constexpr double kKmPerKnot = 1.852;

}  // namespace telemetry

struct TGpsRecord {
    uint8_t Dollar;
    uint8_t Kind;
    uint8_t GpsValid;  // 1: the record holds a usable fix
    uint8_t Reserved3;
    uint16_t Year;  // two digits
    uint8_t Day;
    uint8_t Month;
    uint8_t Minute;
    uint8_t Hour;
    uint8_t Reserved10;
    uint8_t Second;
    uint16_t Rpm;  // engine speed, revolutions per minute
    uint8_t Reserved14[2];
    float Speed;  // km/h or knots: see SpeedUnit
    uint16_t LatitudeDegrees;
    uint16_t LatitudeMinutes;
    uint16_t LatitudeSouth;     // nonzero: south
    uint16_t LatitudeFraction;  // ten-thousandths of a minute
    uint16_t LongitudeDegrees;
    uint16_t LongitudeMinutes;
    uint16_t LongitudeWest;  // nonzero: west
    uint16_t LongitudeFraction;
    uint32_t BinaryValue32;  // carried over from a binary payload, shown nowhere
    uint16_t BinaryValue16;
    uint16_t Course;  // whole degrees over ground, 0 when the fixes are to give it
    uint8_t Reserved44[6];
    uint8_t Signals50;  // bit 4 brake, 5 full beam, 6 dipped beam, 7 right indicator
    uint8_t Signals51;  // bit 0 left indicator, 1 door 2, 2 door 1, 3 engine running
    uint8_t Reserved52[2];
    char VehicleId[telemetry::kIdentifierBytes];  // ended by a zero byte unless it fills all twelve
    char DriverId[telemetry::kIdentifierBytes];
    uint8_t Reserved78[10];

    static TGpsRecord read(std::span<const uint8_t, telemetry::kGpsRecordBytes> bytes) {
        using records::le16;
        const uint8_t* p = bytes.data();
        TGpsRecord r;
        r.Dollar = p[0];
        r.Kind = p[1];
        r.GpsValid = p[2];
        r.Reserved3 = p[3];
        r.Year = le16(p + 4);
        r.Day = p[6];
        r.Month = p[7];
        r.Minute = p[8];
        r.Hour = p[9];
        r.Reserved10 = p[10];
        r.Second = p[11];
        r.Rpm = le16(p + 12);
        std::memcpy(r.Reserved14, p + 14, sizeof r.Reserved14);
        r.Speed = std::bit_cast<float>(records::le32(p + 16));
        r.LatitudeDegrees = le16(p + 20);
        r.LatitudeMinutes = le16(p + 22);
        r.LatitudeSouth = le16(p + 24);
        r.LatitudeFraction = le16(p + 26);
        r.LongitudeDegrees = le16(p + 28);
        r.LongitudeMinutes = le16(p + 30);
        r.LongitudeWest = le16(p + 32);
        r.LongitudeFraction = le16(p + 34);
        r.BinaryValue32 = records::le32(p + 36);
        r.BinaryValue16 = le16(p + 40);
        r.Course = le16(p + 42);
        std::memcpy(r.Reserved44, p + 44, sizeof r.Reserved44);
        r.Signals50 = p[50];
        r.Signals51 = p[51];
        std::memcpy(r.Reserved52, p + 52, sizeof r.Reserved52);
        std::memcpy(r.VehicleId, p + 54, sizeof r.VehicleId);
        std::memcpy(r.DriverId, p + 66, sizeof r.DriverId);
        std::memcpy(r.Reserved78, p + 78, sizeof r.Reserved78);
        return r;
    }

    std::array<uint8_t, telemetry::kGpsRecordBytes> bytes() const {
        using records::putLe16;
        std::array<uint8_t, telemetry::kGpsRecordBytes> out{};
        uint8_t* p = out.data();
        p[0] = Dollar;
        p[1] = Kind;
        p[2] = GpsValid;
        p[3] = Reserved3;
        putLe16(p + 4, Year);
        p[6] = Day;
        p[7] = Month;
        p[8] = Minute;
        p[9] = Hour;
        p[10] = Reserved10;
        p[11] = Second;
        putLe16(p + 12, Rpm);
        std::memcpy(p + 14, Reserved14, sizeof Reserved14);
        records::putLe32(p + 16, std::bit_cast<uint32_t>(Speed));
        putLe16(p + 20, LatitudeDegrees);
        putLe16(p + 22, LatitudeMinutes);
        putLe16(p + 24, LatitudeSouth);
        putLe16(p + 26, LatitudeFraction);
        putLe16(p + 28, LongitudeDegrees);
        putLe16(p + 30, LongitudeMinutes);
        putLe16(p + 32, LongitudeWest);
        putLe16(p + 34, LongitudeFraction);
        records::putLe32(p + 36, BinaryValue32);
        putLe16(p + 40, BinaryValue16);
        putLe16(p + 42, Course);
        std::memcpy(p + 44, Reserved44, sizeof Reserved44);
        p[50] = Signals50;
        p[51] = Signals51;
        std::memcpy(p + 52, Reserved52, sizeof Reserved52);
        std::memcpy(p + 54, VehicleId, sizeof VehicleId);
        std::memcpy(p + 66, DriverId, sizeof DriverId);
        std::memcpy(p + 78, Reserved78, sizeof Reserved78);
        return out;
    }
};
static_assert(sizeof(TGpsRecord) == telemetry::kGpsRecordBytes);
static_assert(offsetof(TGpsRecord, Year) == 4);
static_assert(offsetof(TGpsRecord, Second) == 11);
static_assert(offsetof(TGpsRecord, Speed) == 16);
static_assert(offsetof(TGpsRecord, LatitudeDegrees) == 20);
static_assert(offsetof(TGpsRecord, LongitudeFraction) == 34);
static_assert(offsetof(TGpsRecord, BinaryValue32) == 36);
static_assert(offsetof(TGpsRecord, Course) == 42);
static_assert(offsetof(TGpsRecord, Signals50) == 50);
static_assert(offsetof(TGpsRecord, VehicleId) == 54);
static_assert(offsetof(TGpsRecord, DriverId) == 66);
