// The wide disk family: recorders whose disks carry the 3.3 tag, indexed by
// one ring of 256-byte rows, whose blocks are wide blocks walked by their items.
#include "storage/AudioFormats.h"
#include "storage/DiskMarks.h"
#include "storage/DiskScan.h"
#include "storage/RecorderFamily.h"
#include "storage/TypeIndex.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

constexpr char kWideTag[] = "ZUMRA3.3";

bool carriesWideTag(const DiskMarks& marks) { return carriesTag(marks, kWideTag); }

constexpr DiskMark kWideDiskMarks[] = {
    {.order = 3, .models = "4706/4708", .probe = &kTagProbe, .carries = carriesWideTag,
     .takeAreas = takeTagAreas, .takenText = "OK, 4706/4708 \n"},
};

uint32_t loadWideEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table,
                            const std::function<bool(uint32_t, uint32_t)>&) {
    uint32_t count = 0;
    tool.LoadWideEntryTable(drive, table, count);
    return count;
}

}  // namespace

const RecorderFamily kWideDiskFamily{
    .recordingFiles = false,
    .marks = kWideDiskMarks,
    .entryRowBytes = TEntryRowWide::kBytes,
    .entryTable = [](const DiskScanTables& tables) { return tables.EntryTableWide; },
    .loadEntries = loadWideEntryTable,
    .loadsAlarms = false,
    .rowTypes = wideRowTypes,
    .repairEntries = nullptr,
    .storeEntrySizes = storeEntrySizesOf<TEntryRowWide>,
    .pictureSizes = {.wideSizes = true},
    .picturesCarryFacts = true,
    .wideBlocks = true,
    .audioFormat = wideBlockAudioFormat,
};

}  // namespace storage
