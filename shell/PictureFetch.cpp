// The picture fetch and the redraw of the picture area, by road: recording
// files, default-format disks, wide disks and 5802 disks. A row selection
// reads its entry's first picture here once and shows it; a first fetch
// after a selection that drew nothing shows the picture at the position,
// or the first picture of the first readable block after it; later
// fetches place the position in its block, pass the picture's telemetry
// and its block's audio on, and draw. The steps learn from the same
// placement which picture each position shows.
#include "shell/PictureFetch.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "platform/Trace.h"
#include "shell/Mpeg4Telemetry.h"
#include "shell/PictureFetchParts.h"
#include "shell/families/WideDiskRows.h"
#include "shell/source/SelectionRules.h"
#include "storage/DriveSectorReader.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Mpeg4Block.h"
#include "storage/records/PictureRecord.h"

namespace shell {
namespace {

constexpr uint32_t kFileHeaderBytes = PictureReadState::kBlockHeaderBufferBytes;
constexpr int kFastestTimedSpeed = 50;
constexpr int32_t kLongestGapMs = 999;
// Forward play at normal speed walks the stream's chain to the header of the
// position; one further away than this is found by the header search.
constexpr int kLongestStreamWalk = 64;

// A selection that reads no first picture says why on the trace: the
// labels then say only that the recording could not be read.
void traceUnreadablePicture(uint32_t sector) {
    platform::trace("the entry's first picture at sector %u cannot be read\n", sector);
}

// The pictures of a 5802 stream header: the items after the audio item while
// they are pictures, each with its sector (none when the item names no
// sector of any drive) and its channel.
template <class EachPicture>
void forEachStreamPicture(std::span<const uint8_t> bytes, EachPicture each) {
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(bytes);
    if (!header) return;
    for (size_t k = 1; k < header->pictureItemsEnd(); ++k)
        each(header->itemSector(k), (header->Items[k].Channel & 0x0F) + 1);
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

std::optional<PictureFetch::EntrySource> PictureFetch::defaultSource() const {
    const std::span<const uint8_t> row = entryRow(site_.source().EntryTable, sizeof(TEntryRow));
    if (row.empty()) return std::nullopt;
    return EntrySource{.drive = site_.source().CurDisk, .base = firstSectorOf(row)};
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
    const storage::RecorderFamily& family = entryRoad_ ? *entryRoad_->family : *kDefaultRoad.family;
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
    return (this->*road->holdsShownPlace)(place);
}

bool PictureFetch::inSelectedFile(const Mpeg4GroupPlace& place) const {
    const TVodFileRow* file = site_.source().selectedFile();
    return place.file && file && file->FilePath == place.path;
}

bool PictureFetch::onDiskOnShow(const Mpeg4GroupPlace& place) const {
    return !place.file && place.drive == site_.source().CurDisk;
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

// The block a later fetch places a position in, its header read: on a disk a
// header that cannot be read gives way to the next block's, once.
int32_t PictureFetch::readLaterBlock(const EntrySource& source, int position, std::span<uint8_t> header,
                                     TRecordingFacts& facts) {
    int32_t block = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    if (!readDefaultHeader(source, block, header, facts) && !source.file) {
        readDefaultHeader(source, ++block, header, facts);
    }
    return block;
}

void PictureFetch::readWideHeader(int drive, uint32_t sector, std::span<uint8_t> header) {
    tool_.ReadBlockHeaderNvr(header, drive, sector);
}

// The first picture item of block 0 that is not marked skip; CurPicAddr
// keeps its value when every item is.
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

// The entry keeps its first block however it reads: its positions run over
// all its blocks, and a first block whose header cannot be read is one
// whose pictures are lost, as any later one's are. The recording's facts
// and its first picture come from the next block inside the entry then.
EntryStart PictureFetch::readDiskEntry(int drive, uint32_t firstSector, uint32_t lastSector) {
    int32_t shownBlock = 0;
    if (!tool_.ReadBlockHeader(read_.BlockHeader, drive, firstSector, facts_)) {
        const uint64_t next = uint64_t(firstSector) + records::kBlockSectors;
        if (next < lastSector && tool_.ReadBlockHeader(read_.BlockHeader, drive, uint32_t(next), facts_)) {
            shownBlock = 1;
        } else {
            platform::trace("no block header of the entry at sector %u can be read\n", firstSector);
            tool_.ReadBlockHeader(read_.BlockHeader, drive, firstSector, facts_);
        }
    }
    enterEntry(kDefaultRoad);
    entrySource_ = EntrySource{.drive = drive, .base = firstSector};
    read_.CurBlock = shownBlock;
    read_.CurPicture = pictureItem(kDefaultBlocks, read_.BlockHeader, 0);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, firstSector, shownBlock, read_.CurPicture);
    return {.firstSector = firstSector, .sizeCode = readFirstPicture()};
}

// A file read on a road of its own takes its first picture the road's way;
// any other is read as a plain recording file.
EntryStart PictureFetch::readFileEntry(const TVodFileRow& file) {
    const FetchRoad* shown = site_.road();
    const FetchRoad& road = shown && shown->takeFileStart ? *shown : kFileRoad;
    read_.BlockHeader.fill(0);
    tool_.ReadFileBlockHeader(read_.BlockHeader, file.FilePath, kFileHeaderBytes, 0, facts_);
    entrySource_ = fileSource(file, road);
    read_.CurBlock = 0;
    read_.CurPicture = pictureItem(kDefaultBlocks, read_.BlockHeader, 0);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, 0, 0, read_.CurPicture);
    enterEntry(road);
    if (road.takeFileStart) (this->*road.takeFileStart)();
    return {.firstSector = 0, .sizeCode = readFirstPicture(), .standardCase = road.fileStandardCase};
}

// An NVR file's blocks are wide blocks: its first picture is their first
// picture item. Block 0's header was read already; its bytes are the wide header too.
void PictureFetch::takeNvrFileStart() {
    tool_.TakeFileBlockHeaderNvr(read_.WideBlockHeader, read_.BlockHeader);
    takeWidePicture(0);
}

// A JPEG picture is kept for showEntryStart; an MPEG-4 group is decoded
// now, its sound handed on, and its frame drawn by showEntryStart.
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

EntryStart PictureFetch::readWideEntry(int drive, const WideRowClaim& claim) {
    const uint32_t firstSector = claim.firstSector;
    readWideHeader(drive, firstSector, read_.WideBlockHeader);
    takeWidePicture(firstSector);
    enterEntry(kWideRoad);
    entrySource_ = EntrySource{.drive = drive, .base = firstSector};
    entryPicture_ = readPicture(entrySource_, read_.CurPicAddr);
    views_.takePictureSizeCode(entryPicture_.sizeCode);
    if (entryPicture_.sizeCode == -1) traceUnreadablePicture(read_.CurPicAddr);
    DriveSectorReader sectors(tool_, drive);
    return {.firstSector = firstSector,
            .sizeCode = entryPicture_.sizeCode,
            .lastSector = wideLastSectorPresent(sectors, claim)};
}

// The first picture's size code names the standard only; the size code of
// the picture on show stays as it is.
EntryStart PictureFetch::readStreamEntry(int drive, uint32_t sector) {
    tool_.ReadSectorAt(read_.StreamBlockHeader.data(), drive, sector, read_.NotedSector);
    streamHeaderSector_ = sector;
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(read_.StreamBlockHeader);
    const std::optional<uint32_t> first = header ? header->itemSector(1) : std::nullopt;
    read_.CurPicAddr = first.value_or(sector);
    enterEntry(kStreamRoad);
    entrySource_ = EntrySource{.drive = drive};
    entryPicture_ = first ? readPicture(entrySource_, *first)
                          : FetchedPicture{.sector = sector, .channel = 0, .sizeCode = -1, .record = {}};
    if (entryPicture_.sizeCode == -1) traceUnreadablePicture(read_.CurPicAddr);
    return {.firstSector = sector, .sizeCode = entryPicture_.sizeCode};
}

// A new entry's sound starts with the first block a fetch reaches.
void PictureFetch::enterEntry(const FetchRoad& road) {
    entryRoad_ = &road;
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
        (this->*entryRoad_->showStart)(bar_.position());
    }
    LastScrollPos = bar_.position();
    views_.pictureDrawn();
}

void PictureFetch::drawEntryPicture(int) {
    const EntrySource& source = entrySource_;
    if (site_.muxType() != 0) {
        views_.ShowMuxPicture(entryPicture_);
    } else if (entryMpeg4_) {
        drawMpeg4Frame(source);
    } else if (entryPicture_.sizeCode != -1) {
        if (source.file) {
            views_.ShowFileJpeg(entryPicture_);
        } else {
            views_.ShowDiskJpegChannel(entryPicture_);
        }
    } else if (!source.file && read_.CurPicture + 1 < itemCountOf(kDefaultBlocks, read_.BlockHeader)) {
        // A first picture that cannot be read gives way to the block's next, once.
        ++read_.CurPicture;
        read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, source.base, 0, read_.CurPicture);
        drawDiskJpeg(source);
    }
}

