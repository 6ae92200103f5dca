// SaveAvi5802Disk: one camera of a range of a 5802 recording as an AVI video
// at 50 frames a second, in parts at the size cap, with the recording's
// sound. Each stream header of the range stands for 13 frames: its picture
// of the chosen camera, decoded, scaled to the export size and stamped with
// its recording time, lies at the header's last frame, and its audio part
// follows. Every frame is a key frame. The pictures go from the record to the
// frame in memory: no file but the export's own is written.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "display/PictorImage.h"
#include "export/AviExportRun.h"
#include "export/AviPartWriter.h"
#include "export/CameraPictures5802.h"
#include "export/ExportReporter.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/Exporters5802.h"
#include "export/RecordPictures.h"
#include "export/StampImage.h"
#include "storage/MemoryStream.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr int kFrameRate = 50;

// The export size of the pictures of a size code, and the order of the
// stamp's date: the PAL pictures put the day first.
struct ExportSize {
    int sizeCode;
    int width720, height720;  // cbSize720 checked
    int width352, height352;
    uint8_t dayFirst;
};

constexpr std::array<ExportSize, 4> kExportSizes = {{
    {.sizeCode = 18, .width720 = 704, .height720 = 448, .width352 = 352, .height352 = 224, .dayFirst = 0},
    {.sizeCode = 4, .width720 = 704, .height720 = 448, .width352 = 352, .height352 = 224, .dayFirst = 0},
    {.sizeCode = 17, .width720 = 704, .height720 = 544, .width352 = 352, .height352 = 272, .dayFirst = 1},
    {.sizeCode = 6, .width720 = 704, .height720 = 544, .width352 = 352, .height352 = 272, .dayFirst = 1},
}};

const ExportSize* exportSizeOf(int sizeCode) {
    for (const ExportSize& size : kExportSizes)
        if (size.sizeCode == sizeCode) return &size;
    return nullptr;
}

QSize frameSizeOf(const ExportSize& size, bool size720) {
    return size720 ? QSize(size.width720, size.height720) : QSize(size.width352, size.height352);
}

// The recording time of the picture record; a record too short for it stamps zeros.
StampTime stampTimeOf(std::span<const uint8_t> record, uint8_t dayFirst) {
    const TRecTime time = records::ByteReader(record).field<&TPictureRecord::Time>().value_or(TRecTime{});
    return StampTime{
        .year = int16_t(time.Year),
        .month = int8_t(time.Month),
        .day = int8_t(time.Day),
        .hour = int8_t(time.Hour),
        .minute = int8_t(time.Minute),
        .second = int8_t(time.Second),
        .dayFirst = dayFirst,
    };
}

class Avi5802Export final : public CameraPictures5802::Visitor {
public:
    explicit Avi5802Export(ExporterFrame& frame) : frame_(frame) {}

    void run();

private:
    void work(const TEntryRow5802& entry);
    void open(const CameraPictures5802::FirstPicture& first);
    void header(const TBlockHeader5802& header, uint32_t sector, int64_t firstFrame, bool afterLoss) override;
    bool picture(const PicturePlace5802& place, int sizeCode, uint32_t sector) override;

    ExporterFrame& frame_;
    std::string base_;
    std::optional<AviPartWriter> writer_;
    const ExportSize* exportSize_ = nullptr;
    QSize frameSize_;
    bool sound_ = false;
    // Sound was lost since the last written: the next plays from its own frame.
    bool soundLost_ = false;
    MemoryStream audio_;
};

void Avi5802Export::run() {
    base_ = ExporterFrame::outputBase(frame_.job().path, frame_.job().prefix);
    const std::optional<TEntryRow5802>& entry = frame_.job().request.Entry5802;
    // A file the export could not finish is no video; one that lost headers
    // or pictures keeps the pictures it has.
    runAviExport(
        frame_, [this] { return claimAviOutput(frame_, base_, true); },
        [&] {
            if (!entry) throw ExportStop{kStartHeaderUnreadable};
            work(*entry);
        },
        writer_, UnfinishedAvi::RemovedWhenFailed);
}

// The export is sized by the chosen camera's first picture that reads, so
// that no picture lost before it, of that camera or another, keeps it from
// being made; with none to read there is nothing to make.
void Avi5802Export::work(const TEntryRow5802& entry) {
    CameraPictures5802 pictures(frame_, entry);
    const std::optional<CameraPictures5802::FirstPicture> first = pictures.firstReadable();
    if (!first) {
        if (frame_.stopWhenTerminated()) return;
        frame_.stopWithoutPicture();
    }
    open(*first);
    if (!pictures.walk(*this)) return;
    frame_.report().showProgressControls(false);
    frame_.finishRange();
}

