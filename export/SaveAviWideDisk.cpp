// SaveAviWideDisk: one camera of a range of a wide-format recording as an
// AVI video, in parts at the size cap, with that camera's sound. The blocks
// interleave the pictures and audio records of up to eight cameras; the
// exporter keeps the items of the chosen one. A frame's position is its
// picture's time value (milliseconds) less the first written picture's, at
// the stream's rate, so the video keeps the recording's times and gaps. An
// audio record is taken when its stamp shows it belongs to the pictures
// written.
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "export/AviExportRun.h"
#include "export/AviPartWriter.h"
#include "export/ExportReporter.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/PictureTimeStamp.h"
#include "export/RecordPictures.h"
#include "export/WideBlockItems.h"
#include "export/WideComposition.h"
#include "export/WideDiskExporters.h"
#include "platform/Trace.h"
#include "storage/records/ByteReader.h"

namespace exporting {
namespace {

constexpr int64_t kUnitSectors = records::kBlockSectors;
constexpr size_t kPictureStampOffset = 20;
// An audio record stamped more than this before the first written picture
// is left over from an earlier recording.
constexpr int32_t kStaleAudioStamp = 30;
constexpr int64_t kLongestGapSeconds = 600;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int kMonthFirst = 1;

// The stamp test of the audio records: a stamp not more than 30 before the
// first written picture's belongs to the recording; an unstamped record
// follows once a stamped one was taken.
struct AudioStampTest {
    uint32_t firstStamp = 0;  // of the first written picture; 0 until then
    bool accepted = false;

    bool takes(uint32_t stamp) {
        if (stamp == 0) return accepted;
        if (static_cast<int32_t>(firstStamp - stamp) > kStaleAudioStamp) return false;
        accepted = true;
        return true;
    }
};

struct StartPicture {
    int64_t unit;
    uint32_t item;
    int sizeCode;
};

// The walk before the file is made, to learn whether it will write sound:
// an audio record of the chosen camera with bytes in it that the stamp test
// takes. It reads the chosen camera's audio records and its pictures up to
// the first one the export writes, whose stamp the test measures by.
class WideSoundProbe final : public UnitVisitor {
public:
    WideSoundProbe(ExporterFrame& frame, WideBlockItems& items) : frame_(frame), items_(items) {}

    bool found() const { return found_; }
    void picture(const WalkItem& item) override;
    // Once sound is found the rest of the walk reads nothing.
    uint32_t unitDone(int64_t unit, uint32_t) override {
        if (!found_) items_.readHeader(unit + kUnitSectors);
        return 0;
    }

private:
    ExporterFrame& frame_;
    WideBlockItems& items_;
    AudioStampTest stamps_;
    bool pictureSeen_ = false;
    bool found_ = false;
};

void WideSoundProbe::picture(const WalkItem& item) {
    const TWidePictureItem listed = items_.item(item.item);
    if (found_ || int(listed.Channel) + 1 != frame_.job().SelChannel) return;
    if (listed.SkipFlag == kWideAudioItem) {
        uint32_t stamp = 0;
        const int bytes = items_.readAudioRecord(item.sector, stamp);
        found_ = bytes >= 0 && stamps_.takes(stamp) && bytes > 0;
    }
    if (pictureSeen_) return;
    const int sizeCode = frame_.reader().readPicture(item.sector);
    if (sizeCode == -1 || !wideAviComposition(sizeCode, frame_.job().size720)) return;
    pictureSeen_ = true;
    stamps_.firstStamp = records::ByteReader(frame_.reader().record()).u32le(kPictureStampOffset).value_or(0);
}

class WideAviExport final : public UnitVisitor {
public:
    explicit WideAviExport(ExporterFrame& frame) : frame_(frame), items_(frame.reader()) {}

