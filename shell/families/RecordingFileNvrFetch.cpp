// How the live view fetches an NVR recording file's pictures. Its blocks are
// wide blocks: the picture is placed by the wide items under the file's 300
// positions to a block, and goes to the cell of its channel; a fetch outside
// a play tick draws every camera's picture nearest it.
#include <algorithm>

#include "shell/PictureFetch.h"
#include "shell/PictureFetchParts.h"
#include "shell/families/RecordingFileFamilies.h"
#include "storage/RecorderFamily.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"

namespace shell {
namespace {

// The header is zeroed first, so a failed or short read leaves zeros that itemCountOf counts as no
// items. The result is true only for a header with at least one item.
bool readNvrFileHeader(PictureFetch& fetch, const std::string& path, int32_t block, std::span<uint8_t> header) {
    std::fill(header.begin(), header.end(), 0);
    // The block number is widened to 64 bits before it is multiplied by kFileBlockBytes, so
    // offsets in large files do not overflow.
    fetch.tool().ReadFileBlockHeaderNvr(header, path, records::kBlockHeaderBytes,
                                        uint64_t(uint32_t(block)) * kFileBlockBytes);
    return itemCountOf(kNvrFileBlocks, header) != 0;
}

// The file's blocks that can be read; the position's own is read whatever it holds.
PictureFetch::WideBlockReads nvrFileReads(PictureFetch& fetch, const TVodFileRow& file) {
    // The block count is taken once from the file size and captured by the later reader. Both
    // lambdas hold fetch by reference, so the returned reads must not outlive it.
    const uint64_t blocks = fileBlockCount(file.FileSize);
    return PictureFetch::WideBlockReads{
        .own =
            [&fetch, path = file.FilePath](int32_t block, std::span<uint8_t> header) {
                // The own reader reports success whatever the header holds, so the position's
                // block is used even when it has no items.
                readNvrFileHeader(fetch, path, block, header);
                return true;
            },
        .later =
            [&fetch, path = file.FilePath, blocks](int32_t block, std::span<uint8_t> header) {
                // Blocks outside 0..count-1 are refused before any read, as are headers that read
                // with no items.
                return block >= 0 && uint64_t(block) < blocks && readNvrFileHeader(fetch, path, block, header);
            },
    };
}

// Its first picture is the first picture item of its wide blocks. Block 0's
// header was read already; its bytes are the wide header too.
void takeNvrFileStart(PictureFetch& fetch) {
    // Block 0's plain header, already read, is copied into the wide header before the first
    // picture is taken from item 0.
    fetch.tool().TakeFileBlockHeaderNvr(fetch.reading().WideBlockHeader, fetch.reading().BlockHeader);
    fetch.takeWidePicture(0);
}

void drawNvrFilePicture(PictureFetch& fetch, const TVodFileRow& file) {
    PictureReadState& read = fetch.reading();
    // The address comes from the wide header, block and item. The channel is stored zero-based and
    // drawn one-based, so 0 goes to cell 1.
    read.CurPicAddr = itemAddress(kNvrFileBlocks, read.WideBlockHeader, 0, read.CurBlock, read.CurPicture);
    fetch.views().ShowFileEightChannel(fetch.readPicture(PictureFetch::fileSource(file, kNvrFileRoad), read.CurPicAddr,
                                                         itemChannel(read.WideBlockHeader, read.CurPicture) + 1));
}

void drawNvrFileChannels(PictureFetch& fetch, const TVodFileRow& file) {
    // Every other camera's nearest picture is drawn into its cell first, and the current picture
    // last.
    fetch.drawOtherChannels(kNvrFileBlocks, PictureFetch::fileSource(file, kNvrFileRoad),
                            [&fetch](const FetchedPicture& picture) { fetch.views().ShowFileEightChannel(picture); });
    drawNvrFilePicture(fetch, file);
}

void drawNvrFileStart(PictureFetch& fetch, int) {
    if (const TVodFileRow* file = fetch.site().source().selectedFile()) drawNvrFileChannels(fetch, *file);
}

void fetchNvrFile(PictureFetch& fetch, int position) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    if (!file) return;
    PictureReadState& read = fetch.reading();
    PositionBar& bar = fetch.bar();
    const PictureFetch::WideBlockReads reads = nvrFileReads(fetch, *file);
    const auto draw = [&fetch, file] {
        // Within a play tick only the current picture is drawn; other fetches redraw every
        // channel.
        fetch.inPlayTick() ? drawNvrFilePicture(fetch, *file) : drawNvrFileChannels(fetch, *file);
    };
    PicturePlace place;
    if (!fetch.firstFetchOfEntry()) {
        // A later fetch reads the position's own block whatever it holds. placeAmongSkipItems may
        // then move on through later readable blocks.
        reads.own(int32_t(uint32_t(position) / kNvrFileBlocks.positionsPerBlock), read.WideBlockHeader);
        const bool found =
            placeAmongSkipItems(uint32_t(position), kNvrFileBlocks, 0, read.WideBlockHeader, reads.later, place);
        // CurBlock and CurPicture take the place even when nothing was found, but only a found
        // picture is drawn.
        read.CurBlock = place.block;
        read.CurPicture = place.item;
        if (found) draw();
        fetch.fetchedAt(position);
        return;
    }
    // The first fetch: the picture at the position, or past blocks that
    // cannot be read the first picture of the first one that can.
    const int perBlock = int(kNvrFileBlocks.positionsPerBlock);
    // For example, with 300 positions to a block and a bar maximum of 1499, lastBlock is 4, and a
    // first fetch at position 650 starts at block 2.
    const int lastBlock = bar.maximum() / perBlock;
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!reads.later(block, read.WideBlockHeader)) continue;
        // If blocks were skipped, the bar moves quietly to the start of the first readable one;
        // block 3 puts it at 900.
        if (block != position / perBlock) bar.placeQuietly(block * perBlock);
        const bool found = placeAmongSkipItems(uint32_t(bar.position()), kNvrFileBlocks, 0, read.WideBlockHeader,
                                               reads.later, place);
        read.CurBlock = place.block;
        read.CurPicture = place.item;
        if (found) draw();
        fetch.fetchedAt(bar.position());
        return;
    }
    // No readable block lies between the position and the end, so the bar goes to its maximum and
    // nothing is drawn.
    bar.placeQuietly(bar.maximum());
    fetch.fetchedAt(bar.position());
}

