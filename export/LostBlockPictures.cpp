#include "export/LostBlockPictures.h"

#include <algorithm>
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

}  // namespace

std::optional<LostBlockPictures> picturesOfLostBlock(ExportReader& reader, int64_t unit) {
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
            if (!record || next + record->sectors > records::kBlockSectors || (last && record->moment < *last))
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
