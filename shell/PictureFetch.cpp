// The picture fetch and the redraw of the picture area, by path: recording
// files, default-format disks, wide disks and 5802 disks. A row selection
// reads its entry's first picture here once and shows it; a first fetch
// after a selection that drew nothing shows the picture at the position,
// or the first picture of the first readable block after it; later
// fetches place the position in its block, pass the picture's telemetry
// and its block's audio on, and draw.
#include "shell/PictureFetch.h"

#include <QScopedValueRollback>

#include <algorithm>

#include "platform/Trace.h"
#include "shell/Mpeg4Telemetry.h"
#include "shell/source/EntryRowFields.h"
#include "shell/source/SelectionRules.h"
#include "storage/DriveSectorReader.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

constexpr uint64_t kFileBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;
constexpr uint32_t kFileHeaderBytes = PictureReadState::kBlockHeaderBufferBytes;
constexpr size_t kHeaderSearchBytes = 4194304;
constexpr size_t kLayoutField = 1832;
constexpr size_t kMpeg4AudioField = 164;
constexpr int kNoChannel = 48;  // a recording file's picture names no cell
constexpr int kFastestTimedSpeed = 50;
constexpr int32_t kLongestGapMs = 999;
constexpr int kMpeg4Display = 0;  // the decode plays the group's sound

uint32_t firstSectorOf(std::span<const uint8_t> row) {
    return records::ByteReader(row).u32le(kFirstSectorField).value_or(0);
}

// The sector of a stream header's item: items count from the header's base
// sector, which recorders set apart from the header's own.
uint32_t itemSector(const TBlockHeader5802& header, const TStreamItem5802& item) {
    return header.BaseSector + uint32_t(int32_t(item.SectorOffset));
}

// A selection that reads no first picture says why on the trace: the
// labels then say only that the recording could not be read.
void traceUnreadablePicture(uint32_t sector) {
    platform::trace("the entry's first picture at sector %u cannot be read\n", sector);
}

// The pictures of a 5802 stream header: the items after the audio item while
// they are pictures.
template <class EachPicture>
void forEachStreamPicture(std::span<const uint8_t> bytes, EachPicture each) {
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(bytes);
    if (!header) return;
    for (size_t k = 1; k < std::size(header->Items) && header->Items[k].Kind == records::kStreamPictureItem; ++k) {
        each(itemSector(*header, header->Items[k]), (header->Items[k].Channel & 0x0F) + 1);
    }
}

}  // namespace

PictureFetch::PictureFetch(TNoxTool& tool, TRecordingFacts& facts, FetchSite& site, FetchBar& bar, FetchViews& views)
    : tool_(tool), facts_(facts), site_(site), bar_(bar), views_(views), HeaderSearchBuffer(kHeaderSearchBytes) {}

uint32_t PictureFetch::blockChannelLayout() const {
    return records::ByteReader(read_.BlockHeader).u32le(kLayoutField).value_or(0);
}

std::span<const uint8_t> PictureFetch::entryRow(const std::vector<uint8_t>& table, size_t rowBytes) const {
    return site_.source().diskRow(table, rowBytes);
}

std::optional<PictureFetch::EntrySource> PictureFetch::defaultSource() const {
    const std::span<const uint8_t> row = entryRow(site_.source().EntryTable, sizeof(TEntryRow));
    if (row.empty()) return std::nullopt;
    return EntrySource{.drive = site_.source().CurDisk, .base = firstSectorOf(row)};
}

bool PictureFetch::readDefaultHeader(const EntrySource& source, int32_t block) {
    if (source.file) {
        return tool_.ReadFileBlockHeader(read_.BlockHeader, source.path, kFileHeaderBytes,
                                         uint64_t(uint32_t(block)) * kFileBlockBytes, facts_);
    }
    return tool_.ReadBlockHeader(read_.BlockHeader, source.drive,
                                 source.base + uint32_t(block) * records::kBlockSectors, facts_);
}

