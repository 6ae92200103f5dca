// What an export reads from and writes to, injectable so that tests can put
// in-memory drives, a disk that runs out of space or a small part size in
// place of the machine's own.
#pragma once

#include <cstdint>

#include "export/avi/AviPartWriter.h"
#include "export/avi/FreeSpaceCheck.h"

class DriveAccess;

namespace exporting {

struct ExportServices {
    DriveAccess* drives = nullptr;  // nullptr: the machine's raw drives
    FreeSpaceProbe freeSpace;       // empty: the system's own probe
    uint64_t aviPartCapBytes = kAviPartCapBytes;
};

}  // namespace exporting
