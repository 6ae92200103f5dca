// Raw access to the numbered drives of the recorder-disk viewer. Drive N is
// the N-th path of QUILLON_DRIVES when it is set, else /dev/sda, /dev/sdb, ...
// A drive path must name a block device or a regular file (a disk image);
// anything else (a FIFO, a character device, a folder) is no drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The path of drive N, or "" when there is no such drive.
std::string drivePath(int drive);

// Reads up to n bytes at a byte offset through the drive's one read-only
// descriptor, which stays open until a failed read or until the drive is
// forgotten; the drive's path is the one the drive list gave when a drive was
// last forgotten. Small reads that go on shortly after where the last one
// ended are served from a read-ahead window.
// Returns the bytes read (short at the end of the drive), or -1 when the drive
// cannot be opened or the read fails.
int64_t readDrive(int drive, uint64_t byteOffset, void* destination, size_t n);

// Closes the drive's descriptor and reads the drive list again at the next
// read: the disk behind the path, or the list itself, may have changed (a probe
// of the drive does this).
void forgetDrive(int drive);
// The same for every drive.
void forgetDrives();

// Writes n bytes at a byte offset: opens read-write only for this call, syncs
// and closes. Returns the bytes written, or -1 on failure.
int64_t writeDrive(int drive, uint64_t byteOffset, const void* source, size_t n);

// The size of the drive in bytes, -1 when it cannot be opened.
int64_t driveSizeBytes(int drive);

// The geometry a fixed disk reports: 512-byte sectors, 63 sectors per track,
// 255 tracks per cylinder, whole cylinders only.
struct DriveGeometry {
    uint64_t cylinders = 0;
    uint32_t tracksPerCylinder = 0;
    uint32_t sectorsPerTrack = 0;
    uint32_t bytesPerSector = 0;
};

// The geometry reported for a fixed disk of the given size.
DriveGeometry fixedDiskGeometry(uint64_t sizeBytes);

// False when the drive cannot be opened; the geometry is then all zero.
bool driveGeometry(int drive, DriveGeometry& geometry);

}  // namespace platform
