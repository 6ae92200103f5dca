// The recording files of File Mode: a plain file holds a default disk's
// blocks, a file whose first block carries the NVR mark holds wide blocks.
// Neither has an entry index; the folder scan lists them. Each sounds as the
// disk family whose blocks it holds.
#include "storage/AudioFormats.h"
#include "storage/RecorderFamily.h"
#include "storage/VodFileRow.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/families/WideDiskFamily.h"

namespace storage {

const RecorderFamily kRecordingFileFamily{
    .recordingFiles = true,
    .marks = {},
    .entryRowBytes = 0,
    .entryTable = nullptr,
    .loadEntries = nullptr,
    .loadsAlarms = false,
    .rowTypes = nullptr,
    .repairEntries = nullptr,
    .storeEntrySizes = nullptr,
    .pictureSizes = {},
    .picturesCarryFacts = true,
    .audioFormat = codedAudioFormat,
};

const RecorderFamily kNvrFileFamily{
    .recordingFiles = true,
    .marks = {},
    .entryRowBytes = 0,
    .entryTable = nullptr,
    .loadEntries = nullptr,
    .loadsAlarms = false,
    .rowTypes = nullptr,
    .repairEntries = nullptr,
    .storeEntrySizes = nullptr,
    .pictureSizes = {.wideSizes = true},
    .picturesCarryFacts = true,
    .audioFormat = wideBlockAudioFormat,
};

const RecorderFamily& familyOfFile(const TVodFileRow& file) {
    return file.NvrFlag == 1 ? kNvrFileFamily : kRecordingFileFamily;
}

}  // namespace storage