    void run();

private:
    void work();
    std::optional<StartPicture> findStartPicture();
    AviExportSettings settingsFor(const StartPicture& start);
    void picture(const WalkItem& item) override;
    uint32_t unitDone(int64_t unit, uint32_t) override;
    void audioRecord(const WalkItem& item);
    void writePicture(const TWidePictureItem& listed, uint32_t sector, int sizeCode);
    int32_t framePositionOf(int32_t time);

    ExporterFrame& frame_;
    WideBlockItems items_;
    std::string base_;
    std::optional<AviPartWriter> writer_;
    QImage frameImage_;
    int rate_ = 0;
    bool sound_ = false;
    bool started_ = false;  // a picture is written: the base time and first stamp are set
    int64_t baseTime_ = 0;
    int64_t shrunkFrames_ = 0;  // left out of the gaps longer than ten minutes
    int64_t lastPosition_ = 0;
    AudioStampTest stamps_;
    int64_t audioTotal_ = 0;
};

void WideAviExport::run() {
    base_ = ExporterFrame::outputBase(frame_.job().path, frame_.job().prefix);
    runAviExport(
        frame_, [this] { return claimAviOutput(frame_, base_, false); }, [this] { work(); }, writer_,
        UnfinishedAvi::RemovedWhenFailed);
    platform::trace("WavTotal = %lld \n", static_cast<long long>(audioTotal_));
}

void WideAviExport::work() {
    items_.readHeader(int64_t(frame_.range().StartBlock) * kUnitSectors);
    const std::optional<StartPicture> start = findStartPicture();
    if (!start) throw ExportStop{kAviSetupFailed};
    WideSoundProbe probe(frame_, items_);
    if (!frame_.walk(start->unit, start->item, probe, items_)) return;
    sound_ = probe.found();
    items_.readHeader(start->unit);
    writer_.emplace(base_, settingsFor(*start), askBeforeAviPart(frame_, false));
    if (!writer_->open()) throw ExportStop{kAviSetupFailed};
    if (!frame_.walk(start->unit, start->item, *this, items_)) return;
    frame_.report().showProgressControls(false);
    frame_.finishRange();
}

// From the range's first item, the first item that reads as a picture,
// whatever its camera: its size shapes the stream. The search keeps to the
// items each header lists and ends with the range; the header of the unit
// it stops in stays read for the walk that begins there. A unit passed
// whose header lists no items is lost.
std::optional<StartPicture> WideAviExport::findStartPicture() {
    const ExportRange& range = frame_.range();
    const int64_t lastUnit = int64_t(range.EndBlock) * kUnitSectors;
    uint32_t item = uint32_t(std::max(range.StartPicture, 0));
    for (int64_t unit = int64_t(range.StartBlock) * kUnitSectors; unit <= lastUnit; unit += kUnitSectors) {
        if (unit != int64_t(range.StartBlock) * kUnitSectors) items_.readHeader(unit);
        if (items_.itemCount() == 0) frame_.noteLostUnit(unit);
        for (const uint32_t end = frame_.walkEnd(unit, items_.itemCount()); item < end; ++item) {
            const uint32_t sector = items_.sectorOf(unit, item);
            const int sizeCode = frame_.reader().readPicture(sector);
            if (sizeCode != -1) return StartPicture{unit, item, sizeCode};
        }
        item = 0;
    }
    return std::nullopt;
}

// The stream takes the first picture's composed size and rate, and the
// sound, when the walk will write some, the format the player plays it in.
AviExportSettings WideAviExport::settingsFor(const StartPicture& start) {
    const ExportJob& job = frame_.job();
    const std::optional<Composition> composition = wideAviComposition(start.sizeCode, job.size720);
    if (!composition) throw ExportStop{kAviSetupFailed};
    rate_ = wideAviRate(start.sizeCode);
    AviExportSettings settings;
    settings.video.width = composition->canvas.width();
    settings.video.height = composition->canvas.height();
    settings.video.rate = rate_;
    settings.video.quality = aviQualityFromPosition(std::clamp(job.quality, 1, 10));
    settings.video.keyFrameEvery = kKeyFrameEvery;
    settings.partCapBytes = frame_.services().aviPartCapBytes;
    if (sound_) settings.audio = muLawWaveFormatFor(frame_.reader().soundSource());
    frameImage_ = QImage(composition->canvas, QImage::Format_RGB32);
    return settings;
}

// Every item is read as a picture, an audio record too (whose first sector
// does not begin as a picture does); only the chosen camera's items are
// written.
void WideAviExport::picture(const WalkItem& item) {
    const TWidePictureItem listed = items_.item(item.item);
    const bool chosen = int(listed.Channel) + 1 == frame_.job().SelChannel;
    if (chosen && listed.SkipFlag == kWideAudioItem) audioRecord(item);
    const int sizeCode = frame_.reader().readPicture(item.sector);
    if (sizeCode == -1) {
        platform::trace("Error ( %u )\n", item.item);
        return;
    }
    if (!chosen) return;
    writePicture(listed, item.sector, sizeCode);
    frame_.showProgressAt(item.sector);
}

// The next unit walks its own header from its first item.
uint32_t WideAviExport::unitDone(int64_t unit, uint32_t) {
    items_.readHeader(unit + kUnitSectors);
    return 0;
}

void WideAviExport::audioRecord(const WalkItem& item) {
    uint32_t stamp = 0;
    const int bytes = items_.readAudioRecord(item.sector, stamp);
    platform::trace("AudioSize = %d ( %u )\n", bytes, item.item);
    if (bytes < 0 || !stamps_.takes(stamp)) return;
    audioTotal_ += bytes;
    if (bytes == 0 || !sound_) return;
    // A sound chunk the file refuses costs only that sound; a part the
    // operator keeps ends the export.
    if (writer_->writeAudio(items_.audioBytes(size_t(bytes))) == AviWriteResult::declined)
        throw ExportStop{kExportDeclined};
}

// A picture that does not decode is left out; its time keeps its frame.
void WideAviExport::writePicture(const TWidePictureItem& listed, uint32_t sector, int sizeCode) {
    const std::optional<Composition> composition = wideAviComposition(sizeCode, frame_.job().size720);
    if (!composition) return;
    const std::span<const uint8_t> record = frame_.reader().record();
    if (!started_) stamps_.firstStamp = records::ByteReader(record).u32le(kPictureStampOffset).value_or(0);
    const int32_t position = framePositionOf(listed.TimeMs);
    frame_.decodes(sector, [&] {
        RecordPictures pictures(record);
        renderComposition(
            *composition, [&](int k) -> const QImage& { return pictures.picture(k); }, frameImage_);
        if (frame_.job().OsdOn == 1) drawPictureTime(frameImage_, pictureTimeText(record, kMonthFirst));
        writeExportFrame(frame_, *writer_, position, frameImage_);
    });
}

// The frame at the stream's rate for the milliseconds from the first
// written picture's time. A time not after the last written picture's frame
// takes the next frame; a gap longer than ten minutes shrinks to that, the
// times behind it keeping their distances.
int32_t WideAviExport::framePositionOf(int32_t time) {
    if (!started_) {
        started_ = true;
        baseTime_ = time;
        shrunkFrames_ = 0;
        lastPosition_ = 0;
        return 0;
    }
    int64_t position = (int64_t(time) - baseTime_) * rate_ / kMillisecondsPerSecond - shrunkFrames_;
    const int64_t longestGap = kLongestGapSeconds * rate_;
    if (position - lastPosition_ > longestGap) {
        shrunkFrames_ += position - lastPosition_ - longestGap;
        position = lastPosition_ + longestGap;
    }
    lastPosition_ = std::min<int64_t>(std::max(position, lastPosition_ + 1), INT32_MAX);
    return int32_t(lastPosition_);
}

}  // namespace

void SaveAviWideDisk(ExporterFrame& frame) {
    if (!hasWideBlocks(frame.job())) {
        platform::trace("SaveAviWideDisk: no recording of wide blocks to export\n");
        return;
    }
    WideAviExport(frame).run();
}

}  // namespace exporting
