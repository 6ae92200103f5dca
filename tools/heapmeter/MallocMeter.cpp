#include "tools/heapmeter/MallocMeter.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_MALLOC_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_MALLOC_HOOKS 1
#endif
#endif

#ifdef QUILLON_MALLOC_HOOKS
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
size_t __sanitizer_get_current_allocated_bytes();
}
#endif

namespace mallocmeter {
namespace {

std::atomic<size_t> inUse{0};
std::atomic<size_t> peak{0};

#ifdef QUILLON_MALLOC_HOOKS
void onMalloc(const volatile void*, size_t bytes) {
    const size_t now = inUse += bytes;
    size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

// The hook runs before the block is given back, while its size is still known.
void onFree(const volatile void* block) { inUse -= __sanitizer_get_allocated_size(block); }

// Blocks taken before the hooks were in place are given back through the
// hook too, so the count starts at the bytes the program holds already.
const bool installed = [] {
    inUse = __sanitizer_get_current_allocated_bytes();
    peak = inUse.load();
    return __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
}();
#else
const bool installed = false;
#endif

}  // namespace

bool available() { return installed; }
size_t bytesInUse() { return inUse.load(); }
size_t peakBytes() { return peak.load(); }
void resetPeak() { peak = inUse.load(); }

}  // namespace mallocmeter
