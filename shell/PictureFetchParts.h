// What the picture fetch's files and the families' roads share: a recording
// file's block size, an entry row's first sector and the placement of a
// position among the items of wide blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "shell/PicturePosition.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {

inline constexpr uint64_t kFileBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;

inline uint32_t firstSectorOf(std::span<const uint8_t> row) {
    return records::ByteReader(row).field<&TEntryRow::FirstSector>().value_or(0);
}

// The picture a later fetch of wide-item blocks shows at the position, whose
// block `header` holds: the placed item or, past items marked skip, the next
// picture item, in the blocks after it while readLater finds them. False when
// the entry holds no picture from there on, or none within a damaged
// stretch's length; `place` then tells where the walk ended.
bool placeAmongSkipItems(uint32_t position, const BlockLayout& layout, uint32_t base, std::span<uint8_t> header,
                         const std::function<bool(int32_t block, std::span<uint8_t> header)>& readLater, PicturePlace& place);

}  // namespace shell
