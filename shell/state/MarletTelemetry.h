// The GPS fix and vehicle signals of the picture shown, and the settings of
// the NMEA output. Written by the telemetry concern; other concerns clear the
// fix through forgetFix().
#pragma once

#include <array>
#include <cstdint>

inline constexpr size_t kGpsRecordBytes = 88;
inline constexpr size_t kGpsValidOffset = 2;  // GpsValid is byte 2 of GpsRecord

struct MarletTelemetry {
    std::array<uint8_t, kGpsRecordBytes> GpsRecord{};
    int32_t VehicleSignals = 0;
    int32_t GpsTextLen = 0;
    int32_t GpsState = 0;     // 1 = NMEA output on (setting "GPS_State")
    int32_t SpeedInMph = 0;   // non-zero = MPH (setting "GPS_SpeedUnit")
    int32_t GpsComPort = 0;   // index into the port list (setting "GPS_Comport")
    int32_t GpsBaudRate = 0;  // index into the rate list (setting "GPS_Rate")

    bool gpsValid() const { return GpsRecord[kGpsValidOffset] != 0; }
    // A stopped or changed recording shows no position and no signals.
    void forgetFix() {
        GpsRecord[kGpsValidOffset] = 0;
        VehicleSignals = 0;
    }
};
