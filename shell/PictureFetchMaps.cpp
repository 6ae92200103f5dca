// Which picture each position of the entry on show shows, and when it was
// recorded: the fetch's answers to playback's steps and ticks, placed as the
// fetch places pictures and read through a scan of their own, so that the
// picture on show and the facts it left stay as they are.
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "shell/PictureFetch.h"
#include "shell/PictureFetchParts.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/SelectionRules.h"
#include "storage/PictureReadState.h"
#include "storage/RecordingFacts.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/PictureRecord.h"

namespace shell {

// The headers one look of playback at the positions of the entry on show
// reads (one step's, or the ticks' of one playing): each block once, into
// buffers and facts of the scan's own, so that the reading position and the
// facts of the recording on show stay as they are. Blocks are known by the
// base they are counted from and their number.
struct PictureFetch::ScanHeaders {
    using BlockKey = std::pair<uint32_t, int32_t>;
    using WideHeader = std::array<uint8_t, records::kBlockHeaderBytes>;

    explicit ScanHeaders(TNoxTool& diskTool) : tool(diskTool) {}
    // The disk tool's header cache may name a buffer of the scan, which goes with it.
    ~ScanHeaders() { tool.dropHeaderCache(); }
    ScanHeaders(const ScanHeaders&) = delete;
    ScanHeaders& operator=(const ScanHeaders&) = delete;

    TNoxTool& tool;
    TRecordingFacts facts;
    // Default-format blocks and recording files, by the block of the position: the block read and its header.
    std::map<BlockKey, std::pair<int32_t, std::array<uint8_t, PictureReadState::kBlockHeaderBufferBytes>>> laterBlocks;
    // Wide-item blocks: a position's own, and those after it that the walk past skip items reads.
    std::map<BlockKey, WideHeader> ownBlocks;
    std::map<BlockKey, std::optional<WideHeader>> walkedBlocks;

    // The chosen camera's picture nearest a block where the block holds
    // none: its last in the blocks up to a block, its first from a block on.
    std::map<BlockKey, std::optional<uint32_t>> cameraUpTo;
    std::map<BlockKey, std::optional<uint32_t>> cameraFrom;
    // The moments of the pictures looked at, by their sector.
    std::map<uint32_t, std::optional<int64_t>> pictureMoments;

    // Whether the scan has read so much that one that stays for the ticks of
    // a long playing starts again, keeping no more than a stretch of the entry.
    bool holdsMany() const {
        constexpr size_t kMostBlocks = 256;
        constexpr size_t kMostMoments = 20000;
        return laterBlocks.size() + ownBlocks.size() + walkedBlocks.size() > kMostBlocks ||
               pictureMoments.size() > kMostMoments;
    }

    // A position's own block, read whatever it holds, once.
    const WideHeader& ownBlock(uint32_t base, int32_t block, const ReadWideBlock& own) {
        auto [it, fresh] = ownBlocks.try_emplace({base, block});
        if (fresh) own(block, it->second);
        return it->second;
    }

