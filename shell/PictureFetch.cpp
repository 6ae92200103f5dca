// The picture fetch and the redraw of the picture area, by path: recording
// files, default-format disks, wide disks and 5802 disks. A first fetch
// after a row selection shows the first picture of the first readable
// block; later fetches place the position in its block, pass the picture's
// telemetry and its block's audio on, and draw.
#include "shell/PictureFetch.h"

#include <QByteArray>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include "platform/Trace.h"
#include "shell/Mpeg4Telemetry.h"
#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/playback/Transport.h"
#include "shell/source/EntryRowFields.h"
#include "storage/DriveSectorReader.h"
#include "storage/MemoryStream.h"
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

// Sets the flag while it lives and restores it after, so that nesting keeps the outer value.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = before_; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
    bool before_;
};

uint32_t firstSectorOf(std::span<const uint8_t> row) {
    return records::ByteReader(row).u32le(kFirstSectorField).value_or(0);
}

QByteArray bytesOf(const MemoryStream& stream) {
    return QByteArray(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
}

// The sector of a stream header's item: items count from the header's base
// sector, which recorders set apart from the header's own.
uint32_t itemSector(const TBlockHeader5802& header, const TStreamItem5802& item) {
    return header.BaseSector + uint32_t(int32_t(item.SectorOffset));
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

PictureFetch::PictureFetch(TMarlet& form) : form_(form), HeaderSearchBuffer(kHeaderSearchBytes) {}

uint32_t PictureFetch::blockChannelLayout() const {
    return records::ByteReader(read_.BlockHeader).u32le(kLayoutField).value_or(0);
}

PictureFetch::Path PictureFetch::path() const {
    if (form_.FileMode->isChecked()) {
        const TVodFileRow* file = form_.Source.selectedFile();
        return file && file->NvrFlag == 1 ? Path::NvrFile : Path::File;
    }
    const int disk = form_.Source.CurDisk;
    if (disk < 0 || disk > TNoxTool::kMaxDrive) return Path::None;
    if (NoxTool.isWideDisk(disk)) return Path::Wide;
    if (NoxTool.isDisk5802(disk)) return Path::Stream5802;
    return Path::Default;
}

uint8_t PictureFetch::readFlag() const {
    const int disk = form_.Source.CurDisk;
    if (disk < 0 || size_t(disk) >= form_.Source.DiskReadFlag.size()) return 0;
    return uint8_t(form_.Source.DiskReadFlag[size_t(disk)]);
}

void PictureFetch::placeScrollBar(int position) {
    const QSignalBlocker quiet(form_.tbPicSel);
    form_.tbPicSel->setValue(position);
}

// --- An entry's first picture ------------------------------------------------------------

bool PictureFetch::readDiskHeader(int drive, uint32_t sector) {
    return NoxTool.ReadBlockHeader(read_.BlockHeader, drive, sector);
}

void PictureFetch::readFileHeader(const std::string& path) {
    read_.BlockHeader.fill(0);
    NoxTool.ReadFileBlockHeader(read_.BlockHeader, path, kFileHeaderBytes, 0);
}

void PictureFetch::takeFirstPicture(uint32_t base) {
    read_.CurPicture = hasAudioPart(read_.BlockHeader) ? 1 : 0;
    read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, base, 0, read_.CurPicture);
}

void PictureFetch::readWideHeader(int drive, uint32_t sector) {
    NoxTool.ReadBlockHeaderNvr(read_.WideBlockHeader, drive, sector);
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

void PictureFetch::takeNvrFilePicture(const std::string& path) {
    readNvrFileHeader(path, 0);
    takeWidePicture(0);
}

uint32_t PictureFetch::readStreamHeader(int drive, uint32_t sector) {
    NoxTool.ReadSectorAt(read_.StreamBlockHeader.data(), drive, sector, read_.NotedSector);
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(read_.StreamBlockHeader);
    read_.CurPicAddr = header ? itemSector(*header, header->Items[1]) : sector;
    return read_.CurPicAddr;
}

// --- The fetch ---------------------------------------------------------------------------

void PictureFetch::fetch() {
    const BusyFlag busy(PictureFetchBusy);
    const int position = form_.tbPicSel->value();
    switch (path()) {
        case Path::File: fetchFile(position); break;
        case Path::NvrFile: fetchNvrFile(position); break;
        case Path::Default: fetchDefault(position); break;
        case Path::Wide: fetchWide(position); break;
        case Path::Stream5802: fetch5802(position); break;
        case Path::None: break;
    }
}

bool PictureFetch::readDefaultHeader(const EntrySource& source, int32_t block) {
    if (source.file) {
        return NoxTool.ReadFileBlockHeader(read_.BlockHeader, source.path, kFileHeaderBytes,
                                           uint64_t(uint32_t(block)) * kFileBlockBytes);
    }
    return NoxTool.ReadBlockHeader(read_.BlockHeader, source.drive,
                                   source.base + uint32_t(block) * records::kBlockSectors);
}

// The first readable block at or after the position's block shows its first
// picture, and the scroll bar moves to that block's first position; when no
// block of the entry can be read, it goes to its end and nothing is drawn.
void PictureFetch::firstFetch(const EntrySource& source, int position) {
    const int perBlock = int(kDefaultBlocks.positionsPerBlock);
    const int lastBlock = form_.tbPicSel->maximum() / perBlock;
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!readDefaultHeader(source, block)) continue;
        if (block != position / perBlock) placeScrollBar(block * perBlock);
        form_.transport().applyFrameInterval();
        read_.CurBlock = block;
        read_.CurPicture = hasAudioPart(read_.BlockHeader) ? 1 : 0;
        read_.CurPicAddr = itemAddress(kDefaultBlocks, read_.BlockHeader, source.base, block, read_.CurPicture);
        drawPicture(source);
        form_.Position.LastScrollPos = form_.tbPicSel->value();
        return;
    }
    placeScrollBar(form_.tbPicSel->maximum());
    form_.Position.LastScrollPos = form_.tbPicSel->value();
}

