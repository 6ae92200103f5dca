/*
 * Replaces the global operator new and delete forms with a malloc-backed allocator that stores
 * each block's requested size in a field ahead of the pointer it returns. release reads that field
 * back to subtract from the shared inUse counter. allocate adds to inUse and raises peak.
 */
#include "tools/heapmeter/HeapMeter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace heapmeter {
namespace {

std::atomic<size_t> inUse{0};
std::atomic<size_t> peak{0};

// Each block carries its size in front, so that a delete knows what it gives back.
constexpr size_t kSizeField = alignof(std::max_align_t);

void* allocate(size_t n) {
    auto* block = static_cast<unsigned char*>(std::malloc(n + kSizeField));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = n;
    const size_t now = inUse += n;
    size_t seen = peak.load();
    // Retries when another thread has changed peak meanwhile, and stops once peak is at least now.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return block + kSizeField;
}

void* allocateOrThrow(size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}

void release(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kSizeField;
    inUse -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

}  // namespace

size_t bytesInUse() { return inUse.load(); }
size_t peakBytes() { return peak.load(); }
// The new peak starts at the bytes in use now, not at zero.
void resetPeak() { peak = inUse.load(); }

}  // namespace heapmeter

void* operator new(size_t n) { return heapmeter::allocateOrThrow(n); }
void* operator new[](size_t n) { return heapmeter::allocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return heapmeter::allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return heapmeter::allocate(n); }
void operator delete(void* p) noexcept { heapmeter::release(p); }
void operator delete[](void* p) noexcept { heapmeter::release(p); }
void operator delete(void* p, size_t) noexcept { heapmeter::release(p); }
void operator delete[](void* p, size_t) noexcept { heapmeter::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heapmeter::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heapmeter::release(p); }
