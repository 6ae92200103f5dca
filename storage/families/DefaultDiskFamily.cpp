// The default disk family: JPEG and MPEG-4 recorders whose disks carry the
// 2.1 tag or an area label, indexed by rings or slot tables of 128-byte rows
// (DefaultDiskIndex.cpp, DefaultDiskSlotTables.cpp), with the repairs of what
// the recorder left unwritten (DefaultDiskOpenBlockRepair.cpp,
// DefaultDiskEndTimes.cpp).
#include "storage/families/DefaultDiskFamily.h"

#include <array>

#include "storage/AudioFormats.h"
#include "storage/DiskMarks.h"
#include "storage/DiskScan.h"
#include "storage/DriveSectorReader.h"
#include "storage/RecorderFamily.h"
#include "storage/TypeIndex.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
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

constexpr int kRateHigh = 21150;
constexpr int kRateLow = 10725;
constexpr int kRateDefault = 7300;

uint32_t loadEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table,
                        const std::function<bool(uint32_t, uint32_t)>&) {
    uint32_t count = 0;
    LoadEntryTable(tool, drive, table, count);
    return count;
}

// A row shorter than its record carries no type.
uint32_t defaultRowTypes(std::span<const uint8_t> row) {
    const records::ByteReader entry(row);
    if (!entry.has(0, TEntryRow::kBytes)) return 0;
    return typeOfTypeByte(*entry.field<&TRecTime::Type>(records::kFieldOffset<&TEntryRow::StartTime>));
}

// Rows whose end time the recorder never wrote take it from their last block.
uint32_t repairEndTimes(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t count) {
    DriveSectorReader sectors(tool, drive);
    return repairDefaultEndTimes(sectors, table, count);
}

}  // namespace

std::optional<AudioFormat> codedAudioFormat(const AudioSource& source) {
    if (source.RecordFormat >= records::kFieldRecordFormat2 && source.RecordFormat <= records::kLayoutRecordFormat) {
        return AudioFormat{.channels = source.AudioChannelCode == 2 ? 2 : 1,
                           .samplesPerSecond = source.AudioRateCode == 2 ? kRateHigh : kRateLow};
    }
    return AudioFormat{.channels = 1, .samplesPerSecond = kRateDefault};
}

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
    .audioFormat = codedAudioFormat,
};

}  // namespace storage
