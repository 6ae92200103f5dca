// The fields of the entry rows that the row selections and the picture
// fetch take, read through the bounds-checked reader: a row too short for a
// field gives none.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/RecTime.h"

namespace shell {

// Default rows (128 bytes) and wide rows (256 bytes) share their first 24 bytes.
struct EntryFields {
    TRecTime start{};
    TRecTime end{};
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
};
std::optional<EntryFields> entryFields(std::span<const uint8_t> row);

// Wide rows: bit i of the mask set when channel i + 1 is recorded.
std::optional<uint8_t> wideChannelMask(std::span<const uint8_t> row);
// Wide rows: the sector offset of channel c's (1..8) first picture from the first sector.
std::optional<uint32_t> wideChannelFirstPicture(std::span<const uint8_t> row, int channel);
// Wide rows: channel c's (1..8) name, up to its first NUL and without
// trailing blanks. The recorders write single-byte
// Latin-1 text, as in the titles of 5802 pictures.
std::optional<QString> wideChannelName(std::span<const uint8_t> row, int channel);

// A 5802 entry row (184 bytes), or the entry an alarm record (40 bytes) makes.
struct StreamEntryFields {
    uint32_t lastSector = 0;
    uint32_t firstSector = 0;
    uint32_t positions = 0;
    TRecTime2000 start{};
    uint32_t durationMs = 0;  // entries: the row's; alarm records: from their times
};
std::optional<StreamEntryFields> entry5802Fields(std::span<const uint8_t> row);
std::optional<StreamEntryFields> alarm5802Fields(std::span<const uint8_t> record);
// The sectors and positions that open an alarm record, and its channel mask.
std::optional<std::array<uint32_t, 5>> alarmEntryWords(std::span<const uint8_t> record);
std::optional<uint16_t> alarmChannels(std::span<const uint8_t> record);

}  // namespace shell
