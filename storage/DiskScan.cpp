// The drive scan: recognition, loading with the family's loader and its
// repairs, entry sizes and the drive list.
#include "storage/DiskScan.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/Trace.h"
#include "storage/DriveAccess.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace {

// Clamps the loader's count to the rows the table can hold: a table of 320 bytes with 32-byte rows
// keeps at most 10, even if the loader reports 12.
uint32_t loadEntries(TNoxTool& tool, int drive, const storage::RecorderFamily& family, std::span<uint8_t> table,
                     const WalkProgress& walkProgress = {}) {
    const uint32_t count = family.loadEntries(tool, drive, table, walkProgress);
    return std::min<uint32_t>(count, static_cast<uint32_t>(table.size() / family.entryRowBytes));
}

// A disk listed after the current one is loaded only to count its entries;
// a loader of alarm records would replace the current disk's, so they are
// put back afterwards.
uint32_t countEntries(TNoxTool& tool, int drive, const storage::RecorderFamily& family,
                      const WalkProgress& walkProgress) {
    // The scratch table is sized for a full kEntryTableRows table and is dropped on return, so
    // only the count survives.
    std::vector<uint8_t> scratch(size_t(TNoxTool::kEntryTableRows) * family.entryRowBytes);
    // The alarm count and records are saved before the load, because loading a family that loads
    // alarms replaces them.
    const int32_t alarmCount = tool.Alarm5802Count;
    const std::vector<uint8_t> alarms = family.loadsAlarms ? tool.Alarm5802Records : std::vector<uint8_t>{};
    const uint32_t count = loadEntries(tool, drive, family, scratch, walkProgress);
    if (family.loadsAlarms) {
        tool.Alarm5802Count = alarmCount;
        tool.Alarm5802Records = alarms;
    }
    return count;
}

}  // namespace

std::string driveListText(const ScannedDisk& disk) {
    return "DISK " + std::to_string(disk.number) + " - " + std::to_string(disk.capacityGB) + "GB";
}

uint64_t diskCapacityGB(DriveAccess& drives, int drive) {
    platform::DriveGeometry geometry;
    if (!drives.geometry(drive, geometry)) return 0;
    const uint64_t bytes = geometry.cylinders * geometry.tracksPerCylinder * geometry.sectorsPerTrack *
                           geometry.bytesPerSector;
    // Rounds down to decimal gigabytes: 500107862016 bytes gives 500.
    return bytes / 1000000000ull;
}

void storeEntrySizes(const storage::RecorderFamily& family, std::span<uint8_t> table, uint32_t count,
                     const TDriveArea& area) {
    // Families whose rows keep no size leave storeEntrySizes unset, and their rows are left as
    // loaded.
    if (family.storeEntrySizes) family.storeEntrySizes(table, count, area);
}

DiskScanResult scanRecorderDisks(TNoxTool& tool, const DiskScanTables& tables,
                                 const std::function<void(int diskNumber)>& noRecords, const ScanProgress& progress) {
    DiskScanResult result;
    // Zeroed first, so a scan that finds no current disk leaves every index list empty.
    tables.DiskIndexCounts.fill(0);
    // Advances only when a disk is listed, so listed disks are numbered 1, 2, ... without gaps.
    int number = 1;
    constexpr int kDrives = kLastScannedDrive + 1;
    for (int drive = 0; drive <= kLastScannedDrive; ++drive) {
        // Each of the 19 drives gets an equal share of the percentage: before drive 5 the report
        // is 5*100/19 = 26.
        if (progress && !progress(drive * 100 / kDrives)) {
            result.stopped = true;
            break;
        }
        // A walk along the drive moves the report on within the drive's share.
        const WalkProgress walkProgress = [&](uint32_t sector, uint32_t diskSectors) {
            const uint64_t within = diskSectors ? uint64_t(sector) * 100 / diskSectors : 0;
            if (progress(static_cast<int>((uint64_t(drive) * 100 + std::min<uint64_t>(within, 100)) / kDrives))) {
                return true;
            }
            result.stopped = true;
            return false;
        };
        if (!tool.DetectDisk(drive)) continue;
        const storage::RecorderFamily& family = *tool.DiskFamily;
        // The first disk found with rows becomes the current disk. If a recognised disk has no
        // rows, the next disk is again loaded as current into the same table.
        const bool current = result.currentDisk == -1;
        uint32_t rows = 0;
        if (current) {
            const std::span<uint8_t> table = family.entryTable(tables);
            // The walk callback is passed only when a progress callback exists, because it calls
            // progress without checking.
            rows = loadEntries(tool, drive, family, table, progress ? walkProgress : WalkProgress{});
            if (family.repairEntries) result.lastRepairedEnd = family.repairEntries(tool, drive, table, rows);
        } else {
            rows = countEntries(tool, drive, family, progress ? walkProgress : WalkProgress{});
        }
        // A stopped scan does not list the disk it was loading, since its rows may be incomplete.
        if (result.stopped) break;
        if (rows == 0) {
            if (noRecords) noRecords(number);
            continue;
        }
        if (current) {
            const std::span<uint8_t> table = family.entryTable(tables);
            sortDiskRowsByType(family, table, rows, tables.DiskIndexLists, tables.DiskIndexCounts);
            storeEntrySizes(family, table, rows, tool.DriveArea[drive]);
            result.currentDisk = drive;
            result.currentFamily = &family;
            result.currentRows = rows;
        }
        result.disks.push_back({drive, number, diskCapacityGB(tool.drives(), drive), &family, rows});
        ++number;
    }
    return result;
}
