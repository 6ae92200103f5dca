// The export dialog's previews: a scroll position becomes a block, an item
// and its sector address, by the recording's kind (plain, multiplexed, wide,
// 5802, MPEG-4); the picture there is read, decoded and drawn into the
// preview, and its time shown. The ends are kept in order, and the range the
// worker takes is what the last previews left.
#include "shell/export/ExportPreviews.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

#include "display/JpegPicture.h"
#include "display/Mpeg4FrameView.h"
#include "display/PictorImage.h"
#include "display/PictureTimeText.h"
#include "platform/Trace.h"
#include "shell/PicturePosition.h"
#include "shell/common/SkinImage.h"
#include "shell/export/PreviewPlans.h"
#include "storage/DriveSectorReader.h"
#include "storage/RecordingReach.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/TimeTexts.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace {

// Bar positions per block of a plain or multiplexed recording: position 450 lies in block 1.
constexpr uint32_t kPositionsPerBlock = 300;
// The same for wide-format entries, where position 600 lies in block 2.
constexpr uint32_t kWidePositionsPerBlock = 250;
using records::kBlockSectors;
// A block's size in bytes, the stride between block headers within a recording file.
constexpr uint64_t kBlockBytes = uint64_t(kBlockSectors) * TNoxTool::kSectorBytes;
constexpr uint32_t kFileHeaderBytes = PictureReadState::kBlockHeaderBufferBytes;
// Block steps a multiplexed search may take before it gives up.
constexpr int32_t kMaxSearchMoves = 15;
// Set in a picture record's flags when the picture is not multiplexed; a clear bit sends the
// picture through the channel check.
constexpr uint8_t kNotMultiplexedBit = 0x10;
// Positions a 5802 end is kept from the other end when the two cross.
constexpr int k5802Gap = 5;

// Rectangles as the recorders' tools give them: left, top, right, bottom (exclusive).
QRect ltrb(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// Scales the whole picture into the target rectangle, smoothed, drawing over what the image held
// there.
void stretchOver(QImage& image, const QImage& picture, QRect target) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

}  // namespace

