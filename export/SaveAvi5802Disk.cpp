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
#include "export/ExportReporter.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/Exporters5802.h"
#include "export/RecordPictures.h"
#include "export/StampImage.h"
#include "export/StreamChain5802.h"
#include "storage/MemoryStream.h"
#include "storage/records/ByteReader.h"

namespace exporting {
namespace {

constexpr int kFrameRate = 50;
constexpr int64_t kFramesPerHeader = 13;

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

// The recording time of the picture record: the year at 12, day, month,
// minute and hour at 14 to 17, the second at 19.
StampTime stampTimeOf(std::span<const uint8_t> record, uint8_t dayFirst) {
    const records::ByteReader r(record);
    return StampTime{
        .year = int16_t(r.u16le(12).value_or(0)),
        .month = int8_t(r.u8(15).value_or(0)),
        .day = int8_t(r.u8(14).value_or(0)),
        .hour = int8_t(r.u8(17).value_or(0)),
        .minute = int8_t(r.u8(16).value_or(0)),
        .second = int8_t(r.u8(19).value_or(0)),
        .dayFirst = dayFirst,
    };
}

class Avi5802Export {
public:
    explicit Avi5802Export(ExporterFrame& frame) : frame_(frame) {}

    void run();

private:
    void work(const TEntryRow5802& entry);
    QSize sizingPicture();
    void writeAudio(const TBlockHeader5802& header, std::optional<int64_t> from);
    void writePicture(const TBlockHeader5802& header);

