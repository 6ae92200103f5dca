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
#include "storage/records/PictureRecord.h"
#include "storage/records/RecTime.h"

namespace {

constexpr int64_t kSearchPositionsPerBlock = 300;
constexpr uint32_t kWideBarPositionsPerBlock = 250;
constexpr uint32_t kFileBarPositionsPerBlock = 300;  // every recording file, NVR ones too
constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;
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

// Where the blocks and pictures of one recording of wide blocks lie: on a
// disk from the entry's first sector, or in an NVR recording file.
class WideBlocks {
public:
    virtual ~WideBlocks() = default;
    virtual void readHeader(uint32_t block, std::span<uint8_t> header) = 0;
    // sectorInBlock: the item's offset from the block's first sector.
    virtual int readPicture(uint32_t block, int64_t sectorInBlock, MemoryStream& stream) = 0;
};

class DiskWideBlocks final : public WideBlocks {
public:
    DiskWideBlocks(TNoxTool& tool, TRecordingFacts& facts, int drive, uint32_t firstSector)
        : tool_(tool), facts_(facts), drive_(drive), firstSector_(firstSector) {}

    void readHeader(uint32_t block, std::span<uint8_t> header) override {
        const uint64_t sector = uint64_t(firstSector_) + uint64_t(block) * records::kBlockSectors;
        if (sector > UINT32_MAX) {
            std::fill(header.begin(), header.end(), 0);
            return;
        }
        tool_.ReadBlockHeaderNvr(header, drive_, uint32_t(sector));
    }
    int readPicture(uint32_t block, int64_t sectorInBlock, MemoryStream& stream) override {
        const int64_t sector = int64_t(firstSector_) + int64_t(block) * records::kBlockSectors + sectorInBlock;
        if (sector < 0 || sector > int64_t(UINT32_MAX)) return -1;
        return tool_.ReadPicture(drive_, uint32_t(sector), stream, facts_);
    }

private:
    TNoxTool& tool_;
    TRecordingFacts& facts_;
    int drive_;
    uint32_t firstSector_;
};

class FileWideBlocks final : public WideBlocks {
public:
    FileWideBlocks(TNoxTool& tool, TRecordingFacts& facts, const std::string& path)
        : tool_(tool), facts_(facts), path_(path) {}

    void readHeader(uint32_t block, std::span<uint8_t> header) override {
        std::fill(header.begin(), header.end(), 0);
        tool_.ReadFileBlockHeaderNvr(header, path_, uint32_t(header.size()), uint64_t(block) * kBlockBytes);
    }
    int readPicture(uint32_t block, int64_t sectorInBlock, MemoryStream& stream) override {
        const int64_t sector = int64_t(block) * records::kBlockSectors + sectorInBlock;
        if (sector < 0) return -1;
        return tool_.ReadFilePicture(stream, path_, uint64_t(sector) * TNoxTool::kSectorBytes, facts_, storage::kNvrFileFamily);
    }

private:
    TNoxTool& tool_;
    TRecordingFacts& facts_;
    const std::string& path_;
};

class WideSearch {
public:
    WideSearch(WideBlocks& blocks, std::span<uint8_t> header) : blocks_(blocks), header_(header) {}

    // lastBlock: the recording's last block; barPositions: the position
    // bar's positions to a block.
    WideSearchResult run(uint32_t lastBlock, uint32_t barPositions, TDateTime t) {
        int64_t lo = 0;
        int64_t hi = int64_t(lastBlock) * kSearchPositionsPerBlock + (kSearchPositionsPerBlock - 1);
        WideSearchResult result;
        Probe probe;
        do {
            if (result.Probes == kWideSearchProbeCap) break;
            ++result.Probes;
            const int64_t mid = (lo + hi) / 2;
            probe = readProbe(mid);
            if (probe.items == 0) {
                result.ReadError = true;
                return result;
            }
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
        result.Position = probe.picture * barPositions / probe.items + probe.block * barPositions;
        return result;
    }

private:
    // The block's header, and the picture the position names in it: the
    // same share of the block's items as the position has of the block's
    // 300, past an audio record in item 0.
    Probe readProbe(int64_t position) {
        Probe probe;
        probe.block = uint32_t(position / kSearchPositionsPerBlock);
        blocks_.readHeader(probe.block, header_);
        const records::ByteReader reader(header_);
        probe.items = std::min(reader.field<&TWideBlockHeader::ItemCount>().value_or(0), records::kMaxWideBlockItems);
        if (probe.items == 0) return probe;
        probe.picture =
            uint32_t(uint64_t(position % kSearchPositionsPerBlock) * probe.items / kSearchPositionsPerBlock);
        const std::optional<TWidePictureItem> first = reader.element<&TWideBlockHeader::Items>(0);
        if (probe.picture == 0 && first && first->SkipFlag == kAudioItem) probe.picture = 1;
        return probe;
    }

    // The recording time of the first picture from the probe's on that can
    // be read. When none can, the probe stays on the block's last item.
    std::optional<TRecTime> readPictureTime(Probe& probe) {
        for (; probe.picture < probe.items; ++probe.picture) {
            if (readPicture(probe.block, probe.picture) == -1) continue;
            return records::ByteReader(stream_.bytes()).field<&TPictureRecord::Time>();
        }
        probe.picture = probe.items - 1;
        return std::nullopt;
    }

    int readPicture(uint32_t block, uint32_t item) {
        const records::ByteReader reader(header_);
        const std::optional<TWidePictureItem> listed = reader.element<&TWideBlockHeader::Items>(item);
        if (!listed) return -1;
        return blocks_.readPicture(block, listed->SectorOffset, stream_);
    }

    WideBlocks& blocks_;
    std::span<uint8_t> header_;
    MemoryStream stream_;
};

}  // namespace

WideSearchResult SearchWideEntryTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader, int drive,
                                     uint32_t firstSector, uint32_t lastSector, TDateTime t) {
    if (wideHeader.size() < records::kBlockHeaderBytes) return {};
    DiskWideBlocks blocks(tool, facts, drive, firstSector);
    return WideSearch(blocks, wideHeader).run((lastSector - firstSector) >> 12, kWideBarPositionsPerBlock, t);
}

WideSearchResult SearchWideFileTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader,
                                    const std::string& path, uint64_t fileBytes, TDateTime t) {
    if (wideHeader.size() < records::kBlockHeaderBytes || fileBytes == 0) return {};
    FileWideBlocks blocks(tool, facts, path);
    const uint64_t lastBlock = std::min<uint64_t>((fileBytes - 1) / kBlockBytes, UINT32_MAX);
    return WideSearch(blocks, wideHeader.first(records::kBlockHeaderBytes))
        .run(uint32_t(lastBlock), kFileBarPositionsPerBlock, t);
}