void PictureFetch::drawNvrFileStart(int) {
    if (const TVodFileRow* file = site_.source().selectedFile()) drawNvrFileChannels(*file);
}

void PictureFetch::drawWideStart(int position) {
    const std::span<const uint8_t> row = entryRow(site_.source().EntryTableWide, sizeof(TEntryRowWide));
    if (!row.empty()) firstWideFetch(row, position, true);
}

void PictureFetch::drawStreamStart(int) { drawStreamPictures(); }

// --- The roads ----------------------------------------------------------------------------

void PictureFetch::startEntry() { LastScrollPos = -1; }

void PictureFetch::continueEntry() { LastScrollPos = bar_.position(); }

// --- The fetch ---------------------------------------------------------------------------

void PictureFetch::fetch() {
    const QScopedValueRollback busy(PictureFetchBusy, true);
    if (const FetchRoad* road = site_.road()) (this->*road->fetch)(bar_.position());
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

void PictureFetch::fetchFile(int position) {
    const TVodFileRow* file = site_.source().selectedFile();
    if (!file) return;
    const EntrySource source = fileSource(*file, kFileRoad);
    if (LastScrollPos == -1) {
        firstFetch(source, position);
        return;
    }
    read_.CurBlock = readLaterBlock(source, position, read_.BlockHeader, facts_);
    laterFetch(source, position);
}

void PictureFetch::fetchDefault(int position) {
    if (LastScrollPos == -1) {
        if (const std::optional<EntrySource> source = defaultSource()) firstFetch(*source, position);
        return;
    }
    const std::optional<EntrySource> source = laterSource(position);
    if (!source) return;
    read_.CurBlock = readLaterBlock(*source, position, read_.BlockHeader, facts_);
    laterFetch(*source, position);
}

// A later fetch at position 0 reads from EntryStart again, whatever the
// entry row says; the row itself is left as it is.
std::optional<PictureFetch::EntrySource> PictureFetch::laterSource(int position) const {
    std::optional<EntrySource> source = defaultSource();
    if (source && position == 0) source->base = site_.positionState().EntryStart;
    return source;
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

void PictureFetch::fetchWide(int position) {
    const std::span<const uint8_t> row = entryRow(site_.source().EntryTableWide, sizeof(TEntryRowWide));
    if (row.empty()) return;
    if (LastScrollPos == -1) {
        firstWideFetch(row, position, false);
        return;
    }
    read_.WideBlockHeader.fill(0);
    const uint32_t base = position == 0 ? site_.positionState().EntryStart : firstSectorOf(row);
    const WideBlockReads reads = wideReads(base);
    PicturePlace place;
    reads.own(int32_t(uint32_t(position) / kWideBlocks.positionsPerBlock), read_.WideBlockHeader);
    const bool found =
        placeAmongSkipItems(uint32_t(position), kWideBlocks, base, read_.WideBlockHeader, reads.later, place);
    read_.CurBlock = place.block;
    read_.CurPicture = place.item;
    if (found) {
        const EntrySource source{.drive = site_.source().CurDisk, .base = base};
        if (!inPlayTick()) {
            drawOtherChannels(kWideBlocks, source,
                              [this](const FetchedPicture& picture) { views_.ShowDiskEightChannel(picture); });
        }
        read_.CurPicAddr = place.address;
        views_.ShowDiskEightChannel(
            readPicture(source, read_.CurPicAddr, itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1));
    }
    LastScrollPos = position;
}

// The blocks of the wide entry on show, counted from the base.
PictureFetch::WideBlockReads PictureFetch::wideReads(uint32_t base) {
    const int drive = site_.source().CurDisk;
    const auto sectorOf = [base](int32_t block) {
        return uint64_t(base) + uint64_t(uint32_t(block)) * records::kBlockSectors;
    };
    return WideBlockReads{
        .own =
            [this, drive, sectorOf](int32_t block, std::span<uint8_t> header) {
                readWideHeader(drive, uint32_t(sectorOf(block)), header);
                return true;
            },
        .later =
            [this, drive, sectorOf](int32_t block, std::span<uint8_t> header) {
                if (sectorOf(block) >= site_.positionState().EntryEnd) return false;
                readWideHeader(drive, uint32_t(sectorOf(block)), header);
                return true;
            },
    };
}

// A block counts as readable when its header lists pictures; then every
// channel shows its first picture, whose place the entry row gives.
void PictureFetch::firstWideFetch(std::span<const uint8_t> row, int position, bool headerHeld) {
    const int perBlock = int(kWideBlocks.positionsPerBlock);
    const int lastBlock = bar_.maximum() / perBlock;
    const int drive = site_.source().CurDisk;
    const uint32_t base = firstSectorOf(row);
    const EntrySource source{.drive = drive, .base = base};
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!headerHeld || block != 0) {
            readWideHeader(drive, base + uint32_t(block) * records::kBlockSectors, read_.WideBlockHeader);
        }
        if (itemCountOf(kWideBlocks, read_.WideBlockHeader) == 0) continue;
        if (block != position / perBlock) bar_.placeQuietly(block * perBlock);
        const MarletPlayback& playback = site_.playback();
        if (playback.PlaySpeed < kFastestTimedSpeed && playback.LastPictureGap >= 1 &&
            playback.LastPictureGap <= kLongestGapMs) {
            site_.applyWideInterval();
        }
        for (int channel = 1; channel <= 8; ++channel) {
            read_.CurPicAddr = base + wideChannelFirstPicture(row, channel).value_or(0);
            views_.ShowDiskEightChannel(readPicture(source, read_.CurPicAddr, channel));
        }
        LastScrollPos = bar_.position();
        return;
    }
    bar_.placeQuietly(bar_.maximum());
    LastScrollPos = bar_.position();
}