void repaintNvrFile(PictureFetch& fetch, int position) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    if (!file) return;
    PictureReadState& read = fetch.reading();
    // The block comes from the position alone, while CurPicture keeps the item the last fetch
    // placed; it is not placed again.
    read.CurBlock = int32_t(uint32_t(position) / kNvrFileBlocks.positionsPerBlock);
    readNvrFileHeader(fetch, file->FilePath, read.CurBlock, read.WideBlockHeader);
    fetch.standardPainting();
    drawNvrFilePicture(fetch, *file);
}

std::optional<ShownPictures> nvrFilePictureForStep(PictureFetch& fetch, int position,
                                                   PictureFetch::ScanHeaders& scan) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    if (!file) return std::nullopt;
    // Steps use the same readers as the fetch, with the same 0 argument that placeAmongSkipItems
    // gets above.
    return fetch.wideItemPictureForStep(kNvrFileBlocks, 0, nvrFileReads(fetch, *file), position, scan);
}

std::optional<RecordedPicture> recordedNvrFilePicture(PictureFetch& fetch, int position,
                                                      PictureFetch::ScanHeaders& scan) {
    const TVodFileRow* file = fetch.site().source().selectedFile();
    if (!file) return std::nullopt;
    return fetch.recordedWideItem(kNvrFileBlocks, 0, nvrFileReads(fetch, *file), position, scan);
}

}  // namespace

// Unlike the plain file's road, this one sets takeFileStart and a Wide standard case, and has no
// second stamps; moments come from recordedWideItem instead.
const FetchRoad kNvrFileRoad{.family = &storage::kNvrFileFamily,
                             .fetch = &fetchNvrFile,
                             .repaint = &repaintNvrFile,
                             .showStart = &drawNvrFileStart,
                             .pictureForStep = &nvrFilePictureForStep,
                             .recordedPicture = &recordedNvrFilePicture,
                             .secondStamps = false,
                             .showNeighbour = nullptr,
                             .takeFileStart = &takeNvrFileStart,
                             .fileStandardCase = StandardCase::Wide,
                             .holdsShownPlace = &PictureFetch::inSelectedFile};

}  // namespace shell
