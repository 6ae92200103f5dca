// One kept block per kind and thread, freed when the thread ends.
#include "RecycledMemory.h"

#include <cstdlib>

namespace pictor {

namespace {

// Larger blocks are returned at once: no picture of the recorders comes
// near this, and a thread should not hold more after an odd one.
constexpr size_t kLargestKept = size_t{16} << 20;

struct KeptBlock {
    void* block = nullptr;
    size_t capacity = 0;
    ~KeptBlock() { std::free(block); }
};

thread_local KeptBlock kept[2];

KeptBlock& slotFor(BlockKind kind) { return kept[kind == BlockKind::bitmap ? 0 : 1]; }

}  // namespace

void* takeBlock(BlockKind kind, size_t bytes, size_t& capacity)
{
    KeptBlock& slot = slotFor(kind);
    if (slot.block != nullptr && slot.capacity >= bytes) {
        void* block = slot.block;
        capacity = slot.capacity;
        slot.block = nullptr;
        slot.capacity = 0;
        return block;
    }
    const size_t rounded = (bytes + 63) & ~size_t{63};
    if (rounded < bytes) return nullptr;
    void* block = std::aligned_alloc(64, rounded == 0 ? 64 : rounded);
    capacity = block != nullptr ? rounded : 0;
    return block;
}

void giveBackBlock(BlockKind kind, void* block, size_t capacity)
{
    if (block == nullptr) return;
    if (capacity > kLargestKept) {
        std::free(block);
        return;
    }
    KeptBlock& slot = slotFor(kind);
    std::free(slot.block);
    slot.block = block;
    slot.capacity = capacity;
}

}  // namespace pictor
