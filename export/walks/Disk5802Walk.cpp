#include "export/walks/Disk5802Walk.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "export/run/RangeWalk.h"
#include "export/sinks/ExportSink.h"
#include "export/stages/Composition5802.h"
#include "export/stages/JpgComposition.h"
#include "export/stages/PictureTimeStamp.h"
#include "export/stages/RecordPictures.h"
#include "export/stages/StampImage.h"
#include "export/walks/CameraPictures5802.h"
#include "storage/MemoryStream.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

// A video of the camera runs at 50 frames a second, each stream header 13 of them.
constexpr int kFrameRate = 50;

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

// The picture just read. The record is decoded whatever its size.
class Picture5802Stage final : public PictureStage {
public:
    Picture5802Stage(const ExportJob& job, const ExportReader& reader, int sizeCode, uint8_t dayFirst)
        : job_(job), record_(reader.record()), pictures_(record_), sizeCode_(sizeCode), dayFirst_(dayFirst) {}

    void composeFrame(QImage& frame) override;
    QImage composePicture() override;

private:
    const ExportJob& job_;
    std::span<const uint8_t> record_;
    RecordPictures pictures_;
    int sizeCode_;
    uint8_t dayFirst_;
};

// Scaled to the frame and stamped with its recording time; a picture of a
// size the video has no frame for is scaled all the same, its stamp in the
// video's order. A picture the stamp cannot take leaves no frame to write.
void Picture5802Stage::composeFrame(QImage& frame) {
    const QImage decoded = pictures_.picture(1).convertToFormat(QImage::Format_RGB32);
    const PixelView source{
        decoded.constBits(), decoded.width(), decoded.height(), size_t(decoded.bytesPerLine()), 4, false};
    const std::vector<uint8_t> stamped =
        StampImage(source, frame.width(), frame.height(), stampTimeOf(record_, dayFirst_));
    if (stamped.empty()) {
        frame = QImage();
        return;
    }
    // The stamp's rows lie from the bottom.
    const size_t rowBytes = size_t(frame.width()) * 4;
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(frame.scanLine(y), stamped.data() + size_t(frame.height() - 1 - y) * rowBytes, rowBytes);
}

// Recomposed to the size the recorder's tools show it at, with the
// recording time when the overlay is on; nothing for a size without a
// composition, which is then kept as recorded.
QImage Picture5802Stage::composePicture() {
    pictures_.picture(1);
    const std::optional<File5802> file = file5802(sizeCode_);
    if (!file) return {};
    QImage output(file->output, QImage::Format_RGB32);
    renderComposition(file->composition, [&](int k) -> const QImage& { return pictures_.picture(k); }, output);
    if (job_.OsdOn == 1) drawPictureTime(output, pictureTimeText(record_, jpgTimeOrder(sizeCode_)));
    return output;
}

class Disk5802Walk final : public CameraPictures5802::Visitor {
public:
    Disk5802Walk(RangeWalk& rangeWalk, ExportSink& sink, const TEntryRow5802& entry)
        : run_(rangeWalk.run()), rangeWalk_(rangeWalk), reader_(rangeWalk.reader()), sink_(sink), entry_(entry) {}

    void work();

private:
    bool startVideo(CameraPictures5802& pictures);
    void header(const TBlockHeader5802& header, uint32_t sector, int64_t firstFrame, bool afterLoss) override;
    bool picture(const PicturePlace5802& place, int sizeCode, uint32_t sector) override;

    ExportRun& run_;
    RangeWalk& rangeWalk_;
    ExportReader& reader_;
    ExportSink& sink_;
    const TEntryRow5802& entry_;
    uint8_t videoDayFirst_ = 0;  // the stamp's order of the video's first picture
    bool sound_ = false;
    // Sound was lost since the last given: the next plays from its own frame.
    bool soundLost_ = false;
    MemoryStream audio_;
};

// The range is the dialog's when Save was pressed, in stream headers from
// the recording's first. It begins with its start's own header, and every
// later header is the one its predecessor names, up to the end's.
void Disk5802Walk::work() {
    CameraPictures5802 pictures(rangeWalk_, entry_);
    if (sink_.sizedByFirstPicture()) {
        if (!startVideo(pictures)) return;
    } else {
        sink_.begin(StreamStart{});
    }
    if (!pictures.walk(*this)) return;
    sink_.rangeDone();
    rangeWalk_.finishRange();
}

