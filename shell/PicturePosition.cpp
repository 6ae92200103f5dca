/*
 * Reads the item tables of default and wide block headers and turns a bar position into a block,
 * an item and a sector address. placePicture divides the position by the layout's positions per
 * block and spreads the remainder over itemCountOf's count. It may then move item 0 to item 1
 * through pictureItem before itemAddress adds base, block and item offset. Fields a short header
 * cannot supply read as 0, or as a skip item, so such a header places every position at item 0.
 */
#include "shell/PicturePosition.h"

#include <algorithm>

#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"

namespace shell {
namespace {

uint32_t maxItems(const BlockLayout& layout) {
    return layout.table == ItemTable::Wide ? records::kMaxWideBlockItems : records::kMaxBlockItems;
}

uint32_t itemOffset(const BlockLayout& layout, std::span<const uint8_t> header, uint32_t item) {
    if (layout.table == ItemTable::Wide) {
        const auto listed = records::ByteReader(header).element<&TWideBlockHeader::Items>(item);
        // The wide offset is a signed 16-bit value widened through int32_t, so an offset of -2
        // becomes 0xFFFFFFFE and takes 2 off the address sum modulo 2^32.
        return listed ? uint32_t(int32_t(listed->SectorOffset)) : 0;
    }
    return TBlockHeader::itemOffsetIn(header, item).value_or(0);
}

}  // namespace

uint32_t itemCountOf(const BlockLayout& layout, std::span<const uint8_t> header) {
    const records::ByteReader reader(header);
    const uint32_t count = (layout.table == ItemTable::Wide ? reader.field<&TWideBlockHeader::ItemCount>()
                                                            : reader.field<&TBlockHeader::ItemCount>())
                               .value_or(0);
    // A count above the table's maximum, 400 on a default block for example, becomes 0, and
    // placePicture then puts every position at item 0.
    return count <= maxItems(layout) ? count : 0;
}

bool hasAudioPart(std::span<const uint8_t> header) {
    return records::ByteReader(header).field<&TBlockHeader::AudioPartFlag>().value_or(0) == 1;
}

bool isSkipItem(std::span<const uint8_t> header, uint32_t item) {
    const auto listed = records::ByteReader(header).element<&TWideBlockHeader::Items>(item);
    // An item beyond the header reads as a skip item, so nearestChannelItems passes over it.
    return !listed || listed->SkipFlag != records::kWidePictureItem;
}

uint8_t itemChannel(std::span<const uint8_t> header, uint32_t item) {
    const auto listed = records::ByteReader(header).element<&TWideBlockHeader::Items>(item);
    return listed ? listed->Channel : 0;
}

std::array<std::optional<uint32_t>, kSplitChannels> nearestChannelItems(const BlockLayout& layout,
                                                                        std::span<const uint8_t> header,
                                                                        uint32_t item) {
    std::array<std::optional<uint32_t>, kSplitChannels> nearest{};
    const uint32_t items = itemCountOf(layout, header);
    const auto take = [&](uint32_t j) {
        const uint8_t channel = itemChannel(header, j);
        // A channel of 8 or more lies outside the array. A channel already filled keeps its item,
        // because the backward pass runs first and finds the nearer one.
        if (isSkipItem(header, j) || channel >= kSplitChannels || nearest[channel]) return;
        nearest[channel] = j;
    };
    // Walks back from the item itself, clamped to the last item: item 5 in a 3-item block starts
    // at item 2.
    for (uint32_t j = std::min(item + 1, items); j-- > 0;) take(j);
    // Forward pass: only channels still empty take their first picture item after the given one.
    for (uint32_t j = item + 1; j < items; ++j) take(j);
    return nearest;
}

uint32_t itemAddress(const BlockLayout& layout, std::span<const uint8_t> header, uint32_t base, int32_t block,
                     uint32_t item) {
    return base + uint32_t(block) * records::kBlockSectors + itemOffset(layout, header, item);
}

uint32_t pictureItem(const BlockLayout& layout, std::span<const uint8_t> header, uint32_t item) {
    // Item 1 is taken only when a second item exists, so a block whose single item is audio keeps
    // item 0.
    return item == 0 && itemCountOf(layout, header) > 1 && hasAudioPart(header) ? 1 : item;
}

PicturePlace placePicture(uint32_t position, const BlockLayout& layout, std::span<const uint8_t> header,
                          uint32_t base, AudioRule audio) {
    const uint32_t p = layout.positionsPerBlock;
    const uint32_t items = itemCountOf(layout, header);
    PicturePlace place;
    place.block = int32_t(position / p);
    // Worked example: position 1000 with P 300 and 30 items gives block 3 and item (100 x 30) /
    // 300 = 10.
    place.item = uint32_t((uint64_t(position % p) * items) / p);
    if (audio == AudioRule::Apply) place.item = pictureItem(layout, header, place.item);
    place.address = itemAddress(layout, header, base, place.block, place.item);
    return place;
}

}  // namespace shell