void PictureFetch::fetchFile(int position) {
    const TVodFileRow* file = form_.Source.selectedFile();
    if (!file) return;
    const EntrySource source{.file = true, .path = file->FilePath};
    if (form_.Position.LastScrollPos == -1) {
        firstFetch(source, position);
        return;
    }
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    readDefaultHeader(source, read_.CurBlock);
    laterFetch(source, position);
}

void PictureFetch::fetchDefault(int position) {
    std::span<uint8_t> row = form_.Source.diskRow(form_.Source.EntryTable, sizeof(TEntryRow));
    if (row.empty()) return;
    EntrySource source{.drive = form_.Source.CurDisk, .base = firstSectorOf(row)};
    if (form_.Position.LastScrollPos == -1) {
        firstFetch(source, position);
        return;
    }
    if (position == 0) source.base = form_.restoreEntryStart(row);
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    // A header that cannot be read gives way to the next block's, once.
    if (!readDefaultHeader(source, read_.CurBlock)) readDefaultHeader(source, ++read_.CurBlock);
    laterFetch(source, position);
}

// The picture of a later fetch: its first sector carries the telemetry, its
// block the audio; the drawing reads the whole picture.
void PictureFetch::laterFetch(const EntrySource& source, int position) {
    const auto& header = read_.BlockHeader;
    read_.CurPicture = placePicture(uint32_t(position), kDefaultBlocks, header, source.base).item;
    read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, read_.CurPicture);
    MemoryStream firstSector;
    form_.Position.PictureSizeCode =
        source.file ? NoxTool.ReadFileSectorToStream(firstSector, source.path, uint64_t(read_.CurPicAddr) * 512)
                    : NoxTool.ReadSectorToStream(source.drive, read_.CurPicAddr, firstSector);
    telemetryStep(source, firstSector.bytes());
    audioStep(source);
    read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, read_.CurPicture);
    drawPicture(source);
    form_.Position.LastScrollPos = position;
}

void PictureFetch::telemetryStep(const EntrySource& source, std::span<const uint8_t> firstSector) {
    if (NoxTool.RecordFormat != records::kMpeg4RecordFormat) {
        form_.ReadPictureGps(firstSector, true);
        if (form_.Telemetry.GpsState == 1) form_.ShowGpsInfo();
        return;
    }
    if (const std::optional<Mpeg4GpsPart> part = mpeg4GpsPart(firstSector)) {
        std::vector<uint8_t> sectors(size_t(part->sectorCount()) * TNoxTool::kSectorBytes);
        const uint32_t first = read_.CurPicAddr + part->firstSector();
        const bool read = source.file ? NoxTool.ReadFileAt(sectors.data(), source.path, uint32_t(sectors.size()),
                                                           uint64_t(first) * TNoxTool::kSectorBytes)
                                      : NoxTool.ReadSectors(sectors.data(), source.drive, uint32_t(sectors.size()),
                                                            first);
        if (read) form_.passMpeg4GpsText(std::span<const uint8_t>(sectors).subspan(part->offsetBytes % 512));
    }
    form_.ShowSignalIcons(mpeg4SignalBits(firstSector));
}

