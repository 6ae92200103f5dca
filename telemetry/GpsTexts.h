// The texts that show a fix: the main window's speed and position labels,
// the lines drawn over saved pictures, and the rule of the signal icons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "telemetry/GpsRecord.h"

namespace telemetry {

// What ShowGpsInfo changes; a label without a text keeps what it shows.
struct GpsInfoTexts {
    std::optional<std::string> speed;
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
};

// Nothing for a record without a valid fix; the speed only between 0 and
// 240 km/h; the position only when it is not all zero and its degrees are
// in range.
GpsInfoTexts gpsInfoTexts(const TGpsRecord& record, SpeedUnit unit, bool speedInMph);

// The three lines over a saved picture, top to bottom.
struct OverlayTexts {
    std::string latitude;
    std::string longitude;
    std::string speed;
};
OverlayTexts overlayTexts(const TGpsRecord& record, SpeedUnit unit, bool speedInMph);

struct SignalIcons {
    bool stop = false;
    bool left = false;
    bool right = false;
};

// Bit 0 stop, bit 1 both indicators, bit 2 left, bit 3 right.
SignalIcons signalIconsFor(int32_t signalBits);

}  // namespace telemetry
