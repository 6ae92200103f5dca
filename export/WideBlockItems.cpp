/*
 * Reads wide-format block headers through the reader and answers item counts, items and item
 * sectors from the header read last. A count above the wide limit reads as zero, so item lookups
 * then return all-zero items.
 */
#include "export/WideBlockItems.h"

#include <algorithm>

#include "storage/records/ByteReader.h"

namespace exporting {
namespace {

constexpr size_t kItemCountOffset = 20;
constexpr size_t kItemTableOffset = 48;

}  // namespace

void WideBlockItems::readHeader(int64_t unit) { reader_.readWideBlockHeader(header_, unit); }

uint32_t WideBlockItems::countOf(const Header& header) {
    const uint32_t count = records::le32(header.data() + kItemCountOffset);
    return count <= records::kMaxWideBlockItems ? count : 0;
}

TWidePictureItem WideBlockItems::itemOf(const Header& header, uint32_t k) {
    if (k >= countOf(header)) return {};
    // Item k starts kItemTableOffset + k * kBytes into the header; item 2 starts at 48 + 2 *
    // kBytes.
    return *TWidePictureItem::read(
        std::span<const uint8_t>(header).subspan(kItemTableOffset + k * TWidePictureItem::kBytes));
}

uint32_t WideBlockItems::itemCount() const { return countOf(header_); }

TWidePictureItem WideBlockItems::item(uint32_t k) const { return itemOf(header_, k); }

uint32_t WideBlockItems::sectorOf(int64_t unit, uint32_t item) const {
    // The offset is read as signed, so a negative one lands before the unit's sector.
    return reader_.unitSector(unit) + static_cast<uint32_t>(int32_t(itemOf(header_, item).SectorOffset));
}

}  // namespace exporting