// A block's audio starts when a fetch reaches it right after the block whose
// audio started last: during forward playback.
void PictureFetch::audioStep(const EntrySource& source) {
    const auto& header = read_.BlockHeader;
    const bool mpeg4 = NoxTool.RecordFormat == records::kMpeg4RecordFormat;
    const bool mpeg4Audio =
        mpeg4 && !source.file &&
        records::ByteReader(form_.Mpeg4.Mpeg4BlockHeader()).u32le(kMpeg4AudioField).value_or(0) != 0;
    if (!hasAudioPart(header) && !mpeg4Audio) return;
    const uint32_t items = itemCountOf(kDefaultBlocks, header);
    if (read_.CurBlock - 1 == form_.Position.LastAudioBlock && items != 0 && !mpeg4) {
        MemoryStream part;
        const uint32_t audioAt = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, 0);
        const int length =
            source.file ? NoxTool.ReadFileRecordPartToStream(source.path, part, uint64_t(audioAt) * 512, items,
                                                              read_.CurPicture)
                        : NoxTool.ReadRecordPartToStream(source.drive, audioAt, part, items, read_.CurPicture);
        if (length > 0 && part.size() > 0) form_.PlayAudioBlock(length, bytesOf(part));
    }
    form_.Position.LastAudioBlock = read_.CurBlock;
    if (read_.CurPicture == 0) read_.CurPicture = 1;
}

void PictureFetch::drawPicture(const EntrySource& source) {
    const int32_t entry = form_.Source.CurEntry;
    const int disk = form_.Source.CurDisk;
    if (form_.View.MuxType != 0) {
        form_.ShowMuxPicture(source.file ? entry : disk, read_.CurPicAddr, form_.View.MuxType, form_.View.MuxChannel,
                             readFlag());
    } else if (NoxTool.RecordFormat == records::kMpeg4RecordFormat) {
        if (source.file) {
            form_.DecodeFileMpeg4(entry, read_.CurPicAddr, 0);
            form_.DrawMpeg4Picture(entry, read_.CurPicAddr, form_.Mpeg4.BmpStream());
        } else {
            form_.DecodeDiskMpeg4(disk, read_.CurPicAddr, 0);
            form_.DrawMpeg4Channel(disk, read_.CurPicAddr, form_.Mpeg4.BmpStream(), readFlag());
        }
    } else if (source.file) {
        form_.ShowFileJpeg(entry, read_.CurPicAddr, kNoChannel);
    } else {
        form_.ShowDiskJpegChannel(disk, read_.CurPicAddr, readFlag());
    }
}

void PictureFetch::fetchWide(int position) {
    std::span<uint8_t> row = form_.Source.diskRow(form_.Source.EntryTableWide, sizeof(TEntryRowWide));
    if (row.empty()) return;
    if (form_.Position.LastScrollPos == -1) {
        firstWideFetch(row, position);
        return;
    }
    read_.WideBlockHeader.fill(0);
    const uint32_t base = position == 0 ? form_.restoreEntryStart(row) : firstSectorOf(row);
    read_.CurBlock = int32_t(uint32_t(position) / kWideBlocks.positionsPerBlock);
    readWideHeader(form_.Source.CurDisk, base + uint32_t(read_.CurBlock) * records::kBlockSectors);
    read_.CurPicture = placePicture(uint32_t(position), kWideBlocks, read_.WideBlockHeader, base).item;
    const auto readBlock = [this, base](int32_t block) {
        const uint64_t next = uint64_t(base) + uint64_t(uint32_t(block)) * records::kBlockSectors;
        if (next >= form_.Position.EntryEnd) return false;
        readWideHeader(form_.Source.CurDisk, uint32_t(next));
        return true;
    };
    if (walkPastSkipItems(kWideBlocks, readBlock)) {
        read_.CurPicAddr = itemAddress(kWideBlocks, read_.WideBlockHeader, base, read_.CurBlock, read_.CurPicture);
        form_.ShowDiskEightChannel(form_.Source.CurDisk, read_.CurPicAddr,
                                   itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1);
    }
    form_.Position.LastScrollPos = position;
}

