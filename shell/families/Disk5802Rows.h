// The fields of a 5802 entry row and of an alarm record that the viewer
// takes, read through the bounds-checked reader: a row too short for a
// field gives none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/RecTime.h"

class TNoxTool;

namespace shell {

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
// The alarm record of the entry on the alarm list; empty for an entry the
// list the disk tool holds has not.
std::span<const uint8_t> alarmRecord5802(const TNoxTool& tool, int32_t entry);
// The sectors and positions that open an alarm record, and its channel mask.
std::optional<std::array<uint32_t, 5>> alarmEntryWords(std::span<const uint8_t> record);
std::optional<uint16_t> alarmChannels(std::span<const uint8_t> record);

}  // namespace shell
