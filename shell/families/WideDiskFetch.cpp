// How the live view fetches a wide disk's pictures: eight cameras in the
// cells of a split view, placed by the items of the entry's wide blocks (250
// positions to a block) past items marked skip, within the blocks that hold
// the recording. A first fetch shows every camera's first picture, whose
// place the entry row gives; a fetch outside a play tick draws every
// camera's picture nearest the position.
#include "shell/PictureFetch.h"
#include "shell/PictureFetchParts.h"
#include "shell/families/WideDiskFamily.h"
#include "shell/families/WideDiskRows.h"
#include "storage/DriveSectorReader.h"
#include "storage/RecorderFamily.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

using EntrySource = PictureFetch::EntrySource;

// Only play speeds below this let a first fetch apply the wide interval.
constexpr int kFastestTimedSpeed = 50;
// The last picture gap must lie within 1..999 ms for the wide interval to apply.
constexpr int32_t kLongestGapMs = 999;

// Every header read in this file goes through here, always into a header of the NVR kind at the
// given sector.
void readWideHeader(PictureFetch& fetch, int drive, uint32_t sector, std::span<uint8_t> header) {
    fetch.tool().ReadBlockHeaderNvr(header, drive, sector);
}

// The row on show of the wide entry table; each entry point below returns early when it is empty.
std::span<const uint8_t> wideRow(PictureFetch& fetch) {
    return fetch.entryRow(fetch.site().source().EntryTableWide, sizeof(TEntryRowWide));
}

// A later fetch at position 0 counts the blocks from EntryStart again.
uint32_t laterBase(PictureFetch& fetch, std::span<const uint8_t> row, int position) {
    // Any other position counts from the row's first sector.
    return position == 0 ? fetch.site().positionState().EntryStart : firstSectorOf(row);
}

// The blocks of the wide entry on show, counted from the base.
PictureFetch::WideBlockReads wideReads(PictureFetch& fetch, uint32_t base) {
    const int drive = fetch.site().source().CurDisk;
    // This is computed in 64 bits so that base plus block times kBlockSectors cannot wrap before
    // the EntryEnd comparison in later; it is narrowed only for the read.
    const auto sectorOf = [base](int32_t block) {
        return uint64_t(base) + uint64_t(uint32_t(block)) * records::kBlockSectors;
    };
    return PictureFetch::WideBlockReads{
        .own =
            [&fetch, drive, sectorOf](int32_t block, std::span<uint8_t> header) {
                // The block holding the position is read without a bound, and the read always
                // counts as done.
                readWideHeader(fetch, drive, uint32_t(sectorOf(block)), header);
                return true;
            },
        .later =
            [&fetch, drive, sectorOf](int32_t block, std::span<uint8_t> header) {
                // Blocks whose first sector lies at or past EntryEnd are refused, so a walk past
                // skip items stops at the last block the selection found holding the recording.
                if (sectorOf(block) >= fetch.site().positionState().EntryEnd) return false;
                readWideHeader(fetch, drive, uint32_t(sectorOf(block)), header);
                return true;
            },
    };
}

// A block counts as readable when its header lists pictures; then every
// channel shows its first picture, whose place the entry row gives.
// headerHeld: block 0's header is the one the entry's read took.
void firstWideFetch(PictureFetch& fetch, std::span<const uint8_t> row, int position, bool headerHeld) {
    PictureReadState& read = fetch.reading();
    PositionBar& bar = fetch.bar();
    const int perBlock = int(kWideBlocks.positionsPerBlock);
    // For example, a bar maximum of 1000 with 250 positions to a block gives blocks 0 to 4 to
    // search.
    const int lastBlock = bar.maximum() / perBlock;
    const int drive = fetch.site().source().CurDisk;
    const uint32_t base = firstSectorOf(row);
    const EntrySource source{.drive = drive, .base = base};
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        // With headerHeld, block 0's header is already in WideBlockHeader from readWideEntry and
        // is not read again; every other block is read.
        if (!headerHeld || block != 0) {
            readWideHeader(fetch, drive, base + uint32_t(block) * records::kBlockSectors, read.WideBlockHeader);
        }
        // A block whose header lists no items is passed over for the next one.
        if (itemCountOf(kWideBlocks, read.WideBlockHeader) == 0) continue;
        // The first later block with pictures moves the bar to its first position; block 2, for
        // example, gives position 500.
        if (block != position / perBlock) bar.placeQuietly(block * perBlock);
        const MarletPlayback& playback = fetch.site().playback();
        if (playback.PlaySpeed < kFastestTimedSpeed && playback.LastPictureGap >= 1 &&
            playback.LastPictureGap <= kLongestGapMs) {
            fetch.site().applyWideInterval();
        }
        for (int channel = 1; channel <= 8; ++channel) {
            // Each address is the row's first sector plus that channel's offset; a channel the row
            // cannot give falls back to the first sector itself.
            read.CurPicAddr = base + wideChannelFirstPicture(row, channel).value_or(0);
            fetch.views().ShowDiskEightChannel(fetch.readPicture(source, read.CurPicAddr, channel));
        }
        fetch.fetchedAt(bar.position());
        return;
    }
    // No block from the position's block to the last lists pictures, so the bar goes to its
    // maximum.
    bar.placeQuietly(bar.maximum());
    fetch.fetchedAt(bar.position());
}

void drawWideStart(PictureFetch& fetch, int position) {
    const std::span<const uint8_t> row = wideRow(fetch);
    // headerHeld is true because readWideEntry has just read block 0's header.
    if (!row.empty()) firstWideFetch(fetch, row, position, true);
}

