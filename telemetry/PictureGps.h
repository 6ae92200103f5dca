// Decoding the GPS segment of one picture into the GPS members, without
// widgets or ports: what is to be shown, sent and traced comes back as an
// outcome that the caller carries out on the thread it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "storage/records/PictureRecord.h"
#include "telemetry/GpsRecord.h"
#include "telemetry/VehicleRecord.h"

namespace telemetry {

inline constexpr size_t kGpsTextBytes = 100;

// A zero-terminated text buffer of the GPS members; what is put in it is cut
// to leave room for the zero.
struct GpsTextBuffer {
    std::array<char, kGpsTextBytes> chars{};

    std::string_view text() const;
    void assign(std::string_view text);
};

// The GPS members of the main form that decoding reads and writes.
struct GpsDecodeState {
    TGpsRecord GpsRecord{};
    SpeedUnit GpsSpeedUnit = SpeedUnit::KmPerHour;  // the unit of GpsRecord.Speed
    int32_t VehicleSignals = 0;                     // the signal byte of the last picture
    GpsTextBuffer GpsText;                          // the payload text, then the sentence built from it
    int32_t GpsTextLen = 0;
    GpsTextBuffer LastGpsText;   // the last RMC sentence built or recorded
    TGpsRecord PrevGpsRecord{};  // the fix of the previous "*" or "J" payload
};

struct PictureGpsOutcome {
    bool found = false;  // a GPS segment of an accepted type
    // The picture's signal byte differs from the one before.
    bool signalsChanged = false;
    uint8_t signalByte = 0;
    // A sentence built from a new fix: for the port and the trace.
    std::optional<std::string> builtSentence;
    // A recorded sentence that differs from the last RMC sentence: for the
    // port (and the trace) while a port is open.
    std::optional<std::string> recordedSentence;
    // A "J" payload's vehicle record, for the vehicle status window.
    std::optional<CVehicleRecordDataObj> vehicleRecord;
    // With a vehicle record: the recorder time of the picture it came from,
    // for the window's time.
    std::optional<records::PictureTimeWords> pictureTime;
};

// Reads the signal byte and the GPS segment of a picture record (FF D8
// first; any length, every read bounded by it) into the state.
PictureGpsOutcome readPictureGps(std::span<const uint8_t> record, GpsDecodeState& state);

// The text GPS part of an MPEG-4 block, from its first byte: two bytes, a
// length byte (255: a 16-bit little-endian length follows), then the text.
// The text with a line feed becomes GpsText and LastGpsText; it is returned
// when it differs from the LastGpsText before. Texts are cut to fit the
// buffers; a part too short for its length gives what it holds.
std::optional<std::string> readMpeg4GpsText(std::span<const uint8_t> part, GpsDecodeState& state);

}  // namespace telemetry