// The stream is described by the first picture, decoded by PICTOR and drawn
// over a picture of the export size; a picture of no known size gives no
// stream. The sound is the range's first header's, in the format the player
// plays it in: a count of channels other than one or two gives no sound.
void Avi5802Export::open(const CameraPictures5802::FirstPicture& first) {
    exportSize_ = exportSizeOf(first.sizeCode);
    if (exportSize_ == nullptr) throw ExportStop{kAviSetupFailed};
    QImage sizing(frameSizeOf(*exportSize_, frame_.job().size720), QImage::Format_RGB32);
    sizing.fill(Qt::black);
    const QImage decoded = display::decodeWithPictor(frame_.reader().record());
    if (!decoded.isNull()) QPainter(&sizing).drawImage(sizing.rect(), decoded);
    frameSize_ = sizing.size();

    AviExportSettings settings;
    settings.video = {.width = frameSize_.width(),
                      .height = frameSize_.height(),
                      .rate = kFrameRate,
                      .quality = aviQualityFromPosition(std::clamp(frame_.job().quality, 1, 10)),
                      .keyFrameEvery = 1};
    settings.partCapBytes = frame_.services().aviPartCapBytes;
    AudioSource sound = frame_.reader().soundSource();
    sound.streamHeaderByte1 = first.rangeStart.Items[0].Channel;
    settings.audio = muLawWaveFormatFor(sound);
    sound_ = settings.audio.has_value();
    writer_.emplace(base_, settings, askBeforeAviPart(frame_, true));
    if (!writer_->open()) throw ExportStop{kAviSetupFailed};
}

// The audio part lies between item 0 and item 1; its first sector is its
// own header, the sound follows. A part that cannot be read, or whose item
// names no sector of any drive, is sound lost. After headers or sound that
// were lost the sound plays from the header's first frame, silence
// standing for what was lost.
void Avi5802Export::header(const TBlockHeader5802& header, uint32_t sector, int64_t firstFrame, bool afterLoss) {
    soundLost_ = soundLost_ || afterLoss;
    const TStreamItem5802& part = header.Items[0];
    const TStreamItem5802& next = header.Items[1];
    if (!sound_ || part.Kind != records::kStreamAudioItem) return;
    const int32_t sectors = int32_t(next.SectorOffset) - int32_t(part.SectorOffset);
    if (sectors < 2) return;
    const std::optional<uint32_t> partSector = header.itemSector(0);
    TNoxTool& nox = frame_.reader().nox();
    // Only the sound's sectors are read: the sector after them is the first
    // picture's, whose loss is no loss of sound.
    const uint32_t soundSectors = uint32_t(sectors - 1);
    if (!partSector || nox.ReadSectorsToStream(frame_.reader().disk(), *partSector, audio_, soundSectors) < 0) {
        frame_.noteLostSound(partSector.value_or(sector));
        soundLost_ = true;
        return;
    }
    const std::span<const uint8_t> sound = audio_.bytes().first(size_t(soundSectors) * TNoxTool::kSectorBytes);
    // A sound chunk the file refuses is let go; the frames decide the export.
    const AviWriteResult written =
        soundLost_ ? writer_->writeAudioFrom(int32_t(std::min<int64_t>(firstFrame, INT32_MAX)), sound)
                   : writer_->writeAudio(sound);
    soundLost_ = false;
    if (written == AviWriteResult::declined) throw ExportStop{kExportDeclined};
}

// A picture of a size the export has no size for is scaled to the export's
// size all the same, its stamp in the export's order.
bool Avi5802Export::picture(const PicturePlace5802& place, int sizeCode, uint32_t sector) {
    const ExportSize* size = exportSizeOf(sizeCode);
    const uint8_t dayFirst = (size != nullptr ? size : exportSize_)->dayFirst;
    ExportReader& reader = frame_.reader();
    return frame_.decodes(sector, [&] {
        RecordPictures pictures(reader.record());
        const QImage decoded = pictures.picture(1).convertToFormat(QImage::Format_RGB32);
        const PixelView source{
            decoded.constBits(), decoded.width(), decoded.height(), size_t(decoded.bytesPerLine()), 4, false};
        const std::vector<uint8_t> stamped =
            StampImage(source, frameSize_.width(), frameSize_.height(), stampTimeOf(reader.record(), dayFirst));
        const PixelView view{
            stamped.data(), frameSize_.width(), frameSize_.height(), size_t(frameSize_.width()) * 4, 4, true};
        writeExportFrame(frame_, *writer_, int32_t(std::min<int64_t>(place.frame, INT32_MAX)), view);
    });
}

}  // namespace

void SaveAvi5802Disk(ExporterFrame& frame) { Avi5802Export(frame).run(); }

}  // namespace exporting
