// The picture fetch and the redraw of the picture area, each by the road of
// the recording's family (shell/families/), and what the roads share: the
// reads of pictures and MPEG-4 groups, an entry's first picture kept and
// shown once, the first and later fetches of plain blocks (a first fetch
// after a selection that drew nothing shows the picture at the position, or
// the first picture of the first readable block after it; later fetches
// place the position in its block, pass the picture's telemetry and its
// block's audio on, and draw), and the placement of wide items.
#include "shell/PictureFetch.h"

#include <QScopedValueRollback>

#include <algorithm>

#include "platform/Trace.h"
#include "shell/Mpeg4Telemetry.h"
#include "shell/PictureFetchParts.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/RecordingReach.h"
#include "storage/RecorderFamily.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/Mpeg4Block.h"
#include "storage/records/PictureRecord.h"

namespace shell {
namespace {

constexpr uint32_t kFileHeaderBytes = PictureReadState::kBlockHeaderBufferBytes;

// A selection that reads no first picture says why on the trace: the
// labels then say only that the recording could not be read.
void traceUnreadablePicture(uint32_t sector) {
    platform::trace("the entry's first picture at sector %u cannot be read\n", sector);
}

}  // namespace

bool placeAmongSkipItems(uint32_t position, const BlockLayout& layout, uint32_t base, std::span<uint8_t> header,
                         const std::function<bool(int32_t block, std::span<uint8_t> header)>& readLater, PicturePlace& place) {
    place = placePicture(position, layout, header, base);
    for (uint32_t walked = 0;; ++walked) {
        const uint32_t items = itemCountOf(layout, header);
        while (place.item < items && isSkipItem(header, place.item)) ++place.item;
        if (place.item < items) {
            place.address = itemAddress(layout, header, base, place.block, place.item);
            return true;
        }
        if (walked == kLongestLostBlockRun || !readLater(place.block + 1, header)) return false;
        ++place.block;
        place.item = 0;
    }
}

PictureFetch::PictureFetch(TNoxTool& tool, TRecordingFacts& facts, FetchSite& site, PositionBar& bar, FetchViews& views)
    : tool_(tool), facts_(facts), site_(site), bar_(bar), views_(views), HeaderSearchBuffer(kHeaderSearchBytes) {}

uint32_t PictureFetch::blockChannelLayout() const {
    return records::ByteReader(read_.BlockHeader).field<&TBlockHeader::BlockChannelLayout>().value_or(0);
}

std::span<const uint8_t> PictureFetch::entryRow(const std::vector<uint8_t>& table, size_t rowBytes) const {
    return site_.source().diskRow(table, rowBytes);
}

PictureFetch::EntrySource PictureFetch::diskSource() const { return EntrySource{.drive = site_.source().CurDisk}; }

PictureFetch::EntrySource PictureFetch::fileSource(const TVodFileRow& file, const FetchRoad& road) {
    return EntrySource{.file = true, .path = file.FilePath, .family = road.family};
}

FetchedPicture PictureFetch::readPicture(const EntrySource& source, uint32_t sector, int channel) {
    if (drawingEntryStart_ && entryPicture_.sizeCode != -1 && entryPicture_.record.size() != 0 &&
        entryPicture_.sector == sector) {
        FetchedPicture picture = entryPicture_;
        picture.channel = channel;
        // What a second read would leave: the picture's fields in the facts,
        // after the other cells' pictures read since.
        takePictureFacts(picture);
        keepIfShown(source, picture);
        return picture;
    }
    MemoryStream record;
    const int sizeCode =
        source.file ? tool_.ReadFilePicture(record, source.path, uint64_t(sector) * TNoxTool::kSectorBytes, facts_,
                                            *source.family)
                    : tool_.ReadPicture(source.drive, sector, record, facts_);
    FetchedPicture picture{
        .sector = sector, .channel = channel, .sizeCode = sizeCode, .record = SharedRecord(std::move(record))};
    keepIfShown(source, picture);
    return picture;
}

// What a second read of a picture would leave in the facts, by the entry's
// family (before any entry, by a default disk's, whose pictures carry their fields).
void PictureFetch::takePictureFacts(const FetchedPicture& picture) {
    const storage::RecorderFamily& family = entryRoad_ ? *entryRoad_->family : storage::kDefaultDiskFamily;
    if (const std::optional<TPictureRecord> fields = TPictureRecord::read(picture.record.bytes())) {
        TNoxTool::takePictureFacts(*fields, family, facts_);
    }
}

void PictureFetch::keepIfShown(const EntrySource& source, const FetchedPicture& picture) {
    if (picture.sector != read_.CurPicAddr) return;
    shownPicture_ = picture;
    shownPicturePlace_ = groupPlace(source, picture.sector);
}

// Whether a picture read from the place is the one at the position on show:
// of the selected recording file in File Mode, of the disk on show otherwise.
bool PictureFetch::isShownPlace(const Mpeg4GroupPlace& place) const {
    const FetchRoad* road = site_.road();
    if (!road || place.sector != read_.CurPicAddr) return false;
    return road->holdsShownPlace(*this, place);
}

bool PictureFetch::inSelectedFile(const PictureFetch& fetch, const Mpeg4GroupPlace& place) {
    const TVodFileRow* file = fetch.site_.source().selectedFile();
    return place.file && file && file->FilePath == place.path;
}

bool PictureFetch::onDiskOnShow(const PictureFetch& fetch, const Mpeg4GroupPlace& place) {
    return !place.file && place.drive == fetch.site_.source().CurDisk;
}

std::optional<ShownPicture> PictureFetch::shownPicture() {
    if (facts_.RecordFormat == records::kMpeg4RecordFormat) {
        if (!isShownPlace(shownGroup_.place)) return std::nullopt;
        // A group the live view's decoding held was not read again: its record is the decoding's.
        const std::span<const uint8_t> record = shownGroup_.record.size() != 0
                                                    ? shownGroup_.record.bytes()
                                                    : site_.heldMpeg4Record(shownGroup_.place);
        if (record.empty()) return std::nullopt;
        return ShownPicture{.record = record, .sizeCode = -1};
    }
    if (!isShownPlace(shownPicturePlace_) || shownPicture_.sizeCode == -1 || shownPicture_.record.size() == 0) {
        return std::nullopt;
    }
    takePictureFacts(shownPicture_);
    return ShownPicture{.record = shownPicture_.record.bytes(), .sizeCode = shownPicture_.sizeCode};
}

Mpeg4GroupPlace PictureFetch::groupPlace(const EntrySource& source, uint32_t sector) {
    return source.file ? Mpeg4GroupPlace::inFile(source.path, sector) : Mpeg4GroupPlace::onDisk(source.drive, sector);
}

// The group the live view's decoding holds is not read again: the decoding
// goes on over the record it took when it entered the group.
FetchedGroup PictureFetch::readGroup(const EntrySource& source, uint32_t sector) {
    const Mpeg4GroupPlace place = groupPlace(source, sector);
    MemoryStream record;
    if (site_.heldMpeg4Record(place).empty()) readMpeg4Group(tool_, place, record);
    return FetchedGroup{.place = place, .record = SharedRecord(std::move(record))};
}

bool PictureFetch::readDefaultHeader(const EntrySource& source, int32_t block, std::span<uint8_t> header,
                                     TRecordingFacts& facts) {
    if (source.file) {
        return tool_.ReadFileBlockHeader(header, source.path, kFileHeaderBytes,
                                         uint64_t(uint32_t(block)) * kFileBlockBytes, facts);
    }
    return tool_.ReadBlockHeader(header, source.drive, source.base + uint32_t(block) * records::kBlockSectors, facts);
}

int32_t PictureFetch::readLaterBlock(const EntrySource& source, int position, std::span<uint8_t> header,
                                     TRecordingFacts& facts) {
    int32_t block = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    if (!readDefaultHeader(source, block, header, facts) && !source.file) {
        readDefaultHeader(source, ++block, header, facts);
    }
    return block;
}

void PictureFetch::takeWidePicture(uint32_t base) {
    const uint32_t items = itemCountOf(kWideBlocks, read_.WideBlockHeader);
    for (uint32_t item = 0; item < items; ++item) {
        if (isSkipItem(read_.WideBlockHeader, item)) continue;
        read_.CurBlock = 0;
        read_.CurPicture = item;
        read_.CurPicAddr = itemAddress(kWideBlocks, read_.WideBlockHeader, base, 0, item);
        return;
    }
}

// --- An entry's first picture -------------------------------------------------------------

// Block 0's header and first picture item as plain blocks lay them out,
// and what the file's road takes beyond them.
EntryStart PictureFetch::readFileEntry(const TVodFileRow& file) {
    const FetchRoad& road = site_.fileRoad(file);
    read_.BlockHeader.fill(0);
    tool_.ReadFileBlockHeader(read_.BlockHeader, file.FilePath, kFileHeaderBytes, 0, facts_);
    read_.CurBlock = 0;
    read_.CurPicture = pictureItem(kDefaultBlocks, read_.BlockHeader, 0);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, 0, 0, read_.CurPicture);
    enterEntry(road, fileSource(file, road));
    if (road.takeFileStart) road.takeFileStart(*this);
    return {.firstSector = 0, .sizeCode = readFirstPicture(), .standardCase = road.fileStandardCase};
}

