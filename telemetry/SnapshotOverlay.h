// The signal icons and GPS lines drawn into a picture that is being saved
// (snapshot and exports). Callers take the state under the telemetry lock,
// so the drawing may run on any thread.
#pragma once

#include <QImage>

#include <cstdint>

#include "telemetry/GpsRecord.h"

class QFont;

namespace telemetry {

struct SnapshotOverlayState {
    int32_t VehicleSignals = 0;
    int32_t GpsState = 0;
    bool speedInMph = false;
    TGpsRecord GpsRecord{};
    SpeedUnit GpsSpeedUnit = SpeedUnit::KmPerHour;
    // The pictures of the main window's signal icons; the stop icon's size
    // is the size of all three.
    QImage iconStop;
    QImage iconLeft;
    QImage iconRight;
};

// Draws the icons of the signals that are on along the bottom of the
// picture, and, with a valid fix while the GPS output is on, the latitude,
// longitude and speed lines above them in the given font.
void DrawSnapshotOverlay(QImage& bitmap, const QFont& font, const SnapshotOverlayState& state);

}  // namespace telemetry
