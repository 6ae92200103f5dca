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

}  // namespace platform
