// The in-memory DriveAccess of the tests, the fuzz targets and the benchmarks:
// drives are byte vectors, every transfer is logged, and faults can be
// injected (a missing drive, short reads). A drive keeps its size: a write
// past its end fails, as on a real drive, so hostile input cannot make it grow.
// Recording files are read from the file system as the program reads them,
// and logged with the drives' transfers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "storage/DriveAccess.h"

class MemoryDrives : public DriveAccess {
public:
    struct Transfer {
        int drive;  // -1 for a file's
        uint64_t byteOffset;
        size_t bytes;
        bool write;
        std::string file;  // the recording file read; empty for a drive's transfers
    };

    std::vector<uint8_t>& drive(int number) { return drives_[number]; }
    void removeDrive(int number) { drives_.erase(number); }
    // Reads return at most this many bytes (simulates a device that comes back short).
    void limitReadsTo(size_t bytes) { readLimit_ = bytes; }
    // Geometry reports this size instead of the vector's (for very large disks).
    void reportSize(int number, uint64_t bytes) { reportedSizes_[number] = bytes; }

    const std::vector<Transfer>& transfers() const { return transfers_; }
    void clearTransfers() { transfers_.clear(); }

    int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) override;
    int64_t write(int drive, uint64_t byteOffset, const void* source, size_t n) override;
    int64_t sizeBytes(int drive) override;
    bool geometry(int drive, platform::DriveGeometry& geometry) override;
    int64_t readFile(const std::string& path, uint64_t byteOffset, void* destination, size_t n) override;

private:
    std::map<int, std::vector<uint8_t>> drives_;
    std::map<int, uint64_t> reportedSizes_;
    std::vector<Transfer> transfers_;
    size_t readLimit_ = SIZE_MAX;
};