// --- NVR recording files -----------------------------------------------------------------

// Their blocks are wide blocks: the picture is placed by the wide items under
// the file's 300 positions to a block, and goes to the cell of its channel.
bool PictureFetch::readNvrFileHeader(const std::string& path, int32_t block, std::span<uint8_t> header) {
    std::fill(header.begin(), header.end(), 0);
    tool_.ReadFileBlockHeaderNvr(header, path, records::kBlockHeaderBytes, uint64_t(uint32_t(block)) * kFileBlockBytes);
    return itemCountOf(kNvrFileBlocks, header) != 0;
}

// The file's blocks that can be read; the position's own is read whatever it holds.
PictureFetch::WideBlockReads PictureFetch::nvrFileReads(const TVodFileRow& file) {
    const uint64_t blocks = fileBlockCount(file.FileSize);
    return WideBlockReads{
        .own =
            [this, path = file.FilePath](int32_t block, std::span<uint8_t> header) {
                readNvrFileHeader(path, block, header);
                return true;
            },
        .later =
            [this, path = file.FilePath, blocks](int32_t block, std::span<uint8_t> header) {
                return block >= 0 && uint64_t(block) < blocks && readNvrFileHeader(path, block, header);
            },
    };
}

void PictureFetch::fetchNvrFile(int position) {
    const TVodFileRow* file = site_.source().selectedFile();
    if (!file) return;
    const WideBlockReads reads = nvrFileReads(*file);
    const auto draw = [this, file] { inPlayTick() ? drawNvrFilePicture(*file) : drawNvrFileChannels(*file); };
    PicturePlace place;
    if (LastScrollPos != -1) {
        reads.own(int32_t(uint32_t(position) / kNvrFileBlocks.positionsPerBlock), read_.WideBlockHeader);
        const bool found =
            placeAmongSkipItems(uint32_t(position), kNvrFileBlocks, 0, read_.WideBlockHeader, reads.later, place);
        read_.CurBlock = place.block;
        read_.CurPicture = place.item;
        if (found) draw();
        LastScrollPos = position;
        return;
    }
    // The first fetch: the picture at the position, or past blocks that
    // cannot be read the first picture of the first one that can.
    const int perBlock = int(kNvrFileBlocks.positionsPerBlock);
    const int lastBlock = bar_.maximum() / perBlock;
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!reads.later(block, read_.WideBlockHeader)) continue;
        if (block != position / perBlock) bar_.placeQuietly(block * perBlock);
        const bool found = placeAmongSkipItems(uint32_t(bar_.position()), kNvrFileBlocks, 0, read_.WideBlockHeader,
                                               reads.later, place);
        read_.CurBlock = place.block;
        read_.CurPicture = place.item;
        if (found) draw();
        LastScrollPos = bar_.position();
        return;
    }
    bar_.placeQuietly(bar_.maximum());
    LastScrollPos = bar_.position();
}

