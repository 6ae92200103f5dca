/*
 * Builds the two BlockKind rows that the export's extent search and raw copy use without testing
 * which kind they have. A default header gives its first picture as an offset from its item table,
 * skipping item 0 when the audio part flag is 1. A wide header's items are scanned for the first
 * one flagged as a picture. A raw copy leaves default blocks as read but writes the NVR marker
 * into each wide block.
 */
#include "export/reading/BlockKinds.h"

#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"

namespace exporting {
namespace {

// After the audio part, when the block has one.
std::optional<BlockMark> defaultMark(std::span<const uint8_t> bytes) {
    const std::optional<TBlockHeader> header = TBlockHeader::read(bytes);
    if (!header || header->ItemCount == 0 || header->ItemCount > records::kMaxBlockItems) return std::nullopt;
    BlockMark mark{
        .firstPicture = std::nullopt, .start = recorderMoment(header->StartTime), .format = header->RecordFormat};
    // With AudioPartFlag 1 and ItemCount 1 this gives 1, which is not below the count, so
    // firstPicture stays none: the block holds only its audio part.
    const uint32_t firstPicture = header->AudioPartFlag == 1 ? 1 : 0;
    if (firstPicture < header->ItemCount) mark.firstPicture = header->itemOffset(firstPicture);
    return mark;
}

// The first item not skipped; a wide header names no recording format.
std::optional<BlockMark> wideMark(std::span<const uint8_t> bytes) {
    const std::optional<TWideBlockHeader> header = TWideBlockHeader::read(bytes);
    if (!header || header->ItemCount == 0 || header->ItemCount > records::kMaxWideBlockItems) return std::nullopt;
    BlockMark mark{.firstPicture = std::nullopt, .start = recorderMoment(header->StartTime), .format = 0};
    for (uint32_t k = 0; k < header->ItemCount; ++k) {
        const TWidePictureItem& item = header->Items[k];
        if (item.SkipFlag != records::kWidePictureItem) continue;
        // The loop stops at the first picture item; if no item is one, the mark is still returned,
        // with no firstPicture, unlike a header that lists no items.
        mark.firstPicture = int32_t(item.SectorOffset);
        break;
    }
    return mark;
}

// Default blocks need no marker, so their copies keep their bytes exactly as read.
void keepAsRead(std::span<uint8_t>) {}

// File Mode tells a file of wide blocks by the "NVR" mark of its headers.
void markNvr(std::span<uint8_t> block) { records::writeField<&TBlockHeader::NvrMarker>(block, records::kNvrMarker); }

std::optional<uint32_t> entryFirstSector(const TExportRequest& request) {
    if (!request.Entry) return std::nullopt;
    return request.Entry->FirstSector;
}

std::optional<uint32_t> wideEntryFirstSector(const TExportRequest& request) {
    if (!request.WideEntry) return std::nullopt;
    return request.WideEntry->FirstSector;
}

}  // namespace

// These rows are the only BlockKind values defined here; callers hold them by reference, so they
// must stay alive for the whole program.
const BlockKind kDefaultBlocks{
    .mark = defaultMark, .maxItems = records::kMaxBlockItems, .markCopy = keepAsRead, .firstSector = entryFirstSector};
const BlockKind kWideBlocks{.mark = wideMark,
                            .maxItems = records::kMaxWideBlockItems,
                            .markCopy = markNvr,
                            .firstSector = wideEntryFirstSector};

}  // namespace exporting
