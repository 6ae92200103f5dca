// The row selections' rules as data: the range of the position scroll bar
// an entry gets, and the video standard a picture's size code names in each
// family and case.
#pragma once

#include <cstdint>
#include <optional>

namespace shell {

// Default disks, 300 positions to each block of the entry: every block from
// the first to the one that holds the last sector (d = last - first sectors,
// unsigned), whatever the blocks hold; a last sector within a block's four
// header sectors lists no picture there and adds no block.
int32_t defaultPositionMaximum(uint32_t firstSector, uint32_t lastSector);
// Wide disks, 250 positions to a block: B x 250 + 249 with B = d / 4096.
int32_t widePositionMaximum(uint32_t firstSector, uint32_t lastSector);
// The blocks of a recording file: its whole 2 MB blocks and a trailing
// part-block that holds more than a header, counted as the disk's last
// block is.
uint64_t fileBlockCount(uint64_t fileBytes);
// Recording files, 300 positions to each block; none for a file without a
// block past its header, whose range end the scroll bar would refuse.
std::optional<int32_t> filePositionMaximum(uint64_t fileBytes);

// The size-code sets of one row of the standard table.
enum class StandardCase {
    Wide,             // 3, 4, 9, 11, 12, 13 NTSC; 5, 6, 10, 14, 15, 16 PAL
    Disk5802,         // 18, 4 NTSC; 17, 6 PAL (the list is not refilled)
    LayoutBlocks,     // default disks case A, recording files of format 4 and others: 7, 9 / 8, 10
    FramePictures,    // default disks case B: 7, 9, 4 / 8, 10, 6
    FieldPictures,    // default disks case C, plain recording files: 3, 4 / 5, 6
};

inline constexpr int kNtsc = 1;
inline constexpr int kPal = 2;

// 1 NTSC, 2 PAL, none for a code in neither set.
std::optional<int> standardForSizeCode(StandardCase standardCase, int sizeCode);

}  // namespace shell
