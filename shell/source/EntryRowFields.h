// The fields every default and wide entry row has, which the row
// selections, the picture fetch and the time search take, read through the
// bounds-checked reader: a row too short for a field gives none. A family's
// other fields are read in its own files (shell/families/).
#pragma once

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

}  // namespace shell
