// How the live view fetches a default disk's pictures: the entry's first
// picture, the fetches and redraws of its blocks from the entry row's first
// sector (from the entry's start at position 0), and the pictures and
// moments its positions show for playback's steps and ticks.
#include "platform/Trace.h"
#include "shell/PictureFetch.h"
#include "shell/PictureFetchParts.h"
#include "shell/families/DefaultDiskFamily.h"
#include "storage/RecorderFamily.h"
#include "storage/RecordingFacts.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

using EntrySource = PictureFetch::EntrySource;

std::optional<EntrySource> defaultSource(PictureFetch& fetch) {
    const std::span<const uint8_t> row = fetch.entryRow(fetch.site().source().EntryTable, sizeof(TEntryRow));
    if (row.empty()) return std::nullopt;
    return EntrySource{.drive = fetch.site().source().CurDisk, .base = firstSectorOf(row)};
}

// A later fetch at position 0 reads from EntryStart again, whatever the
// entry row says; the row itself is left as it is.
std::optional<EntrySource> laterSource(PictureFetch& fetch, int position) {
    std::optional<EntrySource> source = defaultSource(fetch);
    if (source && position == 0) source->base = fetch.site().positionState().EntryStart;
    return source;
}

void fetchDefault(PictureFetch& fetch, int position) {
    if (fetch.firstFetchOfEntry()) {
        if (const std::optional<EntrySource> source = defaultSource(fetch)) fetch.firstFetch(*source, position);
        return;
    }
    const std::optional<EntrySource> source = laterSource(fetch, position);
    if (!source) return;
    PictureReadState& read = fetch.reading();
    read.CurBlock = fetch.readLaterBlock(*source, position, read.BlockHeader, fetch.facts());
    fetch.laterFetch(*source, position);
}

void repaintDefault(PictureFetch& fetch, int position) {
    const std::optional<EntrySource> source = defaultSource(fetch);
    if (!source) return;
    PictureReadState& read = fetch.reading();
    read.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    fetch.readDefaultHeader(*source, read.CurBlock, read.BlockHeader, fetch.facts());
    const auto& header = read.BlockHeader;
    const PicturePlace place = placePicture(uint32_t(position), kDefaultBlocks, header, source->base, AudioRule::Apply);
    read.CurPicture = place.item;
    read.CurPicAddr = place.address;
    fetch.standardPainting();
    if (fetch.site().muxType() != 0 || fetch.facts().RecordFormat == records::kMpeg4RecordFormat) {
        fetch.drawPicture(*source);
        return;
    }
    // A picture that cannot be shown gives way to the block's next, once.
    if (fetch.drawDiskJpeg(*source) == -1 && read.CurPicture + 1 < itemCountOf(kDefaultBlocks, header)) {
        ++read.CurPicture;
        read.CurPicAddr = itemAddress(kDefaultBlocks, header, source->base, read.CurBlock, read.CurPicture);
        fetch.drawDiskJpeg(*source);
    }
}

// Positions whose block lies past the entry show no picture (the bar of an
// MPEG-4 entry reaches one position into the block after its last).
std::optional<ShownPictures> defaultPictureForStep(PictureFetch& fetch, int position, PictureFetch::ScanHeaders& scan) {
    const std::optional<EntrySource> source = laterSource(fetch, position);
    if (!source) return std::nullopt;
    const int32_t own = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    if (uint64_t(source->base) + uint64_t(own) * records::kBlockSectors >= fetch.site().positionState().EntryEnd) {
        return std::nullopt;
    }
    return fetch.blockPictureForStep(*source, position, own, scan);
}

std::optional<RecordedPicture> recordedDiskPicture(PictureFetch& fetch, int position,
                                                   PictureFetch::ScanHeaders& scan) {
    const std::optional<ShownPictures> shown = defaultPictureForStep(fetch, position, scan);
    if (!shown || shown->empty()) return std::nullopt;
    const uint32_t sector = shown->front();
    return RecordedPicture{.sector = sector, .momentMs = fetch.recordMoment(fetch.diskSource(), sector, scan)};
}

}  // namespace

const FetchRoad kDefaultDiskRoad{.family = &storage::kDefaultDiskFamily,
                                 .fetch = &fetchDefault,
                                 .repaint = &repaintDefault,
                                 .showStart = &PictureFetch::drawEntryPicture,
                                 .pictureForStep = &defaultPictureForStep,
                                 .recordedPicture = &recordedDiskPicture,
                                 .secondStamps = true,
                                 .showNeighbour = nullptr,
                                 .takeFileStart = nullptr,
                                 .fileStandardCase = std::nullopt,
                                 .holdsShownPlace = &PictureFetch::onDiskOnShow};

// The entry keeps its first block however it reads: its positions run over
// all its blocks, and a first block whose header cannot be read is one
// whose pictures are lost, as any later one's are. The recording's facts
// and its first picture come from the next block inside the entry then.
EntryStart readDiskEntry(PictureFetch& fetch, int drive, uint32_t firstSector, uint32_t lastSector) {
    TNoxTool& tool = fetch.tool();
    PictureReadState& read = fetch.reading();
    int32_t shownBlock = 0;
    if (!tool.ReadBlockHeader(read.BlockHeader, drive, firstSector, fetch.facts())) {
        const uint64_t next = uint64_t(firstSector) + records::kBlockSectors;
        if (next < lastSector && tool.ReadBlockHeader(read.BlockHeader, drive, uint32_t(next), fetch.facts())) {
            shownBlock = 1;
        } else {
            platform::trace("no block header of the entry at sector %u can be read\n", firstSector);
            tool.ReadBlockHeader(read.BlockHeader, drive, firstSector, fetch.facts());
        }
    }
    fetch.enterEntry(kDefaultDiskRoad, EntrySource{.drive = drive, .base = firstSector});
    read.CurBlock = shownBlock;
    read.CurPicture = pictureItem(kDefaultBlocks, read.BlockHeader, 0);
    read.CurPicAddr = itemAddress(kDefaultBlocks, read.BlockHeader, firstSector, shownBlock, read.CurPicture);
    return {.firstSector = firstSector, .sizeCode = fetch.readFirstPicture()};
}

}  // namespace shell
