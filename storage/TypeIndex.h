// The per-type index lists: for each recording type 0 "All", 1 "Manual",
// 2 "Alarm / Motion", 3 "Rec in", 4 "Timer", the table rows the list of that
// type shows, in table order. Disk Mode and File Mode keep one set each.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "storage/RecorderFamily.h"
#include "storage/TNoxTool.h"
#include "storage/VodFileRow.h"

inline constexpr int kRecTypeCount = 5;
inline constexpr int32_t kIndexListCapacity = 4000;

using TIndexListArrays = std::array<std::unique_ptr<int32_t[]>, kRecTypeCount>;
using TIndexCounts = std::array<int32_t, kRecTypeCount>;

// A set of lists, each with room for kIndexListCapacity rows.
TIndexListArrays newIndexLists();

// The bit of a type in a row's type mask (RecorderFamily::rowTypes).
constexpr uint32_t typeBit(int type) { return 1u << type; }
// The types of a row whose start time's type byte files it: the byte holds
// the type minus one, and any other value names no list (the row is shown
// under "All" only).
uint32_t typeOfTypeByte(uint8_t typeByte);
// Bit t (1..4) set for each type the File Mode row carries; every row is also of type 0.
uint32_t vodRowTypes(const TVodFileRow& row);

// The rows filed under a type; none for a type outside the lists.
int32_t countOfType(const TIndexCounts& counts, int recType);

// Appends the row number to list 0 and to the list of each type in the mask.
// A full list drops the row with a trace line.
void appendRowByType(TIndexListArrays& lists, TIndexCounts& counts, int32_t row, uint32_t typeMask);

// Files rows 0..count-1 of a disk's entry table of the given family.
void sortDiskRowsByType(const storage::RecorderFamily& family, std::span<const uint8_t> table, uint32_t count,
                        TIndexListArrays& lists, TIndexCounts& counts);

// Empties the lists and files every row of the File Mode table.
void sortFileRowsByType(std::span<const TVodFileRow> rows, TIndexListArrays& lists, TIndexCounts& counts);

// An entry's size in 4 KB units (8 sectors); an entry whose last sector is not
// above its first runs over the end of area 1.
uint32_t entrySizeUnits(uint32_t firstSector, uint32_t lastSector, const TDriveArea& area);
