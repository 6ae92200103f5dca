// The File Mode folder scan: the .VOD files of a folder become rows with the
// start and end time found in their block headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/VodFileRow.h"

// The table holds as many files as the per-type lists can number.
constexpr size_t kMaxVodFiles = 4000;

// The names of the regular files of the folder whose extension is .VOD in any
// letter case, sorted as the file list shows them (letter case ignored).
std::vector<std::string> listVodFiles(const std::string& folder);

// Builds one row per file of listVodFiles (at most kMaxVodFiles; the rest are
// dropped with a trace line). progress receives 0..99 before each file.
// nvrSeen is set to true when a file carries the NVR mark.
std::vector<TVodFileRow> scanVodFolder(const std::string& folder, bool& nvrSeen,
                                       const std::function<void(int percent)>& progress = {});

// The row of one file (FileCount left 0).
TVodFileRow scanVodFile(const std::string& folder, const std::string& name);

// The bytes of one recording file as the scan reads them.
class VodFileBytes {
public:
    virtual ~VodFileBytes() = default;
    virtual uint64_t sizeBytes() const = 0;
    // The bytes read (0 past the end), -1 when the read failed.
    virtual int64_t readAt(uint64_t byteOffset, void* destination, size_t n) const = 0;
    // The first offset at or after byteOffset that holds data, sizeBytes()
    // when none does: the bytes before it read as zeros. Every offset may
    // count as data.
    virtual uint64_t dataFrom(uint64_t byteOffset) const = 0;
};

// The start and end time and the NVR flag of the file, from its block
// headers. Blocks that hold no data (the holes of a sparse file) are known
// to be undated without reading them, so the headers read follow the data
// the file holds, not its size.
void findVodTimes(const VodFileBytes& file, TVodFileRow& row);
