// Every way out of the search is bounded: the retry over unreadable pictures
// stops at the block's item count, a probe without a usable time moves the
// lower bound past it (probing the same middle again would never end), a
// block without items ends the search, and a cap on the probes backs all
// three.
#include "storage/WideEntryTimeSearch.h"

#include <algorithm>
#include <cstddef>

#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/RecTime.h"

namespace {

constexpr int64_t kSearchPositionsPerBlock = 300;
constexpr uint32_t kBarPositionsPerBlock = 250;
constexpr size_t kItemCountField = 20;
constexpr size_t kItemsField = 48;
constexpr size_t kPictureTimeField = 12;
constexpr uint8_t kAudioItem = 1;

struct Probe {
    uint32_t block = 0;
    uint32_t picture = 0;
    uint32_t items = 0;
};

// A recorder time with fields in range, though not every one is a date (a
// month or day of 0 passes).
bool usable(const TRecTime& time) {
    return time.Month <= 12 && time.Day <= 31 && time.Hour <= 23 && time.Minute <= 59 && time.Second <= 59;
}

class WideSearch {
public:
    WideSearch(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> header, int drive, uint32_t firstSector)
        : tool_(tool), facts_(facts), header_(header), drive_(drive), firstSector_(firstSector) {}

    WideSearchResult run(uint32_t lastSector, TDateTime t) {
        const int64_t blocks = int64_t((lastSector - firstSector_) >> 12);
        int64_t lo = 0;
        int64_t hi = blocks * kSearchPositionsPerBlock + (kSearchPositionsPerBlock - 1);
        WideSearchResult result;
        Probe probe;
        do {
            if (result.Probes == kWideSearchProbeCap) break;
            ++result.Probes;
            const int64_t mid = (lo + hi) / 2;
            probe = readProbe(mid);
            if (probe.items == 0) return result;
            const std::optional<TRecTime> time = readPictureTime(probe);
            if (!time || !usable(*time)) {
                lo = mid + 1;
                continue;
            }
            const std::optional<TDateTime> p = PackedToDateTime2(time->dateHalf(), time->timeHalf());
            if (!p) {
                result.DateError = true;
                return result;
            }
            if (*p == t) break;
            if (*p > t) {
                hi = mid - 1;
            } else {
                lo = mid + 1;
            }
        } while (lo < hi);
        result.Position = probe.picture * kBarPositionsPerBlock / probe.items + probe.block * kBarPositionsPerBlock;
        return result;
    }

private:
    // The block's header, and the picture the position names in it: the
    // same share of the block's items as the position has of the block's
    // 300, past an audio record in item 0.
    Probe readProbe(int64_t position) {
        Probe probe;
        probe.block = uint32_t(position / kSearchPositionsPerBlock);
        const uint64_t headerSector = uint64_t(firstSector_) + uint64_t(probe.block) * records::kBlockSectors;
        if (headerSector > UINT32_MAX) return probe;
        tool_.ReadBlockHeaderNvr(header_, drive_, uint32_t(headerSector));
        const records::ByteReader reader(header_);
        probe.items = std::min(reader.u32le(kItemCountField).value_or(0), records::kMaxWideBlockItems);
        if (probe.items == 0) return probe;
        probe.picture =
            uint32_t(uint64_t(position % kSearchPositionsPerBlock) * probe.items / kSearchPositionsPerBlock);
        if (probe.picture == 0 && reader.u8(kItemsField) == kAudioItem) probe.picture = 1;
        return probe;
    }

    // The recording time of the first picture from the probe's on that can
    // be read. When none can, the probe stays on the block's last item.
    std::optional<TRecTime> readPictureTime(Probe& probe) {
        for (; probe.picture < probe.items; ++probe.picture) {
            if (readPicture(probe.block, probe.picture) == -1) continue;
            return TRecTime::read(stream_.bytes().subspan(std::min(kPictureTimeField, stream_.size())));
        }
        probe.picture = probe.items - 1;
        return std::nullopt;
    }

    int readPicture(uint32_t block, uint32_t item) {
        const records::ByteReader reader(header_);
        const std::optional<int16_t> offset =
            reader.s16le(kItemsField + item * TWidePictureItem::kBytes + offsetof(TWidePictureItem, SectorOffset));
        if (!offset) return -1;
        const int64_t sector = int64_t(firstSector_) + int64_t(block) * records::kBlockSectors + *offset;
        if (sector < 0 || sector > int64_t(UINT32_MAX)) return -1;
        return tool_.ReadPicture(drive_, uint32_t(sector), stream_, facts_);
    }

    TNoxTool& tool_;
    TRecordingFacts& facts_;
    std::span<uint8_t> header_;
    int drive_;
    uint32_t firstSector_;
    MemoryStream stream_;
};

}  // namespace

WideSearchResult SearchWideEntryTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader, int drive,
                                     uint32_t firstSector, uint32_t lastSector, TDateTime t) {
    if (wideHeader.size() < records::kBlockHeaderBytes) return {};
    return WideSearch(tool, facts, wideHeader, drive, firstSector).run(lastSector, t);
}