// An MPEG-4 group's frame is drawn by showEntryStart.
int PictureFetch::readFirstPicture() {
    const EntrySource& source = entrySource_;
    entryMpeg4_ = facts_.RecordFormat == records::kMpeg4RecordFormat;
    if (entryMpeg4_) {
        entryPicture_ = FetchedPicture{.sector = read_.CurPicAddr, .channel = 0, .sizeCode = -1, .record = {}};
        entryPicture_.sizeCode = decodeGroup(source);
    } else {
        entryPicture_ = readPicture(source, read_.CurPicAddr);
        views_.takePictureSizeCode(entryPicture_.sizeCode);
    }
    if (entryPicture_.sizeCode == -1) traceUnreadablePicture(read_.CurPicAddr);
    return entryPicture_.sizeCode;
}

int PictureFetch::keepEntryPicture(const FetchedPicture& picture) {
    entryPicture_ = picture;
    if (entryPicture_.sizeCode == -1) traceUnreadablePicture(read_.CurPicAddr);
    return entryPicture_.sizeCode;
}

void PictureFetch::enterEntry(const FetchRoad& road, const EntrySource& source) {
    entryRoad_ = &road;
    entrySource_ = source;
    entryPicture_ = FetchedPicture();
    LastAudioBlock = -1;
}

