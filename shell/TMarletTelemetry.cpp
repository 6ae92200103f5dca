// The telemetry concern of the main form: the GPS fix and vehicle signals of
// the picture shown, and their labels and icons.
#include "shell/TMarlet.h"

namespace {

constexpr size_t kSignalByteOffset = 35;

}  // namespace

bool TMarlet::ReadPictureGps(std::span<const uint8_t> record, bool UpdateIcons) {
    if (record.size() <= kSignalByteOffset) return false;
    const uint8_t signalByte = record[kSignalByteOffset];
    if (UpdateIcons && signalByte != Telemetry.VehicleSignals) ShowSignalIcons(signalByte);
    Telemetry.VehicleSignals = signalByte;
    return false;
}

void TMarlet::ShowGpsInfo() {}

void TMarlet::ShowSignalIcons(uint8_t) {}