void PictureFetch::drawNvrFilePicture(const TVodFileRow& file) {
    read_.CurPicAddr = itemAddress(kNvrFileBlocks, read_.WideBlockHeader, 0, read_.CurBlock, read_.CurPicture);
    views_.ShowFileEightChannel(
        readPicture(fileSource(file, kNvrFileRoad), read_.CurPicAddr, itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1));
}

void PictureFetch::drawNvrFileChannels(const TVodFileRow& file) {
    drawOtherChannels(kNvrFileBlocks, fileSource(file, kNvrFileRoad),
                      [this](const FetchedPicture& picture) { views_.ShowFileEightChannel(picture); });
    drawNvrFilePicture(file);
}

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

// Played forward at normal speed the stream is walked along its chain to
// the header of the position, so that what is shown keeps to the
// recording's own pace; the redraw that the Play button's face asks for
// draws it. Any other move, and a walk that does not reach the header, finds
// the header of the position by its running number.
void PictureFetch::fetch5802(int position) {
    const bool first = LastScrollPos == -1;
    LastScrollPos = position;
    const std::optional<StreamBounds> bounds = streamBounds();
    if (!bounds) return;
    const uint32_t index = StreamBar{*bounds, bar_.minimum()}.headerIndex(position);
    // The selection read the entry's first header; a first fetch elsewhere finds its own.
    if (first && index == 0) return;
    const uint32_t wanted = bounds->FirstPosition + index;
    const MarletPlayback& playback = site_.playback();
    DriveSectorReader sectors(tool_, site_.source().CurDisk);
    if (playback.InTick == 1 && playback.PlaySpeed == 1 && playback.PlayDirection != -1 &&
        playback.SlowDirection != -1 && walkStream(sectors, *bounds, wanted)) {
        site_.showNextStreamHeader();
        return;
    }
    const std::optional<uint32_t> found =
        seekStreamHeader(sectors, {HeaderSearchBuffer, read_.StreamBlockHeader}, *bounds, index);
    // No header found: the one shown before belongs to another position.
    if (!found) {
        views_.showUnreadable();
        return;
    }
    streamHeaderSector_ = *found;
    drawStreamPictures();
}