void PictureFetch::readWideHeader(int drive, uint32_t sector) {
    tool_.ReadBlockHeaderNvr(read_.WideBlockHeader, drive, sector);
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

EntryStart PictureFetch::readDiskEntry(int drive, uint32_t firstSector, uint32_t lastSector) {
    EntryStart start{.firstSector = firstSector};
    if (!tool_.ReadBlockHeader(read_.BlockHeader, drive, firstSector, facts_)) {
        // Only a next block inside the entry with a valid header takes the
        // first one's place, so that selecting the row again finds it as left.
        const uint64_t next = uint64_t(firstSector) + records::kBlockSectors;
        if (next < lastSector && tool_.ReadBlockHeader(read_.BlockHeader, drive, uint32_t(next), facts_)) {
            start.firstSector = uint32_t(next);
        } else {
            platform::trace("no block header of the entry at sector %u can be read\n", firstSector);
            tool_.ReadBlockHeader(read_.BlockHeader, drive, firstSector, facts_);
        }
    }
    enterEntry(FetchPath::Default);
    entrySource_ = EntrySource{.drive = drive, .base = start.firstSector};
    read_.CurBlock = 0;
    read_.CurPicture = pictureItem(kDefaultBlocks, read_.BlockHeader, 0);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, start.firstSector, 0, read_.CurPicture);
    start.sizeCode = readFirstPicture();
    return start;
}

EntryStart PictureFetch::readFileEntry(const TVodFileRow& file, int entry) {
    read_.BlockHeader.fill(0);
    tool_.ReadFileBlockHeader(read_.BlockHeader, file.FilePath, kFileHeaderBytes, 0, facts_);
    entrySource_ = EntrySource{.file = true, .path = file.FilePath};
    read_.CurBlock = 0;
    read_.CurPicture = pictureItem(kDefaultBlocks, read_.BlockHeader, 0);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, 0, 0, read_.CurPicture);
    enterEntry(FetchPath::File);
    // An NVR file's blocks are wide blocks: its first picture is their first picture item.
    if (file.NvrFlag == 1) {
        entryPath_ = FetchPath::NvrFile;
        readNvrFileHeader(file.FilePath, 0);
        takeWidePicture(0);
    }
    entryFile_ = entry;
    return {.firstSector = 0, .sizeCode = readFirstPicture()};
}

// A JPEG picture is kept for showEntryStart; an MPEG-4 group is decoded
// now, its sound handed on, and its frame drawn by showEntryStart.
int PictureFetch::readFirstPicture() {
    const EntrySource& source = entrySource_;
    entryMpeg4_ = facts_.RecordFormat == records::kMpeg4RecordFormat;
    if (entryMpeg4_) {
        entrySizeCode_ = source.file ? views_.DecodeFileMpeg4(entryFile_, read_.CurPicAddr, kMpeg4Display)
                                     : views_.DecodeDiskMpeg4(source.drive, read_.CurPicAddr, kMpeg4Display);
    } else {
        entrySizeCode_ =
            source.file ? tool_.ReadFilePicture(entryRecord_, source.path,
                                                uint64_t(read_.CurPicAddr) * TNoxTool::kSectorBytes, facts_)
                        : tool_.ReadPicture(source.drive, read_.CurPicAddr, entryRecord_, facts_);
        views_.takePictureSizeCode(entrySizeCode_);
    }
    if (entrySizeCode_ == -1) traceUnreadablePicture(read_.CurPicAddr);
    return entrySizeCode_;
}

EntryStart PictureFetch::readWideEntry(int drive, uint32_t firstSector) {
    readWideHeader(drive, firstSector);
    takeWidePicture(firstSector);
    enterEntry(FetchPath::Wide);
    entrySizeCode_ = tool_.ReadPicture(drive, read_.CurPicAddr, entryRecord_, facts_);
    views_.takePictureSizeCode(entrySizeCode_);
    if (entrySizeCode_ == -1) traceUnreadablePicture(read_.CurPicAddr);
    return {.firstSector = firstSector, .sizeCode = entrySizeCode_};
}