// A block counts as readable when its header lists pictures; then every
// channel shows its first picture, whose place the entry row gives.
void PictureFetch::firstWideFetch(std::span<const uint8_t> row, int position) {
    const int perBlock = int(kWideBlocks.positionsPerBlock);
    const int lastBlock = form_.tbPicSel->maximum() / perBlock;
    const uint32_t base = firstSectorOf(row);
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        readWideHeader(form_.Source.CurDisk, base + uint32_t(block) * records::kBlockSectors);
        if (itemCountOf(kWideBlocks, read_.WideBlockHeader) == 0) continue;
        if (block != position / perBlock) placeScrollBar(block * perBlock);
        const MarletPlayback& playback = form_.Playback;
        if (playback.PlaySpeed < kFastestTimedSpeed && playback.LastPictureGap >= 1 &&
            playback.LastPictureGap <= kLongestGapMs) {
            form_.transport().applyWideInterval();
        }
        for (int channel = 1; channel <= 8; ++channel) {
            read_.CurPicAddr = base + wideChannelFirstPicture(row, channel).value_or(0);
            form_.ShowDiskEightChannel(form_.Source.CurDisk, read_.CurPicAddr, channel);
        }
        form_.Position.LastScrollPos = form_.tbPicSel->value();
        return;
    }
    placeScrollBar(form_.tbPicSel->maximum());
    form_.Position.LastScrollPos = form_.tbPicSel->value();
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
    NoxTool.ReadFileBlockHeaderNvr(read_.WideBlockHeader, path, records::kBlockHeaderBytes,
                                   uint64_t(uint32_t(block)) * kFileBlockBytes);
    return itemCountOf(kNvrFileBlocks, read_.WideBlockHeader) != 0;
}

void PictureFetch::fetchNvrFile(int position) {
    const TVodFileRow* file = form_.Source.selectedFile();
    if (!file) return;
    const std::string path = file->FilePath;
    const uint64_t blocks = file->FileSize / kFileBlockBytes;
    const auto readBlock = [this, &path, blocks](int32_t block) {
        return block >= 0 && uint64_t(block) < blocks && readNvrFileHeader(path, block);
    };
    const int perBlock = int(kNvrFileBlocks.positionsPerBlock);
    if (form_.Position.LastScrollPos != -1) {
        read_.CurBlock = position / perBlock;
        readNvrFileHeader(path, read_.CurBlock);
        read_.CurPicture = placePicture(uint32_t(position), kNvrFileBlocks, read_.WideBlockHeader, 0).item;
        if (walkPastSkipItems(kNvrFileBlocks, readBlock)) drawNvrFilePicture();
        form_.Position.LastScrollPos = position;
        return;
    }
    // The first fetch: the first readable block from the position's on.
    const int lastBlock = form_.tbPicSel->maximum() / perBlock;
    for (int block = position / perBlock; block <= lastBlock; ++block) {
        if (!readBlock(block)) continue;
        if (block != position / perBlock) placeScrollBar(block * perBlock);
        read_.CurBlock = block;
        read_.CurPicture = 0;
        if (walkPastSkipItems(kNvrFileBlocks, readBlock)) drawNvrFilePicture();
        form_.Position.LastScrollPos = form_.tbPicSel->value();
        return;
    }
    placeScrollBar(form_.tbPicSel->maximum());
    form_.Position.LastScrollPos = form_.tbPicSel->value();
}

void PictureFetch::drawNvrFilePicture() {
    read_.CurPicAddr = itemAddress(kNvrFileBlocks, read_.WideBlockHeader, 0, read_.CurBlock, read_.CurPicture);
    form_.ShowFileJpeg(form_.Source.CurEntry, read_.CurPicAddr,
                       itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1);
}

void PictureFetch::fetch5802(int position) {
    if (form_.Position.LastScrollPos == -1) {
        form_.Position.LastScrollPos = position;
        return;
    }
    const MarletPlayback& playback = form_.Playback;
    const int disk = form_.Source.CurDisk;
    if (playback.InTick == 1 && playback.PlaySpeed == 1 && playback.PlayDirection != -1 &&
        playback.SlowDirection != -1) {
        // The pictures of the next header are drawn by the redraw the button's new face asks for.
        const uint32_t next = TBlockHeader5802::read(read_.StreamBlockHeader).value_or(TBlockHeader5802{}).NextHeaderSector;
        NoxTool.ReadSectorAt(read_.StreamBlockHeader.data(), disk, next, read_.NotedSector);
        form_.btnPlay->loadFace(SkinFace::Pause);
        form_.requestRedraw();
        return;
    }
    std::span<const uint8_t> bounds;
    if (form_.Source.CurRecType == 1) {
        const std::vector<uint8_t>& alarms = NoxTool.Alarm5802Records;
        const int32_t entry = form_.Source.CurEntry;
        const size_t at = size_t(std::max(entry, 0)) * sizeof(TAlarmRecord5802);
        if (entry < 0 || entry >= NoxTool.Alarm5802Count || at + sizeof(TAlarmRecord5802) > alarms.size()) return;
        bounds = std::span<const uint8_t>(alarms).subspan(at, sizeof(TAlarmRecord5802));
    } else {
        bounds = form_.Source.diskRow(form_.Source.EntryTable5802, sizeof(TEntryRow5802));
        if (bounds.empty()) return;
    }
    DriveSectorReader sectors(NoxTool, disk);
    SeekBlockHeader(sectors, {HeaderSearchBuffer, read_.StreamBlockHeader}, StreamBounds::fromRow5802(bounds.data()),
                    uint32_t(position));
    drawStreamPictures();
}