namespace shell {

// The previews copy the recording and facts they start from, and read through a disk tool of their
// own over the shared drives.
ExportPreviews::ExportPreviews(const ExportRecording& recording, const MarletView& view,
                               const TRecordingFacts& recordingFacts, Controls controls)
    : ExportRecording(recording), view_(view), controls_(controls), tool_(NoxTool.drives()),
      previewFacts_(recordingFacts), HeaderSearchBuffer(kHeaderSearchBytes) {
    // Each of the eight work bitmaps starts as a black 352 by 288 picture until a wide start
    // preview of its channel replaces it.
    for (QImage& bitmap : WorkBitmaps) {
        bitmap = QImage(352, 288, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
    }
}

ExportSideState ExportPreviews::side(ExportSide which) {
    // Pairs the side's controls with the start or end fields of range_, the range the export
    // worker takes.
    const ExportSideControls& c = which == ExportSide::Start ? controls_.start : controls_.end;
    if (which == ExportSide::Start) return {c, range_.StartBlock, range_.StartPicture, range_.StartAddress};
    return {c, range_.EndBlock, range_.EndPicture, range_.EndAddress};
}

void ExportPreviews::showPosition(ExportSide which) {
    // A family without a way to follow the bar leaves the preview as it was.
    if (!exportFamily_->followBar) return;
    (this->*exportFamily_->followBar)(which);
    drawPreview(which);
}

void ExportPreviews::followBlockPosition(ExportSide which) {
    // A non-zero mux type takes the path that searches for the chosen camera's picture.
    if (request_.MuxType != 0) {
        muxPath(which);
    } else {
        plainPath(which);
    }
}

void ExportPreviews::followStreamPosition(ExportSide which) { path5802(which); }

void ExportPreviews::drawPreview(ExportSide which) {
    const ExportSideState s = side(which);
    // Shows the side's picture buffer in its image control; the paths only draw into the buffer.
    s.image->setPicture(QPixmap::fromImage(s.picture));
}

// Disk reads address blocks and pictures by sector from the entry's first sector; file reads use
// byte offsets within the recording file.
const PreviewReads ExportPreviews::kDiskReads{.entryBase = &ExportPreviews::diskEntryBase,
                                              .blockHeader = &ExportPreviews::readDiskBlockHeader,
                                              .picture = &ExportPreviews::readDiskPicture,
                                              .groupPlace = &ExportPreviews::diskGroupPlace};
const PreviewReads ExportPreviews::kFileReads{.entryBase = &ExportPreviews::fileEntryBase,
                                              .blockHeader = &ExportPreviews::readFileBlockHeader,
                                              .picture = &ExportPreviews::readFilePicture,
                                              .groupPlace = &ExportPreviews::fileGroupPlace};

uint32_t ExportPreviews::entryBase() const { return (this->*exportFamily_->previewReads->entryBase)(); }

uint32_t ExportPreviews::diskEntryBase() const { return request_.Entry ? request_.Entry->FirstSector : 0; }

uint32_t ExportPreviews::fileEntryBase() const { return 0; }

bool ExportPreviews::readBlockHeader(int32_t block) {
    return (this->*exportFamily_->previewReads->blockHeader)(block);
}

bool ExportPreviews::readDiskBlockHeader(int32_t block) {
    // Block n starts n times kBlockSectors sectors after the entry's first sector.
    return tool_.ReadBlockHeader(read_.BlockHeader, request_.Disk, entryBase() + uint32_t(block) * kBlockSectors,
                                 previewFacts_);
}

bool ExportPreviews::readFileBlockHeader(int32_t block) {
    // Without a file entry nothing is read and read_ keeps the header it held.
    if (!request_.FileEntry) return false;
    // Reads the header's first kFileHeaderBytes at the block's byte offset: block 3 starts at 3
    // times kBlockBytes.
    return tool_.ReadFileBlockHeader(read_.BlockHeader, request_.FileEntry->FilePath, kFileHeaderBytes,
                                     uint64_t(block) * kBlockBytes, previewFacts_);
}

uint32_t ExportPreviews::itemAddressOf(int32_t block, uint32_t item) const {
    return shell::itemAddress(shell::kDefaultBlocks, read_.BlockHeader, entryBase(), block, item);
}

int ExportPreviews::decodeMpeg4At(uint32_t address) {
    // Each preview decodes from the group's first frame.
    mpeg4Decoding_.setMpeg4WantedFrame(0);
    const std::optional<Mpeg4GroupPlace> place = (this->*exportFamily_->previewReads->groupPlace)(address);
    // Returns -1 when there is no place to read, as without a file entry.
    if (!place) return -1;
    return decodeMpeg4GroupAt(tool_, mpeg4Decoding_, *place, display::kMpeg4Preview, mpeg4Group_);
}

std::optional<Mpeg4GroupPlace> ExportPreviews::diskGroupPlace(uint32_t address) const {
    return Mpeg4GroupPlace::onDisk(request_.Disk, address);
}

std::optional<Mpeg4GroupPlace> ExportPreviews::fileGroupPlace(uint32_t address) const {
    if (!request_.FileEntry) return std::nullopt;
    return Mpeg4GroupPlace::inFile(request_.FileEntry->FilePath, address);
}

// The side's block, item and address for its bar's position, the block's
// header read on the way.
void ExportPreviews::placeAtBar(ExportSideState& s) {
    const int position = s.bar->value();
    // The header of the position's block must be read first, since placePicture takes the item
    // counts and addresses from read_.BlockHeader.
    readBlockHeader(position / int(kPositionsPerBlock));
    const shell::PicturePlace place = shell::placePicture(uint32_t(position), shell::kDefaultBlocks, read_.BlockHeader,
                                                          entryBase(), shell::AudioRule::Apply);
    s.block = place.block;
    s.item = int32_t(place.item);
    s.address = place.address;
}

// --- Plain recordings ------------------------------------------------------------------------
void ExportPreviews::plainPath(ExportSide which) {
    ExportSideState s = side(which);
    placeAtBar(s);
    bool shown = false;
    try {
        if (mpeg4()) {
            shown = decodeMpeg4At(s.address) != -1;
            if (shown) PreviewPictureGop(s.picture, request_.Disk, mpeg4Decoding_.BmpStream(), s.address);
        } else {
            int32_t result = PreviewPicture(s.picture, request_.Disk, 0, s.address);
            const uint32_t count = shell::itemCountOf(shell::kDefaultBlocks, read_.BlockHeader);
            // A start whose picture cannot be read tries the next item of the same block once; the
            // end does not move.
            if (result == -1 && which == ExportSide::Start && uint32_t(s.item) + 1 < count) {
                ++s.item;
                s.address = itemAddressOf(s.block, uint32_t(s.item));
                result = PreviewPicture(s.picture, request_.Disk, 0, s.address);
            }
            shown = result != -1;
        }
    } catch (const std::exception&) {
        platform::trace("catch it");
    }
    // When the ends had crossed, the bar is moved and no time is shown for the old position.
    if (keepInOrder(which, 0)) return;
    if (!shown) return;
    if (mpeg4()) {
        // An MPEG-4 time comes from the group's block header, other times from the picture record
        // read last.
        showPictureTime(which, mpeg4Decoding_.Mpeg4BlockHeader(), true);
    } else {
        showPictureTime(which, lastRecord_, false);
    }
}

// --- Multiplexed recordings: the start searches forward, the end backward, for
// a picture of the chosen camera. ---------------------------------------------------------------
void ExportPreviews::muxPath(ExportSide which) {
    ExportSideState s = side(which);
    placeAtBar(s);
    const int position = s.bar->value();
    uint32_t count = shell::itemCountOf(shell::kDefaultBlocks, read_.BlockHeader);
    // Each start search counts its own moves; the end's count runs over the dialog's life.
    if (which == ExportSide::Start) StartSearchMoves = 0;
    int32_t& moves = which == ExportSide::Start ? StartSearchMoves : EndSearchMoves;
    int32_t result = PreviewPicture(s.picture, request_.Disk, 0, s.address);
    // SelChannel is one more than the mux channel it stands for.
    const int wanted = view_.SelChannel - 1;
    // Each pass moves one picture; more than 15 blocks of pictures end the search before this does.
    for (uint32_t pass = 0; pass <= uint32_t(kMaxSearchMoves + 1) * shell::kDefaultBlocks.positionsPerBlock; ++pass) {
        if (result == -1) {
            // An unreadable picture is skipped to the next item. Past the block's last item, the
            // bar moves up to the next multiple of 300 and the search stops, so 450 goes to 600
            // and 600 stays. The bar is not moved within a block of its maximum.
            if (uint32_t(s.item) + 1 < count) {
                ++s.item;
                s.address = itemAddressOf(s.block, uint32_t(s.item));
                result = PreviewPicture(s.picture, request_.Disk, 0, s.address);
            } else {
                if (position < s.bar->maximum() - int(kPositionsPerBlock)) {
                    s.bar->setValue((position + 299) / 300 * 300);
                }
                return;
            }
        }
        // The flags come from lastRecord_, which PreviewPicture filled on the read just made; a
        // record too short for the field counts as not multiplexed.
        const std::optional<uint8_t> flags = records::ByteReader(lastRecord_).field<&TPictureRecord::Flags>();
        const bool multiplexed = result != -1 && flags && (*flags & kNotMultiplexedBit) == 0;
        // A readable picture that is not multiplexed is taken whatever its channel.
        const bool otherCamera = result == -1 || (multiplexed && MuxChannel() != wanted);
        if (!otherCamera) {
            // With 15 or more moves made, the picture found is left without its time and without
            // the order check.
            if (moves < kMaxSearchMoves) {
                if (keepInOrder(which, 0)) return;
                showPictureTime(which, lastRecord_, false);
            }
            return;
        }
        // The start steps forward item by item and into following blocks, each new block costing
        // one move.
        if (which == ExportSide::Start) {
            ++s.item;
            if (uint32_t(s.item) >= count) {
                ++s.block;
                s.item = 0;
                if (++moves > kMaxSearchMoves) return;
                readBlockHeader(s.block);
                count = shell::itemCountOf(shell::kDefaultBlocks, read_.BlockHeader);
            }
        } else if (s.item > 0) {
            --s.item;
        } else {
            --s.block;
            if (++moves > kMaxSearchMoves || s.block < 0) return;
            readBlockHeader(s.block);
            count = shell::itemCountOf(shell::kDefaultBlocks, read_.BlockHeader);
            // The new block's item is placed where the position falls within its block, scaled to
            // the new count: position 450 with 120 items gives 150 × 120 / 300 = 60.
            s.item = int32_t(uint32_t(position) % kPositionsPerBlock * count / kPositionsPerBlock);
        }
        s.address = itemAddressOf(s.block, uint32_t(s.item));
        result = PreviewPicture(s.picture, request_.Disk, 0, s.address);
    }
}

// --- Wide-format disks -------------------------------------------------------------------------
void ExportPreviews::followWidePosition(ExportSide which) {
    if (!request_.WideEntry) return;
    widePath(which);
}

void ExportPreviews::widePath(ExportSide which) {
    ExportSideState s = side(which);
    read_.WideBlockHeader.fill(0);
    const int position = s.bar->value();
    const uint32_t first = request_.WideEntry->FirstSector;
    int32_t block = position / int(kWidePositionsPerBlock);
    tool_.ReadBlockHeaderNvr(read_.WideBlockHeader, request_.Disk, first + uint32_t(block) * kBlockSectors);
    const uint32_t count = shell::itemCountOf(shell::kWideBlocks, read_.WideBlockHeader);
    // The start begins at the item the position stands for, e.g. position 600 with 100 items gives
    // 100 × 100 / 250 = 40; the end begins at the block's last item.
    int32_t item = which == ExportSide::Start
                       ? int32_t(uint32_t(position) % kWidePositionsPerBlock * count / kWidePositionsPerBlock)
                       : int32_t(count) - 1;
    // With no picture of the chosen camera left in the entry's blocks, nothing is drawn and only
    // the order check runs.
    if (!searchWideItem(which, block, item)) {
        keepInOrder(which, 0);
        return;
    }
    s.block = block;
    s.item = item;
    s.address = shell::itemAddress(shell::kWideBlocks, read_.WideBlockHeader, first, block, uint32_t(item));
    // The channel lets PreviewPicture store a wide start picture in that channel's work bitmap.
    const int32_t result = PreviewPicture(s.picture, request_.Disk, view_.SelChannel, s.address);
    if (keepInOrder(which, 0)) return;
    if (result != -1) showPictureTime(which, lastRecord_, false);
}

uint32_t ExportPreviews::wideLastSector() {
    // Worked out on the first call and kept for the dialog's life; the entry's times go with its
    // sectors to wideLastSectorPresent.
    if (!wideLastSector_) {
        const TEntryRowWide& entry = *request_.WideEntry;
        DriveSectorReader sectors(tool_, request_.Disk);
        wideLastSector_ = wideLastSectorPresent(sectors, {.firstSector = entry.FirstSector,
                                                          .lastSector = entry.LastSector,
                                                          .start = entry.StartTime,
                                                          .end = entry.EndTime});
    }
    return *wideLastSector_;
}

// The next item of the chosen camera that is a picture, from the item on:
// forward for the start, backward for the end, over the entry's blocks present only.
bool ExportPreviews::searchWideItem(ExportSide which, int32_t& block, int32_t& item) {
    const TEntryRowWide& entry = *request_.WideEntry;
    // The number of blocks the search may visit, from the entry's first sector up to the last
    // sector present.
    const int64_t blocks = int64_t((wideLastSector() - entry.FirstSector) >> 12) + 1;
    const int selChannel = view_.SelChannel;
    // An item is wanted when it is not a skip item and its channel plus one equals the chosen
    // channel.
    const auto wanted = [&](uint32_t k) {
        return !shell::isSkipItem(read_.WideBlockHeader, k) &&
               shell::itemChannel(read_.WideBlockHeader, k) + 1 == selChannel;
    };
    while (block >= 0 && block < blocks) {
        const int32_t count = int32_t(shell::itemCountOf(shell::kWideBlocks, read_.WideBlockHeader));
        if (which == ExportSide::Start) {
            for (; item < count; ++item) {
                if (item >= 0 && wanted(uint32_t(item))) return true;
            }
            ++block;
        } else {
            // The end clamps the item to the block's last, which turns the INT32_MAX set below
            // into count - 1.
            for (item = std::min(item, count - 1); item >= 0; --item) {
                if (wanted(uint32_t(item))) return true;
            }
            --block;
        }
        if (block < 0 || block >= blocks) return false;
        tool_.ReadBlockHeaderNvr(read_.WideBlockHeader, request_.Disk,
                                 entry.FirstSector + uint32_t(block) * kBlockSectors);
        // A new block is searched from its first item forward, or from its last backward.
        item = which == ExportSide::Start ? 0 : INT32_MAX;
    }
    return false;
}

// --- 5802 disks ---------------------------------------------------------------------------------
void ExportPreviews::path5802(ExportSide which) {
    if (!request_.Entry5802) return;
    ExportSideState s = side(which);
    const TEntryRow5802& entry = *request_.Entry5802;
    read_.StreamBlockHeader.fill(0);
    DriveSectorReader sectors(tool_, request_.Disk);
    const StreamBounds bounds = StreamBounds::fromRow5802(entry);
    // Each end shows the header of its own position, as the main form's bar
    // would; the end falls back on the recording's last header.
    if (which == ExportSide::End) {
        tool_.ReadSectorAt(read_.StreamBlockHeader.data(), request_.Disk, entry.LastSector, read_.NotedSector);
    }
    // The header index comes from the bar's value relative to its minimum, over the entry's
    // bounds.
    seekStreamHeader(sectors, {HeaderSearchBuffer, read_.StreamBlockHeader}, bounds,
                     StreamBar{bounds, s.bar->minimum()}.headerIndex(s.bar->value()));
    const std::optional<TBlockHeader5802> header = TBlockHeader5802::read(read_.StreamBlockHeader);
    // There is no item when the header cannot be parsed or holds no picture of the chosen camera.
    const std::optional<size_t> item = header ? header->cameraPictureItem(view_.SelChannel) : std::nullopt;
    // An item that names no sector of any drive lists a picture that cannot be read.
    const std::optional<uint32_t> sector = item ? header->itemSector(*item) : std::nullopt;
    int32_t result = -1;
    if (item) {
        if (sector) {
            s.address = *sector;
            result = PreviewPicture(s.picture, request_.Disk, view_.SelChannel, *sector);
        }
        // The cover comes down whenever the header lists the camera's picture, even when the item
        // names no sector and nothing is drawn.
        s.cover->hide();
    }
    if (which == ExportSide::Start) {
        // The worker keeps the header's first 452 bytes: the items, the time, the marker and the base sector.
        std::copy_n(read_.StreamBlockHeader.begin(), range_.StartStreamHeader.size(), range_.StartStreamHeader.begin());
    } else if (!item) {
        platform::trace("Picture not found!\n ");
    }
    // FirstEndPreview5802 marks the end's first preview and is cleared on every end preview, so
    // only that one can fall back on the entry's end time.
    const bool firstEnd = which == ExportSide::End && FirstEndPreview5802 == 1;
    if (which == ExportSide::End) FirstEndPreview5802 = 0;
    // The gap keeps a crossed 5802 start five positions before the end, or the end five after the
    // start.
    if (keepInOrder(which, k5802Gap)) return;
    if (sector && result != -1) {
        showPictureTime(which, lastRecord_, false);
    } else if (firstEnd && !item) {
        QLabel* lblEnd = controls_.end.time;
        lblEnd->setText(QString::fromStdString(FormatPictureTime2000(request_.VideoStandard, entry.EndTime.firstHalf(),
                                                                     entry.EndTime.secondHalf())));
    }
}

// --- Both ends ----------------------------------------------------------------------------------
bool ExportPreviews::keepInOrder(ExportSide which, int gap) {
    QScrollBar* tbStart = controls_.start.bar;
    QScrollBar* tbEnd = controls_.end.bar;
    if (which == ExportSide::Start && tbStart->value() > tbEnd->value()) {
        const int end = tbEnd->value();
        // The gap is dropped when it is 0 or the end bar's maximum does not exceed it. With gap 5
        // and the end at 100, a start moved to 120 goes back to 95, never below 0.
        const int target = gap == 0 || tbEnd->maximum() <= gap ? end : end - gap;
        tbStart->setValue(std::max(target, 0));
        return true;
    }
    if (which == ExportSide::End && tbEnd->value() < tbStart->value()) {
        const int start = tbStart->value();
        // An end moved below the start goes to the start's value plus the gap: start 40 with gap 5
        // gives 45.
        const int target = gap == 0 || tbEnd->maximum() <= gap ? start : start + gap;
        tbEnd->setValue(target);
        return true;
    }
    return false;
}

void ExportPreviews::greyWhileOverlayOn(QWidget* label) {
    // This acts only while the overlay switch is exactly 1; the given label and both preview
    // captions then turn grey.
    if (view_.OsdOn != 1) return;
    QWidget* Label2 = controls_.startCaption;
    QWidget* Label5 = controls_.endCaption;
    for (QWidget* w : {label, Label2, Label5}) {
        w->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
    }
}

// The plain path shows the time in the search box too; an MPEG-4 recording
// shows it only there.
void ExportPreviews::showPictureTime(ExportSide which, std::span<const uint8_t> record, bool mpeg4) {
    const QString text = display::pictureTimeText(record, request_.VideoStandard);
    // A record whose time cannot be formatted leaves the labels as they were.
    if (text.isEmpty()) return;
    ExportSideState s = side(which);
    greyWhileOverlayOn(s.time);
    s.time->setText(text);
    // The search box takes the time only in families with search boxes and for recordings with mux
    // type 0.
    if (exportFamily_->searchBoxes && request_.MuxType == 0) s.searchText->setText(text);
    if (mpeg4) s.time->clear();
}

// --- Drawing -------------------------------------------------------------------------------------
bool ExportPreviews::readPreviewRecord(int disk, uint32_t sector, MemoryStream& stream, int& sizeCode) {
    // Reads through the family's picture operation; an empty stream counts as a failed read even
    // with a valid size code.
    sizeCode = (this->*exportFamily_->previewReads->picture)(disk, sector, stream);
    return sizeCode != -1 && !stream.bytes().empty();
}

int ExportPreviews::readDiskPicture(int disk, uint32_t sector, MemoryStream& stream) {
    return tool_.ReadPicture(disk, sector, stream, previewFacts_, *family_);
}

int ExportPreviews::readFilePicture(int, uint32_t sector, MemoryStream& stream) {
    if (!request_.FileEntry) return -1;
    // The sector becomes a byte offset in the file, so sector 10 is byte 5120; the disk number
    // plays no part.
    return tool_.ReadFilePicture(stream, request_.FileEntry->FilePath, uint64_t(sector) * 512, previewFacts_,
                                 *family_);
}

int32_t ExportPreviews::PreviewPicture(QImage& image, int disk, int channel, uint32_t sector) {
    MemoryStream stream;
    int sizeCode = -1;
    if (!readPreviewRecord(disk, sector, stream, sizeCode)) return -1;
    const std::span<const uint8_t> record = stream.bytes();
    // Kept for the time labels and for the multiplexed search's flag check, which read the record
    // after this returns.
    lastRecord_.assign(record.begin(), record.end());
    const QImage decoded = display::decodeWithPictor(record);
    // The mux reader takes the decoded picture and works out its channel, which MuxChannel then
    // returns for the plan and the search.
    muxReader_.setWorkBitmap(decoded);
    muxReader_.DecodeMuxChannel(int(request_.MuxType));

    // The family's plan lays the picture out from the record's size code, format, mux settings and
    // layout; startPreview is true only when drawing into the start control's picture.
    const shell::PreviewPlan plan = exportFamily_->planPreview(
        {.startPreview = &image == &controls_.start.picture,
         .sizeCode = sizeCode,
         .recordFormat = previewFacts_.RecordFormat,
         .pictureModeFlag = previewFacts_.PictureModeFlag,
         .muxType = request_.MuxType,
         .muxChannel = MuxChannel(),
         .selChannel = view_.SelChannel,
         .splitLayout = records::ByteReader(record).field<&TPictureRecord::SplitLayout>().value_or(0)});
    const QRect wholeImage(QPoint(0, 0), image.size());
    if (plan.rule == shell::PreviewRule::WideStart) {
        // Wide start pictures are JPEG-decoded into the work bitmap of channels 1 to 8 and
        // stretched over the whole preview. Any other channel or a failed decode leaves the
        // preview untouched yet still returns 0.
        if (channel < 1 || channel > int(WorkBitmaps.size())) return 0;
        const display::JpegDecoded picture = display::JpegPicture::decode(record);
        if (!picture.ok()) return 0;
        WorkBitmaps[size_t(channel - 1)] = picture.picture;
        stretchOver(image, picture.picture, wholeImage);
        return 0;
    }
    if (plan.rule == shell::PreviewRule::Nothing) return 0;
    // Each copy draws its source rectangle of a picture into its cell of a black bitmap of the
    // plan's size. Picture 0 reuses the whole decode, and the others decode the record again with
    // that picture selected.
    QImage bitmap(plan.bitmap, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const display::PictureCopy& copy : plan.copies) {
            const QImage picture = copy.picture == 0
                                       ? decoded
                                       : display::decodeWithPictor(display::withPictureSelected(record, copy.picture));
            if (!picture.isNull()) painter.drawImage(copy.cell, picture, copy.source);
        }
    }
    // The composed bitmap is stretched from column plan.left to one short of the image's right and
    // bottom edges, as ltrb excludes them.
    stretchOver(image, bitmap, ltrb(plan.left, 0, image.width() - 1, image.height() - 1));
    return 0;
}

int32_t ExportPreviews::PreviewPictureGop(QImage& image, int, std::span<const uint8_t> stream, uint32_t) {
    // Only an MPEG-4 recording whose decoding gave a size code is drawn; every other case returns
    // 0 with the preview unchanged.
    if (mpeg4Decoding_.PictureSizeCode() == -1 || previewFacts_.RecordFormat != records::kMpeg4RecordFormat) return 0;
    const std::optional<shell::GopPreview> plan =
        shell::planGopPreview(mpeg4Decoding_.PictureSizeCode(), view_.SelChannel);
    if (!plan) return 0;
    // The frame wrapped from the BMP stream is mirrored top to bottom, then the plan's source
    // rectangle is cropped out and stretched over the whole preview.
    const QImage bottomUp = display::wrapBmpStream(stream, plan->frame);
    if (bottomUp.isNull()) return 0;
    const QImage frame = bottomUp.mirrored(false, true);
    QImage bitmap(plan->frame, QImage::Format_RGB32);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), plan->frame), frame, plan->source);
    }
    stretchOver(image, bitmap, QRect(QPoint(0, 0), image.size()));
    return 0;
}

// --- The reader of the searches by time -----------------------------------------------------------
void ExportPreviews::clearBlockHeader() { read_.BlockHeader.fill(0); }

uint32_t ExportPreviews::blockItemCount() const { return shell::itemCountOf(shell::kDefaultBlocks, read_.BlockHeader); }

std::span<const uint8_t> ExportPreviews::mpeg4BlockHeader() const { return mpeg4Decoding_.Mpeg4BlockHeader(); }

// Draws the MPEG-4 group decoded last into the side's picture and shows it in the side's control.
void ExportPreviews::showGroup(ExportSide which) {
    ExportSideState s = side(which);
    PreviewPictureGop(s.picture, request_.Disk, mpeg4Decoding_.BmpStream(), s.address);
    drawPreview(which);
}

}  // namespace shell
