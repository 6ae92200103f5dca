// The low-space stop of an AVI export: it ends before the output's disk has
// fewer than 25,600 units of 4096 bytes (100 MB) left. The probe is
// injectable, so tests can run out of space at will.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace exporting {

inline constexpr uint64_t kSpaceUnitBytes = 4096;
inline constexpr uint64_t kLowSpaceUnits = 25600;

// Free bytes on the file system of a folder; nullopt when it cannot be told.
using FreeSpaceProbe = std::function<std::optional<uint64_t>(const std::string& folder)>;

// The system's own probe.
FreeSpaceProbe systemFreeSpace();

// True when the folder's disk has fewer than kLowSpaceUnits free units. A disk
// that cannot be asked counts as not low: the writes themselves then fail
// and say so.
bool spaceExhausted(const FreeSpaceProbe& probe, const std::string& folder);

}  // namespace exporting
