#include "storage/RecordingReach.h"

#include <algorithm>
#include <array>
#include <optional>

#include "storage/RecorderMoments.h"
#include "storage/SectorReader.h"
#include "storage/records/BlockRecords.h"

namespace {

constexpr uint64_t kBlockSectors = records::kBlockSectors;

class OwnBlocks {
public:
    OwnBlocks(SectorReader& sectors, const WideRowClaim& claim)
        : sectors_(sectors), first_(claim.firstSector), start_(recorderMoment(claim.start)),
          end_(recorderMoment(claim.end)) {}

    bool isOwn(uint64_t block) {
        const uint64_t sector = first_ + block * kBlockSectors;
        if (sector > UINT32_MAX || sectors_.read(uint32_t(sector), header_) < header_.size()) return false;
        const std::optional<TWideBlockHeader> header = TWideBlockHeader::read(header_);
        if (!header || header->ItemCount == 0 || header->ItemCount > records::kMaxWideBlockItems) return false;
        const std::optional<MomentSeconds> at = recorderMoment(header->StartTime);
        if (!at || !start_ || !end_ || *start_ > *end_) return true;
        return *at >= *start_ && *at <= *end_;
    }

private:
    SectorReader& sectors_;
    uint64_t first_;
    std::optional<MomentSeconds> start_;
    std::optional<MomentSeconds> end_;
    std::array<uint8_t, records::kBlockHeaderBytes> header_{};
};

}  // namespace

uint32_t wideBlocksPresent(SectorReader& sectors, const WideRowClaim& claim) {
    // The blocks the row claims, the last being the one that holds its last
    // sector; of them, those that begin on the drive.
    const uint64_t driveSectors = sectors.sectorCount();
    if (claim.firstSector >= driveSectors) return 1;
    const uint64_t blocks = std::min<uint64_t>(((claim.lastSector - claim.firstSector) >> 12) + 1,
                                               (driveSectors - claim.firstSector - 1) / kBlockSectors + 1);
    OwnBlocks own(sectors, claim);
    if (blocks <= 1 || own.isOwn(blocks - 1)) return uint32_t(std::max<uint64_t>(blocks, 1));
    uint64_t lastOwn = 0;
    uint32_t lostRun = 0;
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

uint32_t wideLastSectorPresent(SectorReader& sectors, const WideRowClaim& claim) {
    const uint64_t present = uint64_t(wideBlocksPresent(sectors, claim)) * kBlockSectors;
    // A row whose last sector lies before its first claims up to the last
    // sector an address names; no answer lies past it or before the first.
    const uint64_t claimed = claim.lastSector >= claim.firstSector ? claim.lastSector : UINT32_MAX;
    return uint32_t(std::min<uint64_t>(claimed, uint64_t(claim.firstSector) + present - 1));
}