// The picture at the bar's first position is the one the read took; the
// picture area is painted afresh, so a redraw asked for before is done.
void PictureFetch::showEntryStart() {
    const QScopedValueRollback busy(PictureFetchBusy, true);
    const QScopedValueRollback entryStart(drawingEntryStart_, true);
    standardPainted_ = false;
    if (entryRoad_) {
        standardPainting();
        entryRoad_->showStart(*this, bar_.position());
    }
    LastScrollPos = bar_.position();
    views_.pictureDrawn();
}

void PictureFetch::drawEntryPicture(PictureFetch& fetch, int) {
    const EntrySource& source = fetch.entrySource_;
    const FetchedPicture& picture = fetch.entryPicture_;
    PictureReadState& read = fetch.read_;
    if (fetch.site_.muxType() != 0) {
        fetch.views_.ShowMuxPicture(picture);
    } else if (fetch.entryMpeg4_) {
        fetch.drawMpeg4Frame(source);
    } else if (picture.sizeCode != -1) {
        if (source.file) {
            fetch.views_.ShowFileJpeg(picture);
        } else {
            fetch.views_.ShowDiskJpegChannel(picture);
        }
    } else if (!source.file && read.CurPicture + 1 < itemCountOf(kDefaultBlocks, read.BlockHeader)) {
        // A first picture that cannot be read gives way to the block's next, once.
        ++read.CurPicture;
        read.CurPicAddr = itemAddress(kDefaultBlocks, read.BlockHeader, source.base, 0, read.CurPicture);
        fetch.drawDiskJpeg(source);
    }
}

// --- The entry on show --------------------------------------------------------------------

void PictureFetch::startEntry() { LastScrollPos = -1; }

void PictureFetch::continueEntry() { LastScrollPos = bar_.position(); }

// --- The fetch ---------------------------------------------------------------------------

void PictureFetch::fetch() {
    const QScopedValueRollback busy(PictureFetchBusy, true);
    if (const FetchRoad* road = site_.road()) road->fetch(*this, bar_.position());
}

