// The device layer under the disk access object: byte transfers on numbered
// drives and reads of recording files. The raw-drive implementation sits on
// platform/; tests put an in-memory or failing device in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileIo.h"
#include "platform/RawDrives.h"

class DriveAccess {
public:
    virtual ~DriveAccess() = default;
    // Bytes read (short at the end of the drive), -1 when the drive cannot be opened or read.
    virtual int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) = 0;
    // Bytes written, -1 when the drive cannot be opened or written.
    virtual int64_t write(int drive, uint64_t byteOffset, const void* source, size_t n) = 0;
    // Size in bytes, -1 when the drive cannot be opened.
    virtual int64_t sizeBytes(int drive) = 0;
    // The drive's geometry as a fixed disk reports it; false when it cannot be had.
    virtual bool geometry(int drive, platform::DriveGeometry& geometry) = 0;
    // What is kept open of the drive is let go: its disk may have changed.
    virtual void forget(int /*drive*/) {}
    // Bytes read from a recording file (0 past its end), -1 when it cannot be
    // opened or read. Every device reads files from the file system; one that
    // watches its transfers sees these too.
    virtual int64_t readFile(const std::string& path, uint64_t byteOffset, void* destination, size_t n) {
        return platform::readFileAt(path, byteOffset, destination, n);
    }
};

// The process's raw drives (QUILLON_DRIVES or /dev/sdX).
DriveAccess& rawDriveAccess();