void PictureFetch::drawStreamPictures() {
    forEachStreamPicture(read_.StreamBlockHeader, [this](uint32_t address, int channel) {
        form_.ShowDiskJpegLayout(form_.Source.CurDisk, address, channel);
    });
}

// --- The redraw ---------------------------------------------------------------------------

bool PictureFetch::repaint() {
    if (WMPaintBusy || PictureFetchBusy) {
        platform::trace("wmpaint reject !\n");
        return false;
    }
    const BusyFlag busy(WMPaintBusy);
    standardPainted_ = false;
    const int position = form_.tbPicSel->value();
    switch (path()) {
        case Path::File: repaintFile(position); break;
        case Path::NvrFile: repaintNvrFile(position); break;
        case Path::Default: repaintDefault(position); break;
        case Path::Wide: repaintWide(position); break;
        case Path::Stream5802:
            standardPainting();
            drawStreamPictures();
            break;
        case Path::None: break;
    }
    standardPainting();
    return true;
}

// The picture area as the form paints it before a view draws; once a redraw.
void PictureFetch::standardPainting() {
    if (standardPainted_) return;
    standardPainted_ = true;
    form_.clearPictureArea();
}

void PictureFetch::repaintFile(int position) {
    const TVodFileRow* file = form_.Source.selectedFile();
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
    const std::span<uint8_t> row = form_.Source.diskRow(form_.Source.EntryTable, sizeof(TEntryRow));
    if (row.empty()) return;
    const EntrySource source{.drive = form_.Source.CurDisk, .base = firstSectorOf(row)};
    read_.CurBlock = int32_t(uint32_t(position) / kDefaultBlocks.positionsPerBlock);
    readDefaultHeader(source, read_.CurBlock);
    const auto& header = read_.BlockHeader;
    const PicturePlace place = placePicture(uint32_t(position), kDefaultBlocks, header, source.base, AudioRule::Apply);
    read_.CurPicture = place.item;
    read_.CurPicAddr = place.address;
    standardPainting();
    if (form_.View.MuxType != 0 || NoxTool.RecordFormat == records::kMpeg4RecordFormat) {
        drawPicture(source);
        return;
    }
    // A picture that cannot be shown gives way to the block's next, once.
    if (form_.ShowDiskJpegChannel(source.drive, read_.CurPicAddr, readFlag()) == -1 &&
        read_.CurPicture + 1 < itemCountOf(kDefaultBlocks, header)) {
        ++read_.CurPicture;
        read_.CurPicAddr = itemAddress(kDefaultBlocks, header, source.base, read_.CurBlock, read_.CurPicture);
        form_.ShowDiskJpegChannel(source.drive, read_.CurPicAddr, readFlag());
    }
}

void PictureFetch::repaintNvrFile(int position) {
    const TVodFileRow* file = form_.Source.selectedFile();
    if (!file) return;
    read_.CurBlock = int32_t(uint32_t(position) / kNvrFileBlocks.positionsPerBlock);
    readNvrFileHeader(file->FilePath, read_.CurBlock);
    standardPainting();
    drawNvrFilePicture();
}

void PictureFetch::repaintWide(int position) {
    const std::span<uint8_t> row = form_.Source.diskRow(form_.Source.EntryTableWide, sizeof(TEntryRowWide));
    if (row.empty()) return;
    const uint32_t base = firstSectorOf(row);
    read_.CurBlock = int32_t(uint32_t(position) / kWideBlocks.positionsPerBlock);
    readWideHeader(form_.Source.CurDisk, base + uint32_t(read_.CurBlock) * records::kBlockSectors);
    read_.CurPicAddr = itemAddress(kWideBlocks, read_.WideBlockHeader, base, read_.CurBlock, read_.CurPicture);
    standardPainting();
    form_.ShowDiskEightChannel(form_.Source.CurDisk, read_.CurPicAddr,
                               itemChannel(read_.WideBlockHeader, read_.CurPicture) + 1);
}

}  // namespace shell
