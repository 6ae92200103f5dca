// The reading of a wide-family disk's index, which its description
// (kWideDiskFamily) points at: one ring of 256-byte rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

class TNoxTool;
struct AudioFormat;
struct AudioSource;

namespace storage {

// The wide ring of the drive into the table from row 0; false when it is empty.
bool LoadWideEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t& count);

// Wide blocks sound alike wherever they are read from: on a wide disk or in
// a recording file of the NVR kind.
std::optional<AudioFormat> wideBlockAudioFormat(const AudioSource& source);

}  // namespace storage