// The picture at the position, from its block when that can be read; past
// blocks that cannot, the first picture of the first one that can, the bar
// following it; when no block of the entry can be read, the bar goes to its
// end and nothing is drawn.
void PictureFetch::firstFetch(const EntrySource& source, int position) {
    const int perBlock = int(kDefaultBlocks.positionsPerBlock);
    const int lastBlock = bar_.maximum() / perBlock;
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!readDefaultHeader(source, block, read_.BlockHeader, facts_)) continue;
        if (block != position / perBlock) bar_.placeQuietly(block * perBlock);
        site_.applyFrameInterval();
        const PicturePlace place = placePicture(uint32_t(bar_.position()), kDefaultBlocks, read_.BlockHeader,
                                                source.base, AudioRule::Apply);
        read_.CurBlock = place.block;
        read_.CurPicture = place.item;
        read_.CurPicAddr = place.address;
        drawPicture(source);
        LastScrollPos = bar_.position();
        return;
    }
    bar_.placeQuietly(bar_.maximum());
    LastScrollPos = bar_.position();
}

// The picture of a later fetch: its first sector carries the telemetry, its
// block the audio; the drawing reads the whole picture.
void PictureFetch::laterFetch(const EntrySource& source, int position) {
    const auto& header = read_.BlockHeader;
    read_.CurPicture = placePicture(uint32_t(position), kDefaultBlocks, header, source.base).item;
    read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, read_.CurPicture);
    // A later frame of the group the decoding holds: the group was read whole
    // when it was entered, and is not read again for its telemetry.
    const std::span<const uint8_t> held = facts_.RecordFormat == records::kMpeg4RecordFormat
                                              ? site_.heldMpeg4Record(groupPlace(source, read_.CurPicAddr))
                                              : std::span<const uint8_t>();
    MemoryStream firstSector;
    if (held.size() >= TNoxTool::kSectorBytes) {
        firstSector.replaceContent(held.data(), TNoxTool::kSectorBytes);
    } else if (source.file) {
        tool_.ReadFileSectorToStream(firstSector, source.path, uint64_t(read_.CurPicAddr) * TNoxTool::kSectorBytes);
    } else {
        tool_.ReadSectorToStream(source.drive, read_.CurPicAddr, firstSector);
    }
    telemetryStep(source, firstSector.bytes(), held);
    audioStep(source);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, read_.CurPicture);
    drawPicture(source);
    LastScrollPos = position;
}

void PictureFetch::telemetryStep(const EntrySource& source, std::span<const uint8_t> firstSector,
                                 std::span<const uint8_t> held) {
    if (facts_.RecordFormat != records::kMpeg4RecordFormat) {
        site_.passPictureTelemetry(firstSector);
        return;
    }
    if (const std::optional<Mpeg4GpsPart> part = mpeg4GpsPart(firstSector)) {
        const size_t from = size_t(part->firstSector()) * TNoxTool::kSectorBytes;
        const size_t bytes = size_t(part->sectorCount()) * TNoxTool::kSectorBytes;
        if (from <= held.size() && bytes <= held.size() - from) {
            site_.passMpeg4GpsText(held.subspan(from, bytes).subspan(part->offsetBytes % 512));
        } else {
            std::vector<uint8_t> sectors(bytes);
            const uint32_t first = read_.CurPicAddr + part->firstSector();
            const bool read = source.file ? tool_.ReadFileAt(sectors.data(), source.path, uint32_t(sectors.size()),
                                                             uint64_t(first) * TNoxTool::kSectorBytes)
                                          : tool_.ReadSectors(sectors.data(), source.drive,
                                                              uint32_t(sectors.size()), first);
            if (read) site_.passMpeg4GpsText(std::span<const uint8_t>(sectors).subspan(part->offsetBytes % 512));
        }
    }
    site_.ShowSignalIcons(mpeg4SignalBits(firstSector));
}

