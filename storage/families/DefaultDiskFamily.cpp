// The default disk family: JPEG and MPEG-4 recorders whose disks carry the
// 2.1 tag or an area label, indexed by rings or slot tables of 128-byte rows.
#include <array>

#include "storage/AudioFormats.h"
#include "storage/DiskMarks.h"
#include "storage/DiskScan.h"
#include "storage/DriveSectorReader.h"
#include "storage/RecorderFamily.h"
#include "storage/TypeIndex.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

constexpr char kDefaultTag[] = "ZUMRA2.1";
constexpr std::array<const char*, 5> kAreaLabelTags = {"ZUMRA2.6", "ZUMRA2.7", "ZUMRA2.8", "ZUMRA2.9", "ZUMRA4.0"};

bool carriesDefaultTag(const DiskMarks& marks) { return carriesTag(marks, kDefaultTag); }
bool carriesAreaLabelTag(const DiskMarks& marks) {
    const auto* formatTag = reinterpret_cast<const uint8_t*>(marks.label.FormatTag);
    for (const char* tag : kAreaLabelTags) {
        if (holdsTerminatedTag(formatTag, tag)) return true;
    }
    return false;
}

// The tag sector is looked at before the area label: a disk that carries
// both keeps the areas its tag sector names.
constexpr DiskMark kDefaultDiskMarks[] = {
    {.order = 2, .models = "6203/6205", .probe = &kTagProbe, .carries = carriesDefaultTag,
     .takeAreas = takeTagAreas, .takenText = "OK, 6203/6205 \n"},
    {.order = 4, .models = "6411/6413", .probe = &kLabelProbe, .carries = carriesAreaLabelTag,
     .takeAreas = nullptr, .takenText = "OK, 6411/6413\n"},
};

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
    .recordingFiles = false,
    .marks = kDefaultDiskMarks,
    .entryRowBytes = TEntryRow::kBytes,
    .entryTable = [](const DiskScanTables& tables) { return tables.EntryTable; },
    .loadEntries = loadEntryTable,
    .loadsAlarms = false,
    .rowTypes = defaultRowTypes,
    .repairEntries = repairEndTimes,
    .storeEntrySizes = storeEntrySizesOf<TEntryRow>,
    .pictureSizes = {},
    .picturesCarryFacts = true,
    .wideBlocks = false,
    .audioFormat = codedAudioFormat,
};

}  // namespace storage
