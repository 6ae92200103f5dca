// The default disk family: JPEG and MPEG-4 recorders whose disks carry the
// 2.1 tag or an area label, indexed by rings or slot tables of 128-byte rows.
#include "storage/AudioFormats.h"
#include "storage/DiskScan.h"
#include "storage/DriveSectorReader.h"
#include "storage/RecorderFamily.h"
#include "storage/TypeIndex.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

uint32_t loadEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table,
                        const std::function<bool(uint32_t, uint32_t)>&) {
    uint32_t count = 0;
    tool.LoadEntryTable(drive, table, count);
    return count;
}

// Rows whose end time the recorder never wrote take it from their last block.
uint32_t repairEndTimes(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t count) {
    DriveSectorReader sectors(tool, drive);
    return repairDefaultEndTimes(sectors, table, count);
}

}  // namespace

const RecorderFamily kDefaultDiskFamily{
    .name = "default disk",
    .recordingFiles = false,
    .entryRowBytes = TEntryRow::kBytes,
    .entryTable = [](const DiskScanTables& tables) { return tables.EntryTable; },
    .loadEntries = loadEntryTable,
    .loadsAlarms = false,
    .rowTypes = defaultRowTypes,
    .repairEntries = repairEndTimes,
    .entrySizeOffset = offsetof(TEntryRow, EntrySize),
    .pictureSizes = {},
    .picturesCarryFacts = true,
    .wideBlocks = false,
    .streamHeaders = false,
    .audioFormat = codedAudioFormat,
};

}  // namespace storage
