// The GPS fix and vehicle signals of the pictures read, the NMEA output
// port, and the settings of the output. Written by the telemetry concern;
// other concerns clear the fix through forgetFix().
//
// Pictures are decoded on the GUI thread and on the export worker's, so the
// GPS members (the decoding state this struct derives from) are read and
// written under `lock` only; the settings and the port belong to the GUI
// thread.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <mutex>

#include "telemetry/NmeaOutput.h"
#include "telemetry/PictureGps.h"

struct MarletTelemetry : telemetry::GpsDecodeState {
    telemetry::NmeaOutput Output;  // the NMEA port; GUI thread
    int32_t GpsState = 0;     // 1 = NMEA output on (setting "GPS_State")
    int32_t SpeedInMph = 0;   // non-zero = MPH (setting "GPS_SpeedUnit")
    int32_t GpsComPort = 0;   // index into the port list (setting "GPS_Comport")
    int32_t GpsBaudRate = 0;  // index into the rate list (setting "GPS_Rate")
    mutable std::mutex lock;
    // The main window's signal icons as pictures that any thread may draw:
    // stop, left, right.
    std::array<QImage, 3> iconPictures;

    // A copy of the GPS members, and their new values, each taken whole.
    telemetry::GpsDecodeState decodeState() const {
        std::lock_guard guard(lock);
        return *this;
    }
    void publish(const telemetry::GpsDecodeState& state) {
        std::lock_guard guard(lock);
        static_cast<telemetry::GpsDecodeState&>(*this) = state;
    }

    // 0 (Closed) when no port is open.
    telemetry::GpsPortState GpsPort() const { return Output.GpsPort(); }

    bool gpsValid() const {
        std::lock_guard guard(lock);
        return GpsRecord.GpsValid != 0;
    }
    // The overlay switched off shows no position until the next fix.
    void forgetPosition() {
        std::lock_guard guard(lock);
        GpsRecord.GpsValid = 0;
    }
    // A stopped or changed recording shows no position and no signals.
    void forgetFix() {
        std::lock_guard guard(lock);
        GpsRecord.GpsValid = 0;
        VehicleSignals = 0;
    }
};
