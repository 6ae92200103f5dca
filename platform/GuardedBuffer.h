// Bytes whose last one is followed at once by a page that can be neither read
// nor written, so that a read or write one byte past the end faults where it
// happens: for the fuzz targets and tests that must catch a decoder reaching
// past the memory it was given, which a heap block's slack would hide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class GuardedBuffer {
public:
    // Throws std::bad_alloc when the pages cannot be had.
    explicit GuardedBuffer(size_t bytes);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* data() { return data_; }
    size_t size() const { return size_; }
    std::span<uint8_t> bytes() { return {data_, size_}; }

private:
    void* mapping_ = nullptr;
    size_t mappingBytes_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace platform
