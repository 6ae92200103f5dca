// Feeds arbitrary bytes to the GPS decoding of a picture, as a picture record
// and as the text GPS part of an MPEG-4 block, twice over one state so that
// the second picture meets a previous fix, and turns every outcome into the
// texts the windows, the overlay and the port would get.
#include <cstddef>
#include <cstdint>
#include <span>

#include "telemetry/GpsTexts.h"
#include "telemetry/PictureGps.h"

namespace {

size_t touch(const std::string& text) {
    size_t sum = 0;
    for (const char c : text) sum += static_cast<unsigned char>(c);
    return sum;
}

size_t showEverything(const telemetry::GpsDecodeState& state, const telemetry::PictureGpsOutcome& outcome) {
    size_t sum = 0;
    for (const bool mph : {false, true}) {
        const auto info = telemetry::gpsInfoTexts(state.GpsRecord, state.GpsSpeedUnit, mph);
        for (const auto& text : {info.speed, info.latitude, info.longitude})
            if (text) sum += touch(*text);
        const auto overlay = telemetry::overlayTexts(state.GpsRecord, state.GpsSpeedUnit, mph);
        sum += touch(overlay.latitude) + touch(overlay.longitude) + touch(overlay.speed);
        if (outcome.vehicleRecord) sum += touch(telemetry::velocityText(outcome.vehicleRecord->GetSpeed(), mph));
    }
    if (outcome.builtSentence) sum += touch(*outcome.builtSentence);
    if (outcome.recordedSentence) sum += touch(*outcome.recordedSentence);
    if (outcome.vehicleRecord) {
        sum += touch(outcome.vehicleRecord->GetLatitudeText()) + touch(outcome.vehicleRecord->GetLongitudeText());
        sum += touch(outcome.vehicleRecord->GetVehicleId()) + touch(outcome.vehicleRecord->GetDriverId());
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    telemetry::GpsDecodeState state;
    volatile size_t sink = 0;
    for (int picture = 0; picture < 2; ++picture) {
        const auto outcome = telemetry::readPictureGps(bytes, state);
        sink = sink + showEverything(state, outcome);
    }
    if (const auto text = telemetry::readMpeg4GpsText(bytes, state)) sink = sink + touch(*text);
    return 0;
}
