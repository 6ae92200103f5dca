// The scan of drives 0 to 18 for recorder disks. Every recognised disk with
// entries is listed; only the first one, which becomes the current disk, is
// kept in the entry tables and index lists, so a later disk can never
// overwrite the rows of the disk on show.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "storage/RecorderFamily.h"
#include "storage/TNoxTool.h"
#include "storage/TypeIndex.h"
#include "storage/records/ByteReader.h"

class DriveAccess;

inline constexpr int kLastScannedDrive = 18;

// The caller's tables that the scan fills for the current disk: one entry table
// per family (rows in the on-disk layout, up to kEntryTableRows each) and the
// per-type index lists with their counts.
struct DiskScanTables {
    std::span<uint8_t> EntryTable;
    std::span<uint8_t> EntryTableWide;
    std::span<uint8_t> EntryTable5802;
    TIndexListArrays& DiskIndexLists;
    TIndexCounts& DiskIndexCounts;
};

struct ScannedDisk {
    int drive = -1;
    int number = 0;           // 1, 2, ... in the order found
    uint64_t capacityGB = 0;  // decimal gigabytes from the drive's geometry
    const storage::RecorderFamily* family = nullptr;
    uint32_t rows = 0;
};

struct DiskScanResult {
    std::vector<ScannedDisk> disks;  // disks with entries; the first is the current one
    int currentDisk = -1;
    const storage::RecorderFamily* currentFamily = nullptr;  // none when no disk was found
    uint32_t currentRows = 0;
    uint32_t lastRepairedEnd = 0;  // last sector of the last row whose end time was repaired
    bool stopped = false;          // the caller's progress report stopped the scan
    bool found() const { return !disks.empty(); }
};

// How far the scan has come, 0 to 100; false stops it where it is (a disk
// being loaded then counts no rows).
using ScanProgress = std::function<bool(int percent)>;

// "DISK n - GGB"
std::string driveListText(const ScannedDisk& disk);

// Probes the drives, loads and files the current disk. noRecords receives the
// number n of a recognised disk without entries ("No record exists in Disk n").
// progress hears the scan's progress between drives and along a 5802 disk's
// walk, which may take long on a big disk.
DiskScanResult scanRecorderDisks(TNoxTool& tool, const DiskScanTables& tables,
                                 const std::function<void(int diskNumber)>& noRecords,
                                 const ScanProgress& progress = {});

// Stores each row's size in 4 KB units, in a family whose rows keep it.
void storeEntrySizes(const storage::RecorderFamily& family, std::span<uint8_t> table, uint32_t count, const TDriveArea& area);

// The same for rows of one record type, as a family whose rows keep a size
// stores them.
template <class Row>
void storeEntrySizesOf(std::span<uint8_t> table, uint32_t count, const TDriveArea& area) {
    const uint32_t rows = static_cast<uint32_t>(std::min<size_t>(count, table.size() / Row::kBytes));
    for (uint32_t i = 0; i < rows; ++i) {
        const std::span<uint8_t> row = table.subspan(size_t(i) * Row::kBytes, Row::kBytes);
        const records::ByteReader reader(row);
        const uint32_t first = *reader.field<&Row::FirstSector>();
        const uint32_t last = *reader.field<&Row::LastSector>();
        records::writeField<&Row::EntrySize>(row, entrySizeUnits(first, last, area));
    }
}

// Capacity in decimal gigabytes, 0 when the geometry cannot be had.
uint64_t diskCapacityGB(DriveAccess& drives, int drive);
