// How far a recording's own blocks reach into what its row claims. A damaged
// row can claim far more than the recorder wrote: up to the last sector a
// 32-bit address names, past the drive's end, over empty blocks or over
// another recording's; a recording file can go on in zeros past its
// pictures. The position bars of wide recordings (the main form's and the
// export dialog's), the fetch's walks, the dialog's searches over the
// recording's blocks and the time search keep to what the blocks hold, so a
// claim costs nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "storage/RecorderMoments.h"
#include "storage/records/RecTime.h"

class SectorReader;
class TNoxTool;

// Blocks that hold none of a recording, in a row, after which it has ended
// (or a walk looking for its next picture gives up): 128 MB, more than any
// damaged stretch of a disk that still holds the recording behind it, and
// few enough reads to end a claim of terabytes at once.
inline constexpr uint32_t kLongestLostBlockRun = 64;

struct WideRowClaim {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
    TRecTime start{};  // the row's times
    TRecTime end{};
};

// The two formats of 2 MB blocks; their headers keep the item count and the
// start time at the same places, and list at most 300 and 250 items.
enum class BlockFormat { Default, Wide };

// The blocks a row claims, from its first, as the reach reads them.
class ClaimedBlocks {
public:
    virtual ~ClaimedBlocks() = default;
    // Those of the claimed blocks that begin on the medium, at least one.
    virtual uint64_t blocksOnMedium() = 0;
    // The block's header (2048 bytes); false when it cannot be read.
    virtual bool readHeader(uint64_t block, std::span<uint8_t> header) = 0;
};

// The number of blocks from the row's first that hold the recording, at
// least one. A block is the recording's own when its header lists items and,
// where the times can be told, it starts within the row's times (start and
// end). Every claimed block on the medium counts when the last of them is
// the recording's own, which costs one header read; otherwise the blocks are
// followed from the first, up to the last own block before a run of
// kLongestLostBlockRun that are not.
uint32_t blocksPresent(ClaimedBlocks& blocks, BlockFormat format, std::optional<MomentSeconds> start,
                       std::optional<MomentSeconds> end);

// A row on a drive: the sectors it claims and its times.
struct RowClaim {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
    std::optional<MomentSeconds> start;
    std::optional<MomentSeconds> end;
};

// The same on a drive: the blocks the row claims, the last being the one
// that holds its last sector, that begin on the drive.
uint32_t blocksPresent(SectorReader& sectors, const RowClaim& claim, BlockFormat format);
uint32_t wideBlocksPresent(SectorReader& sectors, const WideRowClaim& claim);

// The blocks of a recording file, the last one however little of it the
// file holds.
uint64_t fileBlocks(uint64_t fileBytes);
// The same for a recording file of fileBytes bytes, with its row's times,
// read through the disk tool.
uint32_t fileBlocksPresent(TNoxTool& tool, const std::string& path, uint64_t fileBytes, BlockFormat format,
                           std::optional<MomentSeconds> start, std::optional<MomentSeconds> end);

// The row's last sector, cut back to the last sector of the blocks present;
// a row whose last sector lies before its first claims up to the last sector
// a 32-bit address names, and the answer never lies past it.
uint32_t wideLastSectorPresent(SectorReader& sectors, const WideRowClaim& claim);
