/*
 * Counts how many blocks of a recording are really there, on a drive from a row's first sector or
 * in a recording file from byte 0. ClaimedBlocks hides the medium behind a block count and a
 * header read, and OwnBlocks judges each header. blocksPresent trusts the full count when the last
 * block is the recording's own; otherwise it walks from block 0 until a long run of lost blocks
 * ends the walk.
 */
#include "storage/RecordingReach.h"

#include <algorithm>
#include <array>

#include "storage/SectorReader.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"

namespace {

constexpr uint64_t kBlockSectors = records::kBlockSectors;
constexpr uint64_t kBlockBytes = kBlockSectors * SectorReader::kSectorBytes;

class OwnBlocks {
public:
    OwnBlocks(ClaimedBlocks& blocks, BlockFormat format, std::optional<MomentSeconds> start,
              std::optional<MomentSeconds> end)
        : blocks_(blocks), format_(format), start_(start), end_(end) {}

    bool isOwn(uint64_t block) {
        if (!blocks_.readHeader(block, header_)) return false;
        const records::ByteReader header(header_);
        const uint32_t items = header.field<&TBlockHeader::ItemCount>().value_or(0);
        const uint32_t maxItems = format_ == BlockFormat::Wide ? records::kMaxWideBlockItems : records::kMaxBlockItems;
        // A header that fails to read, lists no items or lists more than its format allows is not
        // the recording's.
        if (items == 0 || items > maxItems) return false;
        const std::optional<TRecTime> startTime = header.field<&TBlockHeader::StartTime>();
        const std::optional<MomentSeconds> at = startTime ? recorderMoment(*startTime) : std::nullopt;
        // Without a start time, or when a bound of the span is missing or inverted, the item count
        // alone decides; otherwise the start must lie in the span, both ends included.
        if (!at || !start_ || !end_ || *start_ > *end_) return true;
        return *at >= *start_ && *at <= *end_;
    }

private:
    ClaimedBlocks& blocks_;
    BlockFormat format_;
    std::optional<MomentSeconds> start_;
    std::optional<MomentSeconds> end_;
    std::array<uint8_t, records::kBlockHeaderBytes> header_{};
};

class ClaimedDriveBlocks final : public ClaimedBlocks {
public:
    ClaimedDriveBlocks(SectorReader& sectors, const RowClaim& claim) : sectors_(sectors), claim_(claim) {}

    uint64_t blocksOnMedium() override {
        const uint64_t driveSectors = sectors_.sectorCount();
        // A first sector past the drive's end still counts as one block. Otherwise the count is
        // the smaller of the span's blocks and the blocks that start before the drive ends: first
        // 100 and last 8291 give (8191 >> 12) + 1 = 2.
        if (claim_.firstSector >= driveSectors) return 1;
        return std::min<uint64_t>(((claim_.lastSector - claim_.firstSector) >> 12) + 1,
                                  (driveSectors - claim_.firstSector - 1) / kBlockSectors + 1);
    }
    bool readHeader(uint64_t block, std::span<uint8_t> header) override {
        const uint64_t sector = claim_.firstSector + block * kBlockSectors;
        // A sector beyond 32 bits or a short read counts as a failed header.
        return sector <= UINT32_MAX && sectors_.read(uint32_t(sector), header) == header.size();
    }

private:
    SectorReader& sectors_;
    const RowClaim& claim_;
};

class ClaimedFileBlocks final : public ClaimedBlocks {
public:
    ClaimedFileBlocks(TNoxTool& tool, const std::string& path, uint64_t blocks)
        : tool_(tool), path_(path), blocks_(blocks) {}

    uint64_t blocksOnMedium() override { return blocks_; }
    // Bytes past the file's end read as zeros, which list no items.
    bool readHeader(uint64_t block, std::span<uint8_t> header) override {
        // Clearing first leaves zeros, not the previous block's bytes, wherever the read puts
        // nothing.
        std::fill(header.begin(), header.end(), 0);
        tool_.ReadFileBlockHeaderNvr(header, path_, uint32_t(header.size()), block * kBlockBytes);
        return true;
    }

private:
    TNoxTool& tool_;
    const std::string& path_;
    uint64_t blocks_;
};

}  // namespace

uint32_t blocksPresent(ClaimedBlocks& claimed, BlockFormat format, std::optional<MomentSeconds> start,
                       std::optional<MomentSeconds> end) {
    // There is at least one block, so the result is never 0, and a single block is taken without
    // reading it.
    const uint64_t blocks = std::max<uint64_t>(claimed.blocksOnMedium(), 1);
    OwnBlocks own(claimed, format, start, end);
    if (blocks == 1 || own.isOwn(blocks - 1)) return uint32_t(std::min<uint64_t>(blocks, UINT32_MAX));
    uint64_t lastOwn = 0;
    uint32_t lostRun = 0;
    // Example, with a run limit above 2: in 10 blocks, own blocks 0, 1, 2 and 5 and a foreign last
    // block give 6. With no own block at all the result is still 1.
    for (uint64_t block = 0; block < blocks && lostRun < kLongestLostBlockRun; ++block) {
        if (own.isOwn(block)) {
            lastOwn = block;
            lostRun = 0;
        } else {
            ++lostRun;
        }
    }
    return uint32_t(lastOwn + 1);
}

uint32_t blocksPresent(SectorReader& sectors, const RowClaim& claim, BlockFormat format) {
    ClaimedDriveBlocks claimed(sectors, claim);
    return blocksPresent(claimed, format, claim.start, claim.end);
}

uint32_t wideBlocksPresent(SectorReader& sectors, const WideRowClaim& claim) {
    // The temporary claim lives until this call returns, so the reference ClaimedDriveBlocks keeps
    // stays valid; a time that is no date leaves that bound unknown.
    return blocksPresent(sectors,
                         {.firstSector = claim.firstSector,
                          .lastSector = claim.lastSector,
                          .start = recorderMoment(claim.start),
                          .end = recorderMoment(claim.end)},
                         BlockFormat::Wide);
}

uint32_t wideLastSectorPresent(SectorReader& sectors, const WideRowClaim& claim) {
    const uint64_t present = uint64_t(wideBlocksPresent(sectors, claim)) * kBlockSectors;
    // A row whose last sector lies before its first claims up to the last
    // sector an address names; no answer lies past it or before the first.
    const uint64_t claimed = claim.lastSector >= claim.firstSector ? claim.lastSector : UINT32_MAX;
    // Example: a first sector of 1000 with 2 blocks present gives 1000 + 2 * kBlockSectors - 1,
    // unless the claimed last sector is smaller.
    return uint32_t(std::min<uint64_t>(claimed, uint64_t(claim.firstSector) + present - 1));
}

// Rounds up, so a partly filled last block counts; 0 bytes gives 0 blocks, which blocksPresent
// raises to 1.
uint64_t fileBlocks(uint64_t fileBytes) { return fileBytes / kBlockBytes + (fileBytes % kBlockBytes != 0 ? 1 : 0); }

uint32_t fileBlocksPresent(TNoxTool& tool, const std::string& path, uint64_t fileBytes, BlockFormat format,
                           std::optional<MomentSeconds> start, std::optional<MomentSeconds> end) {
    ClaimedFileBlocks claimed(tool, path, fileBlocks(fileBytes));
    return blocksPresent(claimed, format, start, end);
}
