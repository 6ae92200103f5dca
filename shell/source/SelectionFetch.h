// The picture fetch as the row selections see it: the first picture of the
// entry a selection makes current, read once and shown, and the channel
// layout of the block it read. The live picture fetch implements it; the
// reads of a disk family's entries are that family's (shell/families/).
#pragma once

#include <cstdint>
#include <optional>

#include "shell/source/SelectionRules.h"

struct TVodFileRow;

namespace shell {

// What reading an entry's first block found.
struct EntryStart {
    // The entry's first sector: one block on where block 0's header is not
    // valid and the next block's is.
    uint32_t firstSector = 0;
    int sizeCode = -1;  // of the first picture, -1 when it cannot be read or decoded
    // Wide disks: the entry's last sector as far as its blocks hold it.
    uint32_t lastSector = 0;
    // Recording files whose road sizes pictures as wide blocks do: the size
    // codes that tell the standard from the first picture's, in place of the
    // view's; none where the view's stand.
    std::optional<StandardCase> standardCase = std::nullopt;
};

class SelectionFetch {
public:
    virtual ~SelectionFetch() = default;
    // Recording files: block 0 of the file and its first picture, read once,
    // the file's road's way.
    virtual EntryStart readFileEntry(const TVodFileRow& file) = 0;
    // The entry's first picture as its read took it, drawn at the bar's first
    // position; the fetches after it go on from there.
    virtual void showEntryStart() = 0;
    // The next fetch is the entry's first: a selection that draws nothing.
    virtual void startEntry() = 0;
    // The channel layout of the current default-format block.
    virtual uint32_t blockChannelLayout() const = 0;
};

}  // namespace shell
