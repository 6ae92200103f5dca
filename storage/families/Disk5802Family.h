// The reading of a 5802-family disk's index, which its description
// (kDisk5802Family) points at: the maker's library lists its rows and its
// alarm records.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

class TNoxTool;

namespace storage {

// Rows and alarm records (into the tool's alarm records) from the 5802
// library; true when the library reported success. progress, when given,
// hears how far the walk has come and may stop it (the list then counts no rows).
bool Load5802List(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t& count,
                  const std::function<bool(uint32_t sector, uint32_t diskSectors)>& progress = {});

}  // namespace storage