// The bounds of the entry on show: its row, or on the alarm list the alarm
// record, whose first words are laid out as a row's.
std::optional<StreamBounds> PictureFetch::streamBounds() const {
    if (site_.source().CurRecType == 1) {
        const std::vector<uint8_t>& alarms = tool_.Alarm5802Records;
        const int32_t entry = site_.source().CurEntry;
        const size_t at = size_t(std::max(entry, 0)) * sizeof(TAlarmRecord5802);
        if (entry < 0 || entry >= tool_.Alarm5802Count || at + sizeof(TAlarmRecord5802) > alarms.size()) {
            return std::nullopt;
        }
        return StreamBounds::fromRow5802(alarms.data() + at);
    }
    const std::span<const uint8_t> row = entryRow(site_.source().EntryTable5802, sizeof(TEntryRow5802));
    if (row.empty()) return std::nullopt;
    return StreamBounds::fromRow5802(row.data());
}

// The headers after the one on show along the entry's chain, up to the one
// of the running number; true when it is reached within a walk's length.
bool PictureFetch::walkStream(SectorReader& sectors, const StreamBounds& bounds, uint32_t wanted) {
    for (int step = 0; step < kLongestStreamWalk; ++step) {
        const uint32_t shown = shownPositionNumber();
        if (shown >= wanted) return shown == wanted;
        const std::optional<uint32_t> next =
            nextStreamHeader(sectors, read_.StreamBlockHeader, streamHeaderSector_, bounds.LastSector);
        if (!next) return false;
        streamHeaderSector_ = *next;
    }
    return shownPositionNumber() == wanted;
}

