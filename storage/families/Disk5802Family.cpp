// The 5802 disk family: recorders whose sector 0 carries the 5802 signature,
// listed by the 5802 library's walk along a stream of linked headers, which
// also gives the disk's alarm records (Disk5802List.cpp). Its pictures carry no
// fields of their own.
#include "storage/families/Disk5802Family.h"

#include <cstring>
#include <optional>

#include "storage/AudioFormats.h"
#include "storage/DiskMarks.h"
#include "storage/DiskScan.h"
#include "storage/RecorderFamily.h"
#include "storage/TypeIndex.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

bool carriesSignature5802(const DiskMarks& marks) {
    return std::memcmp(marks.sector0.data(), records::kDiskSignature5802, sizeof records::kDiskSignature5802) == 0;
}

// Tried first: its signature decides before any tag sector is looked at.
constexpr DiskMark kMarks5802[] = {
    {.order = 1, .models = "5802/5805/5808", .probe = &kSignatureProbe, .carries = carriesSignature5802,
     .takeAreas = nullptr, .takenText = "OK \n"},
};

constexpr int kRate5802 = 41100;

uint32_t load5802List(TNoxTool& tool, int drive, std::span<uint8_t> table,
                      const std::function<bool(uint32_t, uint32_t)>& progress) {
    uint32_t count = 0;
    Load5802List(tool, drive, table, count, progress);
    return count;
}

// A 5802 row is a manual recording unless its type flag says otherwise; a
// row shorter than its record carries no type.
uint32_t row5802Types(std::span<const uint8_t> row) {
    const std::optional<TEntryRow5802> entry = TEntryRow5802::read(row);
    return entry && entry->TypeFlag == 0 ? typeBit(1) : 0;
}

// By the channels the stream header names; nothing for a header whose
// channel count is not 1 or 2, which no output plays.
std::optional<AudioFormat> streamHeaderAudioFormat(const AudioSource& source) {
    const int channels = source.streamHeaderByte1 >> 4;
    if (channels != 1 && channels != 2) return std::nullopt;
    return AudioFormat{.channels = channels, .samplesPerSecond = kRate5802};
}

}  // namespace

const RecorderFamily kDisk5802Family{
    .recordingFiles = false,
    .marks = kMarks5802,
    .entryRowBytes = TEntryRow5802::kBytes,
    .entryTable = [](const DiskScanTables& tables) { return tables.EntryTable5802; },
    .loadEntries = load5802List,
    .loadsAlarms = true,
    .rowTypes = row5802Types,
    .repairEntries = nullptr,
    .storeEntrySizes = nullptr,
    .pictureSizes = {.streamSizes = true},
    .picturesCarryFacts = false,
    .audioFormat = streamHeaderAudioFormat,
};

}  // namespace storage
