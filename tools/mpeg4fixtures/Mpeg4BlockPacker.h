// Packs an encoded group into the record in which recorders store one MPEG-4
// group of frames with its audio: a fixed header (tag, size, time, rate,
// frame count, entry offsets, audio and GPS parts, picture size, vehicle
// signals) followed by the entries, the audio part and the GPS text. The
// offsets below are the writer's own; the readers' layout is TMpeg4Block
// (storage/records/Mpeg4Block.h), and a test holds the two together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/records/RecTime.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace mpeg4fixtures {

// Where the record's fields sit, counted from its first byte.
namespace mpeg4block {
constexpr size_t kTag = 0;
constexpr size_t kRecordSize = 8;
constexpr size_t kTime = 12;
constexpr size_t kStandardCode = 20;
constexpr size_t kFramesPerSecond = 21;
constexpr size_t kFrameCount = 22;
constexpr size_t kEntryOffsets = 32;  // entry i runs from offset i to offset i + 1
constexpr size_t kAudioOffset = 164;  // doubles as the end of entry 32
constexpr size_t kAudioLength = 168;
constexpr size_t kWidth = 180;
constexpr size_t kHeight = 182;
constexpr size_t kGpsTextOffset = 192;
constexpr size_t kGpsTextLength = 196;
constexpr size_t kVehicleSignals = 204;
constexpr size_t kVehicleSignalBytes = 9;
constexpr size_t kHeaderBytes = 256;  // the entries start here
constexpr int kMaxFrames = 32;
constexpr size_t kMaxRecordBytes = 1048576;
}  // namespace mpeg4block

struct Mpeg4BlockFields {
    TRecTime time{};
    uint8_t standardCode = 2;
    uint8_t framesPerSecond = 25;
    std::vector<uint8_t> audio;  // empty: the record has no audio part
    std::string gpsText;         // empty: the record has no GPS part
    std::array<uint8_t, mpeg4block::kVehicleSignalBytes> vehicleSignals{};
};

// The whole record: entry 0 is the group's sequence header, entries 1 to n its
// frames. A group of 32 frames ends its last entry where the audio part
// begins, so its audio offset is always set, even without audio. Throws
// std::invalid_argument for a group of 0 or more than 32 frames, a picture
// size beyond 16 bits or a record above 1 MB.
std::vector<uint8_t> packMpeg4Block(const EncodedGroup& group, const Mpeg4BlockFields& fields);

}  // namespace mpeg4fixtures
