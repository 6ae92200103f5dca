// The two large blocks of every decode, the bitmap's pixels and the
// decoder's work area, are kept by the thread after use and handed out again
// to its next decode. Fresh large blocks come from the operating system as
// untouched pages, and faulting them in costs as much as decoding a picture.
#pragma once

#include <cstddef>

namespace pictor {

enum class BlockKind { bitmap, workArea };

// A 64-byte aligned block of at least bytes, or null; capacity receives its
// real size, to be handed back with it.
void* takeBlock(BlockKind kind, size_t bytes, size_t& capacity);

// Keeps the block for the next takeBlock of this thread (or frees it when it
// is too large to keep). A null block is ignored.
void giveBackBlock(BlockKind kind, void* block, size_t capacity);

}  // namespace pictor
