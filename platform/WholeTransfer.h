// Reading and writing a span of a file or drive at an offset through one
// descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// pread until n bytes are in or the end is reached; an interrupted call is
// retried. Returns the bytes read, short only at the end; -1 when nothing
// could be read.
int64_t preadWhole(int fd, uint64_t byteOffset, void* destination, size_t n);

// pwrite until n bytes are out; an interrupted call is retried. Returns the
// bytes written; -1 when a write failed.
int64_t pwriteWhole(int fd, uint64_t byteOffset, const void* source, size_t n);

}  // namespace platform