uint32_t PictureFetch::shownPositionNumber() const {
    return TBlockHeader5802::read(read_.StreamBlockHeader).value_or(TBlockHeader5802{}).PositionNumber;
}

void PictureFetch::showNeighbourStreamHeader(bool forward) {
    const FetchRoad* road = site_.road();
    if (road && road->showNeighbour) (this->*road->showNeighbour)(forward);
}

void PictureFetch::showNeighbourHeader(bool forward) {
    const std::optional<StreamBounds> bounds = streamBounds();
    if (!bounds) return;
    DriveSectorReader sectors(tool_, site_.source().CurDisk);
    const std::optional<uint32_t> found =
        forward ? nextStreamHeader(sectors, read_.StreamBlockHeader, streamHeaderSector_, bounds->LastSector)
                : previousStreamHeader(sectors, {HeaderSearchBuffer, read_.StreamBlockHeader}, streamHeaderSector_,
                                       bounds->FirstSector);
    if (!found) return;
    streamHeaderSector_ = *found;
    const int64_t position = StreamBar{*bounds, bar_.minimum()}.position(shownPositionNumber());
    bar_.placeQuietly(int32_t(std::clamp<int64_t>(position, 0, INT32_MAX)));
    LastScrollPos = bar_.position();
    const QScopedValueRollback busy(PictureFetchBusy, true);
    drawStreamPictures();
}

void PictureFetch::drawStreamPictures() {
    const EntrySource source = diskSource();
    std::vector<FetchedPicture> pictures;
    forEachStreamPicture(read_.StreamBlockHeader, [&](std::optional<uint32_t> address, int channel) {
        pictures.push_back(address ? readPicture(source, *address, channel)
                                   : FetchedPicture{.sector = 0, .channel = channel, .sizeCode = -1, .record = {}});
    });
    views_.ShowStreamPictures(pictures);
}

