// Pages from the kernel: the buffer ends where the guard page begins.
#include "platform/GuardedBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace platform {

GuardedBuffer::GuardedBuffer(size_t bytes) : size_(bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: 5000 bytes with 4096-byte pages give 8192.
    const size_t usable = (bytes + page - 1) / page * page;
    mappingBytes_ = usable + page;
    mapping_ = mmap(nullptr, mappingBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::bad_alloc();
    auto* base = static_cast<uint8_t*>(mapping_);
    if (mprotect(base + usable, page, PROT_NONE) != 0) {
        munmap(mapping_, mappingBytes_);
        throw std::bad_alloc();
    }
    // Places the start so the last byte sits right before the guard page: 5000 bytes begin 3192
    // bytes into the mapping.
    data_ = base + usable - bytes;
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mappingBytes_); }

}  // namespace platform
