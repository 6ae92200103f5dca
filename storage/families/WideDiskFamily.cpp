// The wide disk family: recorders whose disks carry the 3.3 tag, indexed by
// one ring of 256-byte rows (WideDiskIndex.cpp), whose blocks are wide blocks
// walked by their items.
#include "storage/families/WideDiskFamily.h"

#include <optional>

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

constexpr int kRateWide = 7000;

uint32_t loadWideEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table,
                            const std::function<bool(uint32_t, uint32_t)>&) {
    uint32_t count = 0;
    LoadWideEntryTable(tool, drive, table, count);
    return count;
}

// A wide row files itself by its flags; a row shorter than its record carries no type.
uint32_t wideRowTypes(std::span<const uint8_t> row) {
    const std::optional<TEntryRowWide> wide = TEntryRowWide::read(row);
    if (!wide) return 0;
    uint32_t types = 0;
    if (wide->ManualFlag != 0) types |= typeBit(1);
    if (wide->AlarmFlag != 0) types |= typeBit(2);
    if (wide->TimerFlag != 0) types |= typeBit(4);
    return types;
}

}  // namespace

std::optional<AudioFormat> wideBlockAudioFormat(const AudioSource&) {
    return AudioFormat{.channels = 1, .samplesPerSecond = kRateWide};
}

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
    .audioFormat = wideBlockAudioFormat,
};

}  // namespace storage