// The first picture's size code names the standard only; the size code of
// the picture on show stays as it is.
EntryStart PictureFetch::readStreamEntry(int drive, uint32_t sector) {
    tool_.ReadSectorAt(read_.StreamBlockHeader.data(), drive, sector, read_.NotedSector);
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(read_.StreamBlockHeader);
    read_.CurPicAddr = header ? itemSector(*header, header->Items[1]) : sector;
    enterEntry(FetchPath::Stream5802);
    entrySizeCode_ = tool_.ReadPicture(drive, read_.CurPicAddr, entryRecord_, facts_);
    if (entrySizeCode_ == -1) traceUnreadablePicture(read_.CurPicAddr);
    return {.firstSector = sector, .sizeCode = entrySizeCode_};
}

// A new entry's sound starts with the first block a fetch reaches.
void PictureFetch::enterEntry(FetchPath path) {
    entryPath_ = path;
    entryRecord_ = MemoryStream();
    LastAudioBlock = -1;
}

// The picture at the bar's first position is the one the read took; the
// picture area is painted afresh, so a redraw asked for before is done.
void PictureFetch::showEntryStart() {
    const QScopedValueRollback busy(PictureFetchBusy, true);
    standardPainted_ = false;
    const int position = bar_.position();
    switch (entryPath_) {
        case FetchPath::File:
        case FetchPath::Default:
            standardPainting();
            drawEntryPicture();
            break;
        case FetchPath::NvrFile:
            standardPainting();
            drawNvrFileChannels();
            break;
        case FetchPath::Wide:
            standardPainting();
            if (const std::span<const uint8_t> row = entryRow(site_.source().EntryTableWide, sizeof(TEntryRowWide));
                !row.empty()) {
                firstWideFetch(row, position);
            }
            break;
        case FetchPath::Stream5802:
            standardPainting();
            drawStreamPictures();
            break;
        case FetchPath::None: break;
    }
    LastScrollPos = bar_.position();
    views_.pictureDrawn();
}

void PictureFetch::drawEntryPicture() {
    const EntrySource& source = entrySource_;
    const int32_t entry = entryFile_;
    if (site_.muxType() != 0) {
        views_.showMuxRecord(entryRecord_.bytes(), entrySizeCode_);
    } else if (entryMpeg4_) {
        if (source.file) {
            views_.DrawMpeg4Picture(entry, read_.CurPicAddr);
        } else {
            views_.DrawMpeg4Channel(source.drive, read_.CurPicAddr);
        }
    } else if (entrySizeCode_ != -1) {
        views_.showJpegRecord(entryRecord_.bytes(), entrySizeCode_, source.file);
    } else if (!source.file && read_.CurPicture + 1 < itemCountOf(kDefaultBlocks, read_.BlockHeader)) {
        // A first picture that cannot be read gives way to the block's next, once.
        ++read_.CurPicture;
        read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, source.base, 0, read_.CurPicture);
        views_.ShowDiskJpegChannel(source.drive, read_.CurPicAddr);
    }
}

// --- The roads ----------------------------------------------------------------------------

const std::array<PictureFetch::Road, 6> PictureFetch::kRoads = {{
    {FetchPath::None, nullptr, nullptr},
    {FetchPath::File, &PictureFetch::fetchFile, &PictureFetch::repaintFile},
    {FetchPath::NvrFile, &PictureFetch::fetchNvrFile, &PictureFetch::repaintNvrFile},
    {FetchPath::Default, &PictureFetch::fetchDefault, &PictureFetch::repaintDefault},
    {FetchPath::Wide, &PictureFetch::fetchWide, &PictureFetch::repaintWide},
    {FetchPath::Stream5802, &PictureFetch::fetch5802, &PictureFetch::repaint5802},
}};

const PictureFetch::Road& PictureFetch::roadOf(FetchPath path) {
    for (const Road& road : kRoads)
        if (road.path == path) return road;
    return kRoads.front();
}

void PictureFetch::startEntry() { LastScrollPos = -1; }

void PictureFetch::continueEntry() { LastScrollPos = bar_.position(); }