    ExporterFrame& frame_;
    std::string base_;
    std::optional<AviPartWriter> writer_;
    // StreamBlockHeader: the kept start header, which sizes the export.
    std::array<uint8_t, records::kStreamHeaderBytes> StreamBlockHeader{};
    QSize frameSize_;
    bool sound_ = false;
    MemoryStream audio_;
    int64_t framePosition_ = 0;
};

void Avi5802Export::run() {
    base_ = ExporterFrame::outputBase(frame_.job().path, frame_.job().prefix);
    const std::optional<TEntryRow5802>& entry = frame_.job().request.Entry5802;
    // A file the export could not finish is no video; one that lost headers
    // keeps the pictures it has.
    runAviExport(
        frame_, [this] { return claimAviOutput(frame_, base_, true); },
        [&] {
            if (!entry) throw ExportStop{kStartHeaderUnreadable};
            work(*entry);
        },
        writer_, UnfinishedAvi::RemovedWhenFailed);
}

void Avi5802Export::work(const TEntryRow5802& entry) {
    const ExportJob& job = frame_.job();
    const ExportRange& range = frame_.range();
    std::copy(range.StartStreamHeader.begin(), range.StartStreamHeader.end(), StreamBlockHeader.begin());
    frameSize_ = sizingPicture();
    const int32_t startPosition = std::max(range.StartPosition, 0);
    const bool anyHeaders = range.EndPosition >= startPosition;
    StreamChain5802 chain(frame_.reader().nox(), frame_.reader().disk(), entry, uint32_t(startPosition),
                          uint32_t(std::max(range.EndPosition, startPosition)));
    const bool started = anyHeaders && chain.start();
    const TBlockHeader5802 start = started ? chain.header() : *TBlockHeader5802::read(StreamBlockHeader);

    // The sound is the first header's, in the format the player plays it
    // in: a count of channels other than one or two gives the export no sound.
    AviExportSettings settings;
    settings.video = {.width = frameSize_.width(),
                      .height = frameSize_.height(),
                      .rate = kFrameRate,
                      .quality = aviQualityFromPosition(std::clamp(job.quality, 1, 10)),
                      .keyFrameEvery = 1};
    settings.partCapBytes = frame_.services().aviPartCapBytes;
    AudioSource sound = frame_.reader().soundSource();
    sound.streamHeaderByte1 = start.Items[0].Channel;
    settings.audio = muLawWaveFormatFor(sound);
    sound_ = settings.audio.has_value();
    writer_.emplace(base_, settings, askBeforeAviPart(frame_, true));
    if (!writer_->open()) throw ExportStop{kAviSetupFailed};

    if (started) {
        // Each header lies at its own place by its running number, also past
        // headers that were lost.
        const uint64_t span = uint64_t(range.EndPosition - startPosition) + 1;
        do {
            const TBlockHeader5802& header = chain.header();
            noteLostHeaders(frame_, chain.lostBefore());
            frame_.setProgress(int(std::min<uint64_t>(chain.indexInRange(), span) * 100 / span));
            if (frame_.stopWhenTerminated()) return;
            const int64_t headerStart = int64_t(chain.indexInRange()) * kFramesPerHeader;
            writeAudio(header, chain.lostBefore().count > 0 ? std::optional<int64_t>(headerStart) : std::nullopt);
            framePosition_ = std::min<int64_t>(headerStart + kFramesPerHeader, INT32_MAX);
            writePicture(header);
        } while (chain.advance());
    }
    if (anyHeaders) noteLostHeaders(frame_, chain.lostAfter());
    frame_.report().showProgressControls(false);
    frame_.finishRange();
}

// The export's size comes from the start header's first picture of any
// camera; the stream is described by that picture, decoded by PICTOR and
// drawn over a picture of the export size. A picture of no known size gives
// no stream.
QSize Avi5802Export::sizingPicture() {
    const TBlockHeader5802 header = *TBlockHeader5802::read(StreamBlockHeader);
    const std::optional<uint32_t> sector = anyPictureSector(header);
    const ExportSize* size = sector ? exportSizeOf(frame_.reader().readPicture(*sector)) : nullptr;
    if (size == nullptr) throw ExportStop{kAviSetupFailed};
    QImage sizing(frameSizeOf(*size, frame_.job().size720), QImage::Format_RGB32);
    sizing.fill(Qt::black);
    const QImage decoded = display::decodeWithPictor(frame_.reader().record());
    if (!decoded.isNull()) QPainter(&sizing).drawImage(sizing.rect(), decoded);
    return sizing.size();
}

// The audio part lies between item 0 and item 1; its first sector is its
// own header, the sound follows. After headers that were lost it plays
// from the frame position given, silence standing for theirs.
void Avi5802Export::writeAudio(const TBlockHeader5802& header, std::optional<int64_t> from) {
    const TStreamItem5802& part = header.Items[0];
    const TStreamItem5802& next = header.Items[1];
    if (!sound_ || part.Kind != records::kStreamAudioItem) return;
    const int32_t sectors = int32_t(next.SectorOffset) - int32_t(part.SectorOffset);
    if (sectors < 2) return;
    TNoxTool& nox = frame_.reader().nox();
    const uint32_t partSector = header.BaseSector + static_cast<uint32_t>(int32_t(part.SectorOffset));
    if (nox.ReadSectorsToStream(frame_.reader().disk(), partSector, audio_, uint32_t(sectors)) < 0) return;
    const std::span<const uint8_t> sound = audio_.bytes().first(size_t(sectors - 1) * TNoxTool::kSectorBytes);
    // A sound chunk the file refuses is let go; the frames decide the export.
    const AviWriteResult written = from ? writer_->writeAudioFrom(int32_t(std::min<int64_t>(*from, INT32_MAX)), sound)
                                        : writer_->writeAudio(sound);
    if (written == AviWriteResult::declined) throw ExportStop{kExportDeclined};
}

void Avi5802Export::writePicture(const TBlockHeader5802& header) {
    const std::optional<uint32_t> sector = cameraPictureSector(header, frame_.job().SelChannel);
    if (!sector) return;
    ExportReader& reader = frame_.reader();
    const int sizeCode = reader.readPicture(*sector);
    if (sizeCode == -1) frame_.skipUnreadable(*sector);
    const ExportSize* size = exportSizeOf(sizeCode);
    if (size == nullptr) return;
    frame_.decodes(*sector, [&] {
        RecordPictures pictures(reader.record());
        const QImage decoded = pictures.picture(1).convertToFormat(QImage::Format_RGB32);
        const PixelView source{
            decoded.constBits(), decoded.width(), decoded.height(), size_t(decoded.bytesPerLine()), 4, false};
        const std::vector<uint8_t> stamped =
            StampImage(source, frameSize_.width(), frameSize_.height(), stampTimeOf(reader.record(), size->dayFirst));
        const PixelView view{
            stamped.data(), frameSize_.width(), frameSize_.height(), size_t(frameSize_.width()) * 4, 4, true};
        writeExportFrame(frame_, *writer_, int32_t(framePosition_), view);
    });
}

}  // namespace

void SaveAvi5802Disk(ExporterFrame& frame) { Avi5802Export(frame).run(); }

}  // namespace exporting
