/*
 * Reads a wide block's header and answers what its items are: their count, each item, the sector
 * each starts at, the sectors between one item and the next, and the next time value of the same
 * camera. readHeader must come first, since every other query reads the header it holds.
 */
#include "export/walks/WideBlockItems.h"

#include <algorithm>

#include "storage/records/ByteReader.h"

namespace exporting {

void WideBlockItems::readHeader(int64_t unit) { reader_.readWideBlockHeader(header_, unit); }

uint32_t WideBlockItems::countOf(const Header& header) {
    const uint32_t count = *records::ByteReader(header).field<&TWideBlockHeader::ItemCount>();
    // A count above the maximum means no valid items, so every item lookup then returns an empty
    // item.
    return count <= records::kMaxWideBlockItems ? count : 0;
}

TWidePictureItem WideBlockItems::itemOf(const Header& header, uint32_t k) {
    if (k >= countOf(header)) return {};
    return *records::ByteReader(header).element<&TWideBlockHeader::Items>(k);
}

uint32_t WideBlockItems::itemCount() const { return countOf(header_); }

TWidePictureItem WideBlockItems::item(uint32_t k) const { return itemOf(header_, k); }

bool WideBlockItems::isPictureOf(uint32_t k, int selChannel) const {
    const TWidePictureItem listed = item(k);
    // selChannel counts cameras from 1 while the item's Channel counts from 0.
    return listed.SkipFlag != records::kWideAudioItem && int(listed.Channel) + 1 == selChannel;
}

std::optional<int32_t> WideBlockItems::nextTimeOfCamera(uint32_t k) const {
    const TWidePictureItem listed = item(k);
    for (uint32_t next = k + 1; next < itemCount(); ++next)
        if (isPictureOf(next, int(listed.Channel) + 1)) return item(next).TimeMs;
    return std::nullopt;
}

uint32_t WideBlockItems::sectorOf(int64_t unit, uint32_t item) const {
    return reader_.unitSector(unit) + static_cast<uint32_t>(int32_t(itemOf(header_, item).SectorOffset));
}

WideBlockItems::AudioRecord WideBlockItems::readAudioRecord(const WalkItem& item) {
    AudioRecord record;
    record.bytes = reader_.readAudioRecord(item.sector, record.stamp);
    const uint32_t room = roomOf(item.unit, item.item);
    // An empty record is lost only when its item spans more than one sector; a room of 3 allows at
    // most 2 sectors' bytes of samples.
    record.lost = record.bytes < 0 || (record.bytes == 0 && room > 1);
    if (record.lost) record.mostSamples = room > 1 ? int64_t(room - 1) * TNoxTool::kSectorBytes : 0;
    return record;
}

uint32_t WideBlockItems::roomOf(int64_t unit, uint32_t k) const {
    // The last item has no following item to measure against, so its room is 0.
    if (k + 1 >= itemCount()) return 0;
    const uint32_t first = sectorOf(unit, k);
    const uint32_t next = sectorOf(unit, k + 1);
    return next > first ? next - first : 0;
}

}  // namespace exporting