// --- The fetch ---------------------------------------------------------------------------

void PictureFetch::fetch() {
    const QScopedValueRollback busy(PictureFetchBusy, true);
    const Road& road = roadOf(site_.path());
    if (road.fetch) (this->*road.fetch)(bar_.position());
}

// The picture at the position, from its block when that can be read; past
// blocks that cannot, the first picture of the first one that can, the bar
// following it; when no block of the entry can be read, the bar goes to its
// end and nothing is drawn.
void PictureFetch::firstFetch(const EntrySource& source, int position) {
    const int perBlock = int(kDefaultBlocks.positionsPerBlock);
    const int lastBlock = bar_.maximum() / perBlock;
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!readDefaultHeader(source, block)) continue;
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
    const EntrySource source{.file = true, .path = file->FilePath};
    if (LastScrollPos == -1) {
        firstFetch(source, position);
        return;
    }
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    readDefaultHeader(source, read_.CurBlock);
    laterFetch(source, position);
}

void PictureFetch::fetchDefault(int position) {
    std::optional<EntrySource> source = defaultSource();
    if (!source) return;
    if (LastScrollPos == -1) {
        firstFetch(*source, position);
        return;
    }
    if (position == 0) source->base = site_.restoreEntryStart();
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    // A header that cannot be read gives way to the next block's, once.
    if (!readDefaultHeader(*source, read_.CurBlock)) readDefaultHeader(*source, ++read_.CurBlock);
    laterFetch(*source, position);
}

// The picture of a later fetch: its first sector carries the telemetry, its
// block the audio; the drawing reads the whole picture.
void PictureFetch::laterFetch(const EntrySource& source, int position) {
    const auto& header = read_.BlockHeader;
    read_.CurPicture = placePicture(uint32_t(position), kDefaultBlocks, header, source.base).item;
    read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, read_.CurPicture);
    MemoryStream firstSector;
    if (source.file) {
        tool_.ReadFileSectorToStream(firstSector, source.path, uint64_t(read_.CurPicAddr) * TNoxTool::kSectorBytes);
    } else {
        tool_.ReadSectorToStream(source.drive, read_.CurPicAddr, firstSector);
    }
    telemetryStep(source, firstSector.bytes());
    audioStep(source);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, read_.CurPicture);
    drawPicture(source);
    LastScrollPos = position;
}

void PictureFetch::telemetryStep(const EntrySource& source, std::span<const uint8_t> firstSector) {
    if (facts_.RecordFormat != records::kMpeg4RecordFormat) {
        site_.passPictureTelemetry(firstSector);
        return;
    }
    if (const std::optional<Mpeg4GpsPart> part = mpeg4GpsPart(firstSector)) {
        std::vector<uint8_t> sectors(size_t(part->sectorCount()) * TNoxTool::kSectorBytes);
        const uint32_t first = read_.CurPicAddr + part->firstSector();
        const bool read = source.file ? tool_.ReadFileAt(sectors.data(), source.path, uint32_t(sectors.size()),
                                                         uint64_t(first) * TNoxTool::kSectorBytes)
                                      : tool_.ReadSectors(sectors.data(), source.drive, uint32_t(sectors.size()),
                                                          first);
        if (read) site_.passMpeg4GpsText(std::span<const uint8_t>(sectors).subspan(part->offsetBytes % 512));
    }
    site_.ShowSignalIcons(mpeg4SignalBits(firstSector));
}