// A video is sized by the chosen camera's first picture that reads, so that
// no picture lost before it, of that camera or another, keeps it from being
// made; with none to read there is nothing to make, and a picture of no
// known size gives no stream. The sound is the range's first header's, in
// the format the player plays it in: a count of channels other than one or
// two gives no sound. False when the operator cancelled.
bool Disk5802Walk::startVideo(CameraPictures5802& pictures) {
    const std::optional<CameraPictures5802::FirstPicture> first = pictures.firstReadable();
    if (!first) {
        if (run_.stopWhenTerminated()) return false;
        rangeWalk_.stopWithoutPicture();
    }
    StreamStart stream;
    if (const std::optional<Frame5802> frame = frame5802(first->sizeCode, run_.job().size720)) {
        stream.video = AviStreamShape{.width = frame->size.width(), .height = frame->size.height(), .rate = kFrameRate};
        videoDayFirst_ = frame->dayFirst;
        AudioSource sound = reader_.soundSource();
        sound.streamHeaderByte1 = first->rangeStart.Items[0].Channel;
        stream.soundFormat = muLawWaveFormatFor(sound);
        stream.sound = stream.soundFormat.has_value();
        sound_ = stream.sound && sink_.takesSound();
    }
    sink_.begin(stream);
    return true;
}

// The audio part lies between item 0 and item 1; its first sector is its
// own header, the sound follows. A part that cannot be read, or whose item
// names no sector of any drive, is sound lost. After headers or sound that
// were lost the sound plays from the header's first frame, silence
// standing for what was lost.
void Disk5802Walk::header(const TBlockHeader5802& header, uint32_t sector, int64_t firstFrame, bool afterLoss) {
    soundLost_ = soundLost_ || afterLoss;
    const TStreamItem5802& part = header.Items[0];
    const TStreamItem5802& next = header.Items[1];
    if (!sound_ || part.Kind != records::kStreamAudioItem) return;
    const int32_t sectors = int32_t(next.SectorOffset) - int32_t(part.SectorOffset);
    if (sectors < 2) return;
    const std::optional<uint32_t> partSector = header.itemSector(0);
    TNoxTool& nox = reader_.nox();
    // Only the sound's sectors are read: the sector after them is the first
    // picture's, whose loss is no loss of sound.
    const uint32_t soundSectors = uint32_t(sectors - 1);
    if (!partSector || nox.ReadSectorsToStream(reader_.disk(), *partSector, audio_, soundSectors) < 0) {
        rangeWalk_.tally().noteLostSound(partSector.value_or(sector));
        soundLost_ = true;
        return;
    }
    const std::span<const uint8_t> sound = audio_.bytes().first(size_t(soundSectors) * TNoxTool::kSectorBytes);
    const std::optional<int32_t> from =
        soundLost_ ? std::optional<int32_t>(int32_t(std::min<int64_t>(firstFrame, INT32_MAX))) : std::nullopt;
    soundLost_ = false;
    sink_.takeSound(sound, from);
}

bool Disk5802Walk::picture(const PicturePlace5802& place, int sizeCode, uint32_t sector) {
    const std::optional<Frame5802> frame = frame5802(sizeCode, run_.job().size720);
    const uint8_t dayFirst = frame ? frame->dayFirst : videoDayFirst_;
    return decodes(sector, [&] {
        Picture5802Stage stage(run_.job(), reader_, sizeCode, dayFirst);
        sink_.take(PlacedPicture{
            .place = std::min<int64_t>(place.frame, INT32_MAX),
            .number = place.number,
            .record = reader_.record(),
            .lead = SnapshotLead::Recorded,
            .chosen = true,
            .stage = stage,
        });
    });
}

}  // namespace

void walk5802Recording(ExportRun& run, ExportSink& sink) {
    RangeWalk rangeWalk(run);
    const std::optional<TEntryRow5802>& entry = run.job().request.Entry5802;
    runThroughSink(run, sink, [&] {
        if (!entry) throw ExportStop{kStartHeaderUnreadable};
        Disk5802Walk(rangeWalk, sink, *entry).work();
    });
}

}  // namespace exporting
