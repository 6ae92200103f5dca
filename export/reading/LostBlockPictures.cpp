#include "export/reading/LostBlockPictures.h"

#include <algorithm>
#include <array>
#include <vector>

#include "storage/RecorderMoments.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr uint32_t kSectorBytes = TNoxTool::kSectorBytes;
// The unit is read in a few large reads rather than one a sector.
constexpr uint32_t kChunkSectors = 256;

struct FoundRecord {
    uint32_t sectors;
    MomentSeconds moment;
};

// The record the sector begins, when it begins a picture record of a
// possible length with a time that is a date.
std::optional<FoundRecord> recordAt(std::span<const uint8_t> sector) {
    uint32_t length = 0;
    if (records::recordHead(sector, length) != records::RecordHead::Picture) return std::nullopt;
    const std::optional<TRecTime> time = records::ByteReader(sector).field<&TPictureRecord::Time>();
    const std::optional<MomentSeconds> moment = time ? recorderMoment(*time) : std::nullopt;
    if (!moment) return std::nullopt;
    return FoundRecord{(length + kSectorBytes - 1) / kSectorBytes, *moment};
}

// The times the block's own pictures were recorded between.
struct OwnTimes {
    std::optional<MomentSeconds> notBefore;
    std::optional<MomentSeconds> notAfter;

    bool hold(MomentSeconds moment) const {
        return (!notBefore || *notBefore <= moment) && (!notAfter || moment <= *notAfter);
    }
};

enum class Which { FirstPicture, LastPicture };

// The time of the unit's first or last picture, by its header; none when
// the header or that picture's first sector does not read as one.
std::optional<MomentSeconds> pictureTimeOf(ExportReader& reader, int64_t unit, Which which) {
    std::array<uint8_t, records::kBlockHeaderBytes> bytes{};
    if (!reader.readSectors(bytes, reader.unitSector(unit))) return std::nullopt;
    const std::optional<TBlockHeader> header = TBlockHeader::read(bytes);
    if (!header || header->ItemCount == 0 || header->ItemCount > records::kMaxBlockItems) return std::nullopt;
    const uint32_t firstPicture = header->AudioPartFlag == 1 ? 1 : 0;
    if (firstPicture >= header->ItemCount) return std::nullopt;
    const uint32_t item = which == Which::FirstPicture ? firstPicture : header->ItemCount - 1;
    const uint32_t sector = reader.unitSector(unit) + header->itemOffset(item);
    std::array<uint8_t, kSectorBytes> first{};
    if (!reader.insideUnit(unit, sector) || !reader.readSectors(first, sector)) return std::nullopt;
    const std::optional<FoundRecord> record = recordAt(first);
    if (!record) return std::nullopt;
    return record->moment;
}

OwnTimes ownTimes(ExportReader& reader, int64_t unit, int64_t lastUnit) {
    OwnTimes times;
    if (unit >= kUnitSectors) times.notBefore = pictureTimeOf(reader, unit - kUnitSectors, Which::LastPicture);
    if (unit < lastUnit) times.notAfter = pictureTimeOf(reader, unit + kUnitSectors, Which::FirstPicture);
    return times;
}

}  // namespace

std::optional<LostBlockPictures> picturesOfLostBlock(ExportReader& reader, int64_t unit, int64_t lastUnit) {
    const OwnTimes own = ownTimes(reader, unit, lastUnit);
    std::vector<uint8_t> chunk(size_t(kChunkSectors) * kSectorBytes);
    LostBlockPictures found{0, false};
    std::optional<MomentSeconds> last;
    uint32_t next = records::kBlockHeaderSectors;  // the unit's sector a record may begin at
    for (uint32_t first = next; first < records::kBlockSectors && found.count < records::kMaxBlockItems;) {
        const uint32_t sectors = std::min(kChunkSectors, records::kBlockSectors - first);
        if (next >= first + sectors) {
            first += sectors;
            continue;
        }
        const std::span<uint8_t> read(chunk.data(), size_t(sectors) * kSectorBytes);
        if (!reader.readSectors(read, reader.unitSector(unit) + first)) return std::nullopt;
        for (; next < first + sectors && found.count < records::kMaxBlockItems; ++next) {
            const std::optional<FoundRecord> record =
                recordAt(read.subspan(size_t(next - first) * kSectorBytes, kSectorBytes));
            if (!record || next + record->sectors > records::kBlockSectors || (last && record->moment < *last) ||
                !own.hold(record->moment))
                continue;
            if (found.count++ == 0) found.firstBehindHeader = next == records::kBlockHeaderSectors;
            last = record->moment;
            next += record->sectors - 1;
        }
        first += sectors;
    }
    if (found.count == 0) return std::nullopt;
    return found;
}

}  // namespace exporting