// A block's audio starts when a fetch reaches it right after the block whose
// audio started last: during forward playback.
void PictureFetch::audioStep(const EntrySource& source) {
    const auto& header = read_.BlockHeader;
    const bool audioPart = hasAudioPart(header);
    const bool mpeg4 = facts_.RecordFormat == records::kMpeg4RecordFormat;
    const bool mpeg4Audio =
        mpeg4 && !source.file && records::ByteReader(site_.mpeg4BlockHeader()).u32le(kMpeg4AudioField).value_or(0) != 0;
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
    const int32_t entry = site_.source().CurEntry;
    if (site_.muxType() != 0) {
        views_.ShowMuxPicture(source.file ? entry : source.drive, read_.CurPicAddr);
    } else if (facts_.RecordFormat == records::kMpeg4RecordFormat) {
        if (source.file) {
            views_.DecodeFileMpeg4(entry, read_.CurPicAddr, kMpeg4Display);
            views_.DrawMpeg4Picture(entry, read_.CurPicAddr);
        } else {
            views_.DecodeDiskMpeg4(source.drive, read_.CurPicAddr, kMpeg4Display);
            views_.DrawMpeg4Channel(source.drive, read_.CurPicAddr);
        }
    } else if (source.file) {
        views_.ShowFileJpeg(entry, read_.CurPicAddr, kNoChannel);
    } else {
        views_.ShowDiskJpegChannel(source.drive, read_.CurPicAddr);
    }
}

void PictureFetch::fetchWide(int position) {
    const std::span<const uint8_t> row = entryRow(site_.source().EntryTableWide, sizeof(TEntryRowWide));
    if (row.empty()) return;
    if (LastScrollPos == -1) {
        firstWideFetch(row, position);
        return;
    }
    read_.WideBlockHeader.fill(0);
    const int drive = site_.source().CurDisk;
    const uint32_t base = position == 0 ? site_.restoreEntryStart() : firstSectorOf(row);
    read_.CurBlock = int32_t(uint32_t(position) / kWideBlocks.positionsPerBlock);
    readWideHeader(drive, base + uint32_t(read_.CurBlock) * records::kBlockSectors);
    read_.CurPicture = placePicture(uint32_t(position), kWideBlocks, read_.WideBlockHeader, base).item;
    const auto readBlock = [this, base, drive](int32_t block) {
        const uint64_t next = uint64_t(base) + uint64_t(uint32_t(block)) * records::kBlockSectors;
        if (next >= site_.positionState().EntryEnd) return false;
        readWideHeader(drive, uint32_t(next));
        return true;
    };
    if (walkPastSkipItems(kWideBlocks, readBlock)) {
        if (!inPlayTick()) {
            drawOtherChannels(kWideBlocks, base, [this, drive](uint32_t address, int channel) {
                views_.ShowDiskEightChannel(drive, address, channel);
            });
        }
        read_.CurPicAddr = itemAddress(kWideBlocks, read_.WideBlockHeader, base, read_.CurBlock, read_.CurPicture);
        views_.ShowDiskEightChannel(drive, read_.CurPicAddr, itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1);
    }
    LastScrollPos = position;
}

// A block counts as readable when its header lists pictures; then every
// channel shows its first picture, whose place the entry row gives.
void PictureFetch::firstWideFetch(std::span<const uint8_t> row, int position) {
    const int perBlock = int(kWideBlocks.positionsPerBlock);
    const int lastBlock = bar_.maximum() / perBlock;
    const int drive = site_.source().CurDisk;
    const uint32_t base = firstSectorOf(row);
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        readWideHeader(drive, base + uint32_t(block) * records::kBlockSectors);
        if (itemCountOf(kWideBlocks, read_.WideBlockHeader) == 0) continue;
        if (block != position / perBlock) bar_.placeQuietly(block * perBlock);
        const MarletPlayback& playback = site_.playback();
        if (playback.PlaySpeed < kFastestTimedSpeed && playback.LastPictureGap >= 1 &&
            playback.LastPictureGap <= kLongestGapMs) {
            site_.applyWideInterval();
        }
        for (int channel = 1; channel <= 8; ++channel) {
            read_.CurPicAddr = base + wideChannelFirstPicture(row, channel).value_or(0);
            views_.ShowDiskEightChannel(drive, read_.CurPicAddr, channel);
        }
        LastScrollPos = bar_.position();
        return;
    }
    bar_.placeQuietly(bar_.maximum());
    LastScrollPos = bar_.position();
}