// A block's audio starts when a fetch reaches it right after the block whose
// audio started last: during forward playback.
void PictureFetch::audioStep(const EntrySource& source) {
    const auto& header = read_.BlockHeader;
    const bool audioPart = hasAudioPart(header);
    const bool mpeg4 = facts_.RecordFormat == records::kMpeg4RecordFormat;
    const bool mpeg4Audio = mpeg4 && !source.file &&
                            records::ByteReader(site_.mpeg4BlockHeader()).field<&TMpeg4Block::AudioOffset>().value_or(0) != 0;
    if (!audioPart && !mpeg4Audio) return;
    const uint32_t items = itemCountOf(kDefaultBlocks, header);
    if (read_.CurBlock - 1 == LastAudioBlock && items != 0 && !mpeg4) {
        MemoryStream part;
        const uint32_t audioAt = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, 0);
        const int length =
            source.file ? tool_.ReadFileRecordPartToStream(source.path, part, uint64_t(audioAt) * 512, items,
                                                            read_.CurPicture)
                        : tool_.ReadRecordPartToStream(source.drive, audioAt, part, items, read_.CurPicture);
        if (length > 0 && part.size() > 0) {
            site_.PlayAudioBlock(part.bytes().first(std::min<size_t>(size_t(length), part.size())));
        }
    }
    LastAudioBlock = read_.CurBlock;
    // Item 0 gives way only where it is the audio part: an MPEG-4 group's
    // sound lies inside the group, and its item 0 is the block's first group.
    if (audioPart) read_.CurPicture = pictureItem(kDefaultBlocks, header, read_.CurPicture);
}

void PictureFetch::drawPicture(const EntrySource& source) {
    if (site_.muxType() != 0) {
        views_.ShowMuxPicture(readPicture(source, read_.CurPicAddr));
    } else if (facts_.RecordFormat == records::kMpeg4RecordFormat) {
        decodeGroup(source);
        drawMpeg4Frame(source);
    } else if (source.file) {
        views_.ShowFileJpeg(readPicture(source, read_.CurPicAddr));
    } else {
        drawDiskJpeg(source);
    }
}

// The group at CurPicAddr, handed to the live view's decoding and kept as the one on show.
int PictureFetch::decodeGroup(const EntrySource& source) {
    FetchedGroup group = readGroup(source, read_.CurPicAddr);
    const int sizeCode = views_.DecodeMpeg4Group(group);
    shownGroup_ = std::move(group);
    return sizeCode;
}

// A recording file's frame is drawn as a plain picture, a disk's by the channel chosen.
void PictureFetch::drawMpeg4Frame(const EntrySource& source) {
    if (source.file) {
        views_.DrawMpeg4Picture();
    } else {
        views_.DrawMpeg4Channel();
    }
}

int PictureFetch::drawDiskJpeg(const EntrySource& source) {
    return views_.ShowDiskJpegChannel(readPicture(source, read_.CurPicAddr));
}

// --- Wide items and the neighbouring stream header ----------------------------------------

bool PictureFetch::inPlayTick() const { return site_.playback().InTick == 1; }

void PictureFetch::drawOtherChannels(const BlockLayout& layout, const EntrySource& source,
                                     const std::function<void(const FetchedPicture& picture)>& draw) {
    const auto& header = read_.WideBlockHeader;
    const auto nearest = nearestChannelItems(layout, header, read_.CurPicture);
    for (size_t channel = 0; channel < nearest.size(); ++channel) {
        if (!nearest[channel] || *nearest[channel] == read_.CurPicture) continue;
        const uint32_t address = itemAddress(layout, header, source.base, read_.CurBlock, *nearest[channel]);
        draw(readPicture(source, address, int(channel) + 1));
    }
}

// The step draws the header it finds as a fetch would: no redraw runs meanwhile.
void PictureFetch::showNeighbourStreamHeader(bool forward) {
    const FetchRoad* road = site_.road();
    if (!road || !road->showNeighbour) return;
    const QScopedValueRollback busy(PictureFetchBusy, true);
    road->showNeighbour(*this, forward);
}

// --- The redraw ---------------------------------------------------------------------------

bool PictureFetch::repaint() {
    if (WMPaintBusy || PictureFetchBusy) {
        platform::trace("wmpaint reject !\n");
        return false;
    }
    const QScopedValueRollback busy(WMPaintBusy, true);
    standardPainted_ = false;
    if (const FetchRoad* road = site_.road()) road->repaint(*this, bar_.position());
    standardPainting();
    return true;
}

// The picture area as the form paints it before a view draws; once a redraw.
void PictureFetch::standardPainting() {
    if (standardPainted_) return;
    standardPainted_ = true;
    views_.clearPictureArea();
}

}  // namespace shell
