// One row of the File Mode table: a recording file of the chosen folder with
// its times and NVR flag. Paths keep the file system's bytes and any length.
#pragma once

#include <cstdint>
#include <string>

#include "storage/records/RecTime.h"

struct TVodFileRow {
    int32_t FileCount = 0;   // files in the scan that built the table, the same in every row
    std::string FilePath;    // folder, "/", name
    std::string FileName;
    uint64_t FileSize = 0;   // bytes
    TRecTime StartTime{};    // its type byte files the row by recording type
    TRecTime EndTime{};
    int32_t NvrFlag = 0;     // 1 when block 0's header carries the NVR mark
};
