/*
 * Walks a 5802 recording's chain of stream headers. The constructor fixes the bounds: the entry's
 * sectors, the drive's size and the last running number. startWith or startAt sets the first
 * header. Each advance reads the sector the current header names and keeps it only if it passes
 * every bound. The free functions take a picture's sector from a single header.
 */
#include "export/StreamChain5802.h"

#include <algorithm>
#include <array>

#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"

namespace exporting {
namespace {

constexpr size_t kFirstPictureItem = 1;
constexpr uint8_t kCameraBits = 0x0F;

// Item offsets are signed and count from the base sector; the sum wraps as
// 32-bit sector addresses do.
uint32_t itemSector(const TBlockHeader5802& header, const TStreamItem5802& item) {
    // For example, base 1000 and an offset whose 32 bits read as -10 give sector 990.
    return header.BaseSector + static_cast<uint32_t>(int32_t(item.SectorOffset));
}

template <typename Wanted>
std::optional<uint32_t> firstPicture(const TBlockHeader5802& header, Wanted wanted) {
    // Item 0 is never looked at, and the first matching picture item in order wins.
    for (size_t k = kFirstPictureItem; k < records::kStreamItems; ++k) {
        const TStreamItem5802& item = header.Items[k];
        if (item.Kind == records::kStreamPictureItem && wanted(item)) return itemSector(header, item);
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint32_t> cameraPictureSector(const TBlockHeader5802& header, int camera) {
    return firstPicture(header,
                        [camera](const TStreamItem5802& item) { return (item.Channel & kCameraBits) + 1 == camera; });
}

std::optional<uint32_t> anyPictureSector(const TBlockHeader5802& header) {
    return firstPicture(header, [](const TStreamItem5802&) { return true; });
}

StreamChain5802::StreamChain5802(TNoxTool& nox, int disk, const TEntryRow5802& entry, uint32_t lastHeaderIndex)
    : nox_(nox),
      disk_(disk),
      firstSector_(entry.FirstSector),
      lastSector_(entry.LastSector),
      diskSectors_(uint64_t(std::max<int64_t>(nox.drives().sizeBytes(disk), 0)) / TNoxTool::kSectorBytes),
      lastNumber_(entry.FirstPosition + StreamBar{StreamBounds::fromRow5802(entry), 0}.headerIndex(lastHeaderIndex)) {}

void StreamChain5802::take(std::span<const uint8_t> bytes) {
    std::array<uint8_t, records::kStreamHeaderBytes> whole{};
    // Bytes beyond a header's size are dropped.
    std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
    header_ = *TBlockHeader5802::read(whole);
}

void StreamChain5802::startWith(std::span<const uint8_t> header) { take(header); }

void StreamChain5802::startAt(uint32_t sector) {
    std::array<uint8_t, records::kStreamHeaderBytes> bytes{};
    uint32_t noted = 0;
    nox_.ReadSectorAt(bytes.data(), disk_, sector, noted);
    startWith(bytes);
}

bool StreamChain5802::nextSectorInside(uint32_t sector) const {
    return sector >= firstSector_ && sector <= lastSector_ && sector < diskSectors_;
}

bool StreamChain5802::advance() {
    const uint32_t next = header_.NextHeaderSector;
    if (!nextSectorInside(next)) return false;
    std::array<uint8_t, records::kStreamHeaderBytes> bytes{};
    uint32_t noted = 0;
    nox_.ReadSectorAt(bytes.data(), disk_, next, noted);
    const TBlockHeader5802 read = *TBlockHeader5802::read(bytes);
    // The number must grow strictly, so a loop back to a header already passed ends the walk. take
    // runs only after every check, so a refused header leaves the current one in place.
    if (read.PositionNumber <= header_.PositionNumber || read.PositionNumber > lastNumber_) return false;
    take(bytes);
    return true;
}

}  // namespace exporting
