// Byte reads and writes of ordinary files at 64-bit offsets, so that
// recording files of 4 GB and more read right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Only regular files are read or written: anything else counts as not opened.

// Reads up to n bytes at the offset. Returns the bytes read (0 past the end),
// or -1 when the file cannot be opened or read.
int64_t readFileAt(const std::string& path, uint64_t byteOffset, void* destination, size_t n);

// Writes n bytes at the offset, creating the file when missing. Returns the
// bytes written, or -1 when the file cannot be opened or written.
int64_t writeFileAt(const std::string& path, uint64_t byteOffset, const void* source, size_t n);

// The names of the regular files in a folder (links followed), in no order.
std::vector<std::string> listRegularFiles(const std::string& folder);

// The size of a regular file in bytes, -1 when it cannot be examined.
int64_t fileSizeBytes(const std::string& path);

// A regular file opened for reading once, for a reader that reads it several
// times (the folder scan reads two or more block headers of each file).
class RegularFile {
public:
    // Not open when the path names no regular file or it cannot be opened.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The size when it was opened, 0 when not open.
    uint64_t sizeBytes() const { return sizeBytes_; }
    // As readFileAt: the bytes read (0 past the end), -1 when not open or the read failed.
    int64_t readAt(uint64_t byteOffset, void* destination, size_t n) const;
    // The first offset at or after byteOffset that holds data; sizeBytes()
    // when only a hole (or nothing) lies beyond. The bytes before it read as
    // zeros. A file system that keeps no holes reports every offset as data.
    uint64_t dataFrom(uint64_t byteOffset) const;

private:
    int fd_ = -1;
    uint64_t sizeBytes_ = 0;
};

}  // namespace platform