// Items marked skip are passed over, into the next blocks while they lie in
// the entry; false when the entry holds no picture from here on.
bool PictureFetch::walkPastSkipItems(const BlockLayout& layout, const std::function<bool(int32_t block)>& readBlock) {
    const auto& header = read_.WideBlockHeader;
    for (;;) {
        const uint32_t items = itemCountOf(layout, header);
        while (read_.CurPicture < items && isSkipItem(header, read_.CurPicture)) ++read_.CurPicture;
        if (read_.CurPicture < items) return true;
        if (!readBlock(read_.CurBlock + 1)) return false;
        ++read_.CurBlock;
        read_.CurPicture = 0;
    }
}

// --- NVR recording files -----------------------------------------------------------------

// Their blocks are wide blocks: the picture is placed by the wide items under
// the file's 300 positions to a block, and goes to the cell of its channel.
bool PictureFetch::readNvrFileHeader(const std::string& path, int32_t block) {
    read_.WideBlockHeader.fill(0);
    tool_.ReadFileBlockHeaderNvr(read_.WideBlockHeader, path, records::kBlockHeaderBytes,
                                 uint64_t(uint32_t(block)) * kFileBlockBytes);
    return itemCountOf(kNvrFileBlocks, read_.WideBlockHeader) != 0;
}

void PictureFetch::fetchNvrFile(int position) {
    const TVodFileRow* file = site_.source().selectedFile();
    if (!file) return;
    const std::string path = file->FilePath;
    const uint64_t blocks = fileBlockCount(file->FileSize);
    const auto readBlock = [this, &path, blocks](int32_t block) {
        return block >= 0 && uint64_t(block) < blocks && readNvrFileHeader(path, block);
    };
    const int perBlock = int(kNvrFileBlocks.positionsPerBlock);
    const auto draw = [this] { inPlayTick() ? drawNvrFilePicture() : drawNvrFileChannels(); };
    if (LastScrollPos != -1) {
        read_.CurBlock = position / perBlock;
        readNvrFileHeader(path, read_.CurBlock);
        read_.CurPicture = placePicture(uint32_t(position), kNvrFileBlocks, read_.WideBlockHeader, 0).item;
        if (walkPastSkipItems(kNvrFileBlocks, readBlock)) draw();
        LastScrollPos = position;
        return;
    }
    // The first fetch: the picture at the position, or past blocks that
    // cannot be read the first picture of the first one that can.
    const int lastBlock = bar_.maximum() / perBlock;
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!readBlock(block)) continue;
        if (block != position / perBlock) bar_.placeQuietly(block * perBlock);
        read_.CurBlock = block;
        read_.CurPicture = placePicture(uint32_t(bar_.position()), kNvrFileBlocks, read_.WideBlockHeader, 0).item;
        if (walkPastSkipItems(kNvrFileBlocks, readBlock)) draw();
        LastScrollPos = bar_.position();
        return;
    }
    bar_.placeQuietly(bar_.maximum());
    LastScrollPos = bar_.position();
}

void PictureFetch::drawNvrFilePicture() {
    read_.CurPicAddr = itemAddress(kNvrFileBlocks, read_.WideBlockHeader, 0, read_.CurBlock, read_.CurPicture);
    views_.ShowFileJpeg(site_.source().CurEntry, read_.CurPicAddr,
                        itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1);
}

void PictureFetch::drawNvrFileChannels() {
    const int32_t entry = site_.source().CurEntry;
    drawOtherChannels(kNvrFileBlocks, 0, [this, entry](uint32_t address, int channel) {
        views_.ShowFileJpeg(entry, address, channel);
    });
    drawNvrFilePicture();
}

bool PictureFetch::inPlayTick() const { return site_.playback().InTick == 1; }

void PictureFetch::drawOtherChannels(const BlockLayout& layout, uint32_t base,
                                     const std::function<void(uint32_t address, int channel)>& draw) {
    const auto& header = read_.WideBlockHeader;
    const auto nearest = nearestChannelItems(layout, header, read_.CurPicture);
    for (size_t channel = 0; channel < nearest.size(); ++channel) {
        if (!nearest[channel] || *nearest[channel] == read_.CurPicture) continue;
        draw(itemAddress(layout, header, base, read_.CurBlock, *nearest[channel]), int(channel) + 1);
    }
}