// --- The redraw ---------------------------------------------------------------------------

bool PictureFetch::repaint() {
    if (WMPaintBusy || PictureFetchBusy) {
        platform::trace("wmpaint reject !\n");
        return false;
    }
    const QScopedValueRollback busy(WMPaintBusy, true);
    standardPainted_ = false;
    if (const FetchRoad* road = site_.road()) (this->*road->repaint)(bar_.position());
    standardPainting();
    return true;
}

// The picture area as the form paints it before a view draws; once a redraw.
void PictureFetch::standardPainting() {
    if (standardPainted_) return;
    standardPainted_ = true;
    views_.clearPictureArea();
}

void PictureFetch::repaintFile(int position) {
    const TVodFileRow* file = site_.source().selectedFile();
    if (!file) return;
    const EntrySource source = fileSource(*file, kFileRoad);
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    read_.BlockHeader.fill(0);
    readDefaultHeader(source, read_.CurBlock, read_.BlockHeader, facts_);
    const PicturePlace place = placePicture(uint32_t(position), kDefaultBlocks, read_.BlockHeader, 0, AudioRule::Apply);
    read_.CurPicture = place.item;
    read_.CurPicAddr = place.address;
    standardPainting();
    drawPicture(source);
}

void PictureFetch::repaintDefault(int position) {
    const std::optional<EntrySource> source = defaultSource();
    if (!source) return;
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    readDefaultHeader(*source, read_.CurBlock, read_.BlockHeader, facts_);
    const auto& header = read_.BlockHeader;
    const PicturePlace place = placePicture(uint32_t(position), kDefaultBlocks, header, source->base, AudioRule::Apply);
    read_.CurPicture = place.item;
    read_.CurPicAddr = place.address;
    standardPainting();
    if (site_.muxType() != 0 || facts_.RecordFormat == records::kMpeg4RecordFormat) {
        drawPicture(*source);
        return;
    }
    // A picture that cannot be shown gives way to the block's next, once.
    if (drawDiskJpeg(*source) == -1 && read_.CurPicture + 1 < itemCountOf(kDefaultBlocks, header)) {
        ++read_.CurPicture;
        read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source->base, read_.CurBlock, read_.CurPicture);
        drawDiskJpeg(*source);
    }
}

void PictureFetch::repaintNvrFile(int position) {
    const TVodFileRow* file = site_.source().selectedFile();
    if (!file) return;
    read_.CurBlock = int32_t(uint32_t(position) / kNvrFileBlocks.positionsPerBlock);
    readNvrFileHeader(file->FilePath, read_.CurBlock, read_.WideBlockHeader);
    standardPainting();
    drawNvrFilePicture(*file);
}

// The stream header the last fetch found stays; its pictures are drawn again.
void PictureFetch::repaint5802(int) {
    standardPainting();
    drawStreamPictures();
}

void PictureFetch::repaintWide(int position) {
    const std::span<const uint8_t> row = entryRow(site_.source().EntryTableWide, sizeof(TEntryRowWide));
    if (row.empty()) return;
    const int drive = site_.source().CurDisk;
    const uint32_t base = firstSectorOf(row);
    read_.CurBlock = int32_t(uint32_t(position) / kWideBlocks.positionsPerBlock);
    readWideHeader(drive, base + uint32_t(read_.CurBlock) * records::kBlockSectors, read_.WideBlockHeader);
    read_.CurPicAddr = itemAddress(kWideBlocks, read_.WideBlockHeader, base, read_.CurBlock, read_.CurPicture);
    standardPainting();
    views_.ShowDiskEightChannel(readPicture(EntrySource{.drive = drive, .base = base}, read_.CurPicAddr,
                                            itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1));
}

}  // namespace shell