void fetchWide(PictureFetch& fetch, int position) {
    const std::span<const uint8_t> row = wideRow(fetch);
    if (row.empty()) return;
    // The first fetch of an entry shows every camera's first picture instead of walking items.
    if (fetch.firstFetchOfEntry()) {
        firstWideFetch(fetch, row, position, false);
        return;
    }
    PictureReadState& read = fetch.reading();
    read.WideBlockHeader.fill(0);
    const uint32_t base = laterBase(fetch, row, position);
    const PictureFetch::WideBlockReads reads = wideReads(fetch, base);
    PicturePlace place;
    // This reads the header of the block holding the position; position 620, for example, reads
    // block 2.
    reads.own(int32_t(uint32_t(position) / kWideBlocks.positionsPerBlock), read.WideBlockHeader);
    // The walk skips items marked skip and may move into later blocks through reads.later.
    const bool found =
        placeAmongSkipItems(uint32_t(position), kWideBlocks, base, read.WideBlockHeader, reads.later, place);
    // Block and item are kept even when nothing is found; repaintWide reads them back.
    read.CurBlock = place.block;
    read.CurPicture = place.item;
    if (found) {
        const EntrySource source{.drive = fetch.site().source().CurDisk, .base = base};
        // During a play tick only the found channel is drawn; otherwise the other channels'
        // pictures nearest the position are drawn first.
        if (!fetch.inPlayTick()) {
            fetch.drawOtherChannels(kWideBlocks, source, [&fetch](const FetchedPicture& picture) {
                fetch.views().ShowDiskEightChannel(picture);
            });
        }
        read.CurPicAddr = place.address;
        fetch.views().ShowDiskEightChannel(
            fetch.readPicture(source, read.CurPicAddr, itemChannel(read.WideBlockHeader, read.CurPicture) + 1));
    }
    // The fetch is recorded at the position whether or not a picture was found.
    fetch.fetchedAt(position);
}

void repaintWide(PictureFetch& fetch, int position) {
    const std::span<const uint8_t> row = wideRow(fetch);
    if (row.empty()) return;
    PictureReadState& read = fetch.reading();
    const int drive = fetch.site().source().CurDisk;
    const uint32_t base = firstSectorOf(row);
    // The repaint rereads the header of the block holding the position, counted from the row's
    // first sector, and takes the item CurPicture that the last fetch left.
    read.CurBlock = int32_t(uint32_t(position) / kWideBlocks.positionsPerBlock);
    readWideHeader(fetch, drive, base + uint32_t(read.CurBlock) * records::kBlockSectors, read.WideBlockHeader);
    read.CurPicAddr = itemAddress(kWideBlocks, read.WideBlockHeader, base, read.CurBlock, read.CurPicture);
    fetch.standardPainting();
    fetch.views().ShowDiskEightChannel(fetch.readPicture(EntrySource{.drive = drive, .base = base}, read.CurPicAddr,
                                                         itemChannel(read.WideBlockHeader, read.CurPicture) + 1));
}

std::optional<ShownPictures> widePictureForStep(PictureFetch& fetch, int position, PictureFetch::ScanHeaders& scan) {
    const std::span<const uint8_t> row = wideRow(fetch);
    if (row.empty()) return std::nullopt;
    // Steps count blocks from the same base as a later fetch, so position 0 starts at EntryStart.
    const uint32_t base = laterBase(fetch, row, position);
    return fetch.wideItemPictureForStep(kWideBlocks, base, wideReads(fetch, base), position, scan);
}

// The items of wide blocks carry the millisecond they were recorded at.
std::optional<RecordedPicture> recordedWidePicture(PictureFetch& fetch, int position,
                                                   PictureFetch::ScanHeaders& scan) {
    const std::span<const uint8_t> row = wideRow(fetch);
    if (row.empty()) return std::nullopt;
    const uint32_t base = laterBase(fetch, row, position);
    return fetch.recordedWideItem(kWideBlocks, base, wideReads(fetch, base), position, scan);
}

}  // namespace

// Wide items carry no second stamps, and no neighbour, file start or file case applies to a disk.
const FetchRoad kWideDiskRoad{.family = &storage::kWideDiskFamily,
                              .fetch = &fetchWide,
                              .repaint = &repaintWide,
                              .showStart = &drawWideStart,
                              .pictureForStep = &widePictureForStep,
                              .recordedPicture = &recordedWidePicture,
                              .secondStamps = false,
                              .showNeighbour = nullptr,
                              .takeFileStart = nullptr,
                              .fileStandardCase = std::nullopt,
                              .holdsShownPlace = &PictureFetch::onDiskOnShow};

EntryStart readWideEntry(PictureFetch& fetch, int drive, const WideRowClaim& claim) {
    PictureReadState& read = fetch.reading();
    const uint32_t firstSector = claim.firstSector;
    // Block 0's header is read here and left in WideBlockHeader; drawWideStart relies on that.
    readWideHeader(fetch, drive, firstSector, read.WideBlockHeader);
    fetch.takeWidePicture(firstSector);
    fetch.enterEntry(kWideDiskRoad, EntrySource{.drive = drive, .base = firstSector});
    // The picture is read at CurPicAddr from the entry source just entered.
    const FetchedPicture picture = fetch.readPicture(fetch.entrySource(), read.CurPicAddr);
    fetch.views().takePictureSizeCode(picture.sizeCode);
    fetch.keepEntryPicture(picture);
    DriveSectorReader sectors(fetch.tool(), drive);
    // The size code returned is the one the views were given; lastSector is where the claimed
    // blocks still hold the recording.
    return {.firstSector = firstSector, .sizeCode = picture.sizeCode, .lastSector = wideLastSectorPresent(sectors, claim)};
}

}  // namespace shell