void PictureFetch::fetch5802(int position) {
    if (LastScrollPos == -1) {
        LastScrollPos = position;
        return;
    }
    const MarletPlayback& playback = site_.playback();
    const int disk = site_.source().CurDisk;
    if (playback.InTick == 1 && playback.PlaySpeed == 1 && playback.PlayDirection != -1 &&
        playback.SlowDirection != -1) {
        // The pictures of the next header are drawn by the redraw the button's new face asks for.
        const uint32_t next = TBlockHeader5802::read(read_.StreamBlockHeader).value_or(TBlockHeader5802{}).NextHeaderSector;
        tool_.ReadSectorAt(read_.StreamBlockHeader.data(), disk, next, read_.NotedSector);
        site_.showNextStreamHeader();
        return;
    }
    std::span<const uint8_t> bounds;
    if (site_.source().CurRecType == 1) {
        const std::vector<uint8_t>& alarms = tool_.Alarm5802Records;
        const int32_t entry = site_.source().CurEntry;
        const size_t at = size_t(std::max(entry, 0)) * sizeof(TAlarmRecord5802);
        if (entry < 0 || entry >= tool_.Alarm5802Count || at + sizeof(TAlarmRecord5802) > alarms.size()) return;
        bounds = std::span<const uint8_t>(alarms).subspan(at, sizeof(TAlarmRecord5802));
    } else {
        bounds = entryRow(site_.source().EntryTable5802, sizeof(TEntryRow5802));
        if (bounds.empty()) return;
    }
    DriveSectorReader sectors(tool_, disk);
    SeekBlockHeader(sectors, {HeaderSearchBuffer, read_.StreamBlockHeader}, StreamBounds::fromRow5802(bounds.data()),
                    uint32_t(position));
    drawStreamPictures();
}

void PictureFetch::drawStreamPictures() {
    const int disk = site_.source().CurDisk;
    forEachStreamPicture(read_.StreamBlockHeader, [this, disk](uint32_t address, int channel) {
        views_.ShowDiskJpegLayout(disk, address, channel);
    });
}

// --- The redraw ---------------------------------------------------------------------------

bool PictureFetch::repaint() {
    if (WMPaintBusy || PictureFetchBusy) {
        platform::trace("wmpaint reject !\n");
        return false;
    }
    const QScopedValueRollback busy(WMPaintBusy, true);
    standardPainted_ = false;
    const Road& road = roadOf(site_.path());
    if (road.repaint) (this->*road.repaint)(bar_.position());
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
    const EntrySource source{.file = true, .path = file->FilePath};
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    read_.BlockHeader.fill(0);
    readDefaultHeader(source, read_.CurBlock);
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
    readDefaultHeader(*source, read_.CurBlock);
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
    if (views_.ShowDiskJpegChannel(source->drive, read_.CurPicAddr) == -1 &&
        read_.CurPicture + 1 < itemCountOf(kDefaultBlocks, header)) {
        ++read_.CurPicture;
        read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source->base, read_.CurBlock, read_.CurPicture);
        views_.ShowDiskJpegChannel(source->drive, read_.CurPicAddr);
    }
}

void PictureFetch::repaintNvrFile(int position) {
    const TVodFileRow* file = site_.source().selectedFile();
    if (!file) return;
    read_.CurBlock = int32_t(uint32_t(position) / kNvrFileBlocks.positionsPerBlock);
    readNvrFileHeader(file->FilePath, read_.CurBlock);
    standardPainting();
    drawNvrFilePicture();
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
    readWideHeader(drive, base + uint32_t(read_.CurBlock) * records::kBlockSectors);
    read_.CurPicAddr = itemAddress(kWideBlocks, read_.WideBlockHeader, base, read_.CurBlock, read_.CurPicture);
    standardPainting();
    views_.ShowDiskEightChannel(drive, read_.CurPicAddr, itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1);
}

}  // namespace shell
