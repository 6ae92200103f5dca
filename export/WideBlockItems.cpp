#include "export/WideBlockItems.h"

#include <algorithm>

#include "storage/TNoxTool.h"
#include "storage/records/ByteReader.h"

namespace exporting {
namespace {

constexpr size_t kItemCountOffset = 20;
constexpr size_t kItemTableOffset = 48;

}  // namespace

WideBlockItems::WideBlockItems(TNoxTool& nox, int disk, uint32_t entryFirstSector)
    : nox_(nox), disk_(disk), entryFirstSector_(entryFirstSector) {}

void WideBlockItems::read(Header& header, int64_t unit) {
    nox_.ReadBlockHeaderNvr(header, disk_, entryFirstSector_ + static_cast<uint32_t>(unit));
}

void WideBlockItems::readHeader(int64_t unit) { read(header_, unit); }

uint32_t WideBlockItems::countOf(const Header& header) {
    const uint32_t count = records::le32(header.data() + kItemCountOffset);
    return count <= records::kMaxWideBlockItems ? count : 0;
}

TWidePictureItem WideBlockItems::itemOf(const Header& header, uint32_t k) {
    if (k >= countOf(header)) return {};
    return *TWidePictureItem::read(
        std::span<const uint8_t>(header).subspan(kItemTableOffset + k * TWidePictureItem::kBytes));
}

uint32_t WideBlockItems::itemCount() const { return countOf(header_); }

TWidePictureItem WideBlockItems::item(uint32_t k) const { return itemOf(header_, k); }

uint32_t WideBlockItems::sectorOf(int64_t unit, uint32_t item) const {
    return entryFirstSector_ + static_cast<uint32_t>(unit) +
           static_cast<uint32_t>(int32_t(itemOf(header_, item).SectorOffset));
}

bool WideBlockItems::anyAudioRecordOf(int channel, int64_t firstUnit, int64_t lastUnit) {
    Header aside{};
    for (int64_t unit = firstUnit; unit <= lastUnit; unit += records::kBlockSectors) {
        read(aside, unit);
        for (uint32_t k = 0; k < countOf(aside); ++k) {
            const TWidePictureItem listed = itemOf(aside, k);
            if (listed.SkipFlag == kWideAudioItem && int(listed.Channel) == channel) return true;
        }
    }
    return false;
}

int WideBlockItems::readAudioRecord(uint32_t sector, uint32_t& stamp) {
    stamp = 0;
    return nox_.ReadRecordToStream(disk_, sector, audio_, stamp);
}

std::span<const uint8_t> WideBlockItems::audioBytes(size_t n) const {
    return std::span<const uint8_t>(nox_.RecordBuffer).first(std::min(n, nox_.RecordBuffer.size()));
}

}  // namespace exporting