    // The walk's reads of the blocks after a position's own, each read once.
    ReadWideBlock cachedLater(uint32_t base, const ReadWideBlock& later) {
        return [this, base, later](int32_t block, std::span<uint8_t> header) {
            auto [it, fresh] = walkedBlocks.try_emplace({base, block});
            if (fresh) {
                WideHeader read{};
                if (later(block, read)) it->second = read;
            }
            if (!it->second) return false;
            std::copy(it->second->begin(), it->second->end(), header.begin());
            return true;
        };
    }
};

// --- Steps -------------------------------------------------------------------------------

PictureAt PictureFetch::pictureMap() {
    auto scan = std::make_shared<ScanHeaders>(tool_);
    return [this, scan](int32_t position) -> std::optional<ShownPictures> {
        const FetchRoad* road = site_.road();
        if (position < 0 || !road || !road->pictureForStep) return std::nullopt;
        return road->pictureForStep(*this, position, *scan);
    };
}

// The picture a later fetch places at the position of the block `own`, whose
// header the scan reads once.
std::optional<ShownPictures> PictureFetch::blockPictureForStep(const EntrySource& source, int position, int32_t own,
                                                               ScanHeaders& scan) {
    auto [it, fresh] = scan.laterBlocks.try_emplace({source.base, own});
    auto& [block, header] = it->second;
    if (fresh) block = readLaterBlock(source, position, header, scan.facts);
    const uint32_t item =
        pictureItem(kDefaultBlocks, header, placePicture(uint32_t(position), kDefaultBlocks, header, 0).item);
    return ShownPictures{itemAddress(kDefaultBlocks, header, source.base, block, item)};
}

// Wide disks and NVR recording files: past items marked skip, as the fetch
// walks. A fetch outside a play tick draws every camera's picture nearest the
// position's own, so the cameras' pictures together are what a position
// shows: at a block's first picture every camera shows its first of the
// block already, and a step from picture to picture there would show nothing new.
// With one camera chosen, that camera's picture alone is what shows.
std::optional<ShownPictures> PictureFetch::wideItemPictureForStep(const BlockLayout& layout, uint32_t base,
                                                                  const WideBlockReads& reads, int position,
                                                                  ScanHeaders& scan) {
    ScanHeaders::WideHeader header{};
    PicturePlace place;
    if (!placeWideItem(layout, base, reads, position, scan, header, place)) return std::nullopt;
    const auto nearest = nearestChannelItems(layout, header, place.item);
    const int32_t chosen = site_.chosenChannel();
    if (chosen >= 1 && chosen <= kSplitChannels) {
        const size_t camera = size_t(chosen - 1);
        if (nearest[camera]) return ShownPictures{itemAddress(layout, header, base, place.block, *nearest[camera])};
        const CameraWalk walk{.layout = layout, .base = base, .reads = reads, .camera = camera};
        std::optional<uint32_t> beside = place.block > 0 ? cameraPictureUpTo(walk, place.block - 1, scan) : std::nullopt;
        if (!beside) beside = cameraPictureFrom(walk, place.block + 1, scan);
        if (!beside) return std::nullopt;
        return ShownPictures{*beside};
    }
    ShownPictures shown;
    for (const std::optional<uint32_t>& item : nearest) {
        if (item) shown.push_back(itemAddress(layout, header, base, place.block, *item));
    }
    return shown;
}

// A block without the chosen camera leaves its picture as the blocks before
// left it: their last of the camera. Before the camera's first picture it
// shows that one, as the row selection drew it. Each block is looked at once
// a scan, whichever positions ask.
std::optional<uint32_t> PictureFetch::cameraPictureUpTo(const CameraWalk& walk, int32_t block, ScanHeaders& scan) {
    std::vector<int32_t> walked;
    std::optional<uint32_t> found;
    for (int32_t at = block; at >= 0; --at) {
        if (const auto memo = scan.cameraUpTo.find({walk.base, at}); memo != scan.cameraUpTo.end()) {
            found = memo->second;
            break;
        }
        walked.push_back(at);
        const ScanHeaders::WideHeader& header = scan.ownBlock(walk.base, at, walk.reads.own);
        const uint32_t items = itemCountOf(walk.layout, header);
        if (items == 0) continue;
        if (const std::optional<uint32_t> item = nearestChannelItems(walk.layout, header, items - 1)[walk.camera]) {
            found = itemAddress(walk.layout, header, walk.base, at, *item);
            break;
        }
    }
    for (const int32_t at : walked) scan.cameraUpTo[{walk.base, at}] = found;
    return found;
}

std::optional<uint32_t> PictureFetch::cameraPictureFrom(const CameraWalk& walk, int32_t block, ScanHeaders& scan) {
    const ReadWideBlock later = scan.cachedLater(walk.base, walk.reads.later);
    std::vector<int32_t> walked;
    std::optional<uint32_t> found;
    ScanHeaders::WideHeader header{};
    for (int32_t at = block; later(at, header); ++at) {
        if (const auto memo = scan.cameraFrom.find({walk.base, at}); memo != scan.cameraFrom.end()) {
            found = memo->second;
            break;
        }
        walked.push_back(at);
        if (const std::optional<uint32_t> item = nearestChannelItems(walk.layout, header, 0)[walk.camera]) {
            found = itemAddress(walk.layout, header, walk.base, at, *item);
            break;
        }
    }
    for (const int32_t at : walked) scan.cameraFrom[{walk.base, at}] = found;
    return found;
}

bool PictureFetch::placeWideItem(const BlockLayout& layout, uint32_t base, const WideBlockReads& reads, int position,
                                 ScanHeaders& scan, std::span<uint8_t> header, PicturePlace& place) {
    const int32_t own = int32_t(uint32_t(position) / layout.positionsPerBlock);
    const ScanHeaders::WideHeader& ownHeader = scan.ownBlock(base, own, reads.own);
    std::copy(ownHeader.begin(), ownHeader.end(), header.begin());
    return placeAmongSkipItems(uint32_t(position), layout, base, header, scan.cachedLater(base, reads.later), place);
}

// --- Ticks -------------------------------------------------------------------------------

RecordedPictures PictureFetch::recordedPictures() {
    const FetchRoad* road = site_.road();
    if (!road || !road->recordedPicture) return {};
    auto scan = std::make_shared<std::unique_ptr<ScanHeaders>>(std::make_unique<ScanHeaders>(tool_));
    return RecordedPictures{.at = [this, scan, road](int32_t position) -> std::optional<RecordedPicture> {
                                if (position < 0) return std::nullopt;
                                if ((*scan)->holdsMany()) *scan = std::make_unique<ScanHeaders>(tool_);
                                return road->recordedPicture(*this, position, **scan);
                            },
                            .wholeSeconds = road->secondStamps};
}

std::optional<int64_t> PictureFetch::recordMoment(const EntrySource& source, uint32_t sector, ScanHeaders& scan) {
    const auto [known, fresh] = scan.pictureMoments.try_emplace(sector);
    if (!fresh) return known->second;
    std::array<uint8_t, TNoxTool::kSectorBytes> first{};
    const bool read = source.file
                          ? tool_.ReadFileAt(first.data(), source.path, uint32_t(first.size()), uint64_t(sector) * first.size())
                          : tool_.ReadSectors(first.data(), source.drive, uint32_t(first.size()), sector);
    uint32_t lengthBytes = 0;
    if (!read || records::recordHead(first, lengthBytes) != records::RecordHead::Picture) return std::nullopt;
    const std::optional<TPictureRecord> record = TPictureRecord::read(first);
    if (!record || !formsMoment(record->Time)) return std::nullopt;
    known->second = momentMs(record->Time);
    return known->second;
}

std::optional<RecordedPicture> PictureFetch::recordedWideItem(const BlockLayout& layout, uint32_t base,
                                                              const WideBlockReads& reads, int position,
                                                              ScanHeaders& scan) {
    ScanHeaders::WideHeader header{};
    PicturePlace place;
    if (!placeWideItem(layout, base, reads, position, scan, header, place)) return std::nullopt;
    const std::optional<TWidePictureItem> item =
        records::ByteReader(header).element<&TWideBlockHeader::Items>(place.item);
    return RecordedPicture{.sector = place.address,
                           .momentMs = item ? std::optional<int64_t>(item->TimeMs) : std::nullopt};
}

}  // namespace shell
