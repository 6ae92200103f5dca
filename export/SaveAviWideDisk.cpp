// SaveAviWideDisk: one camera of a range of a wide-format recording as an
// AVI video, in parts at the size cap, with that camera's sound. The blocks
// interleave the pictures and audio records of up to eight cameras; the
// exporter keeps the items of the chosen one. Pictures and sound keep their
// recorded times: a frame's position is its picture's time value
// (milliseconds) less the first written picture's, at the stream's rate, and
// each audio record plays from its own time, with silence where the camera
// recorded none. An audio record is taken when its stamp shows it belongs to
// the pictures written.
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "export/AviExportRun.h"
#include "export/AviPartWriter.h"
#include "export/ExportReporter.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/PictureTimeStamp.h"
#include "export/RecordPictures.h"
#include "export/TMuLawWavHeader.h"
#include "export/WideBlockItems.h"
#include "export/WideComposition.h"
#include "export/WideDiskExporters.h"
#include "export/WideTimeline.h"
#include "platform/Trace.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr int64_t kUnitSectors = records::kBlockSectors;
// An audio record stamped more than this before the first written picture
// is left over from an earlier recording.
constexpr int32_t kStaleAudioStamp = 30;
constexpr int kMonthFirst = 1;

// The stamp test of the audio records: a stamp not more than 30 before the
// first written picture's belongs to the recording; an unstamped record
// follows once a stamped one was taken. The first picture's stamp is known
// before any record is met, those before that picture included.
struct AudioStampTest {
    uint32_t firstStamp = 0;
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

// The first picture the export writes: the time value its frames count
// from, which is that of a picture of the camera lost before it (its slot
// stays empty), and its stamp.
struct FirstPicture {
    int32_t time;
    uint32_t stamp;
};

// Both walks take the range's first block from its first item, so that the
// chosen camera's audio records before the range's first picture are heard
// from that picture on; the items before the range give no picture.
bool beforeRange(const ExportRange& range, const WalkItem& item) {
    return item.unit == int64_t(range.StartBlock) * kUnitSectors &&
           item.item < uint32_t(std::max(range.StartPicture, 0));
}

// An audio record of the chosen camera as the walk met it.
struct MetAudio {
    int32_t time;
    uint32_t stamp;
    int bytes;
};

// The walk before the file is made: the first picture the export writes,
// and whether it will write sound, that is whether the stamp test takes an
// audio record of the chosen camera that sounds between the first picture's
// time and the range's end, as far as their time values tell. It reads the
// chosen camera's audio records and its pictures up to the first one the
// export writes.
class WideSoundProbe final : public UnitVisitor {
public:
    WideSoundProbe(ExporterFrame& frame, WideBlockItems& items, int frameRate, int sampleRate,
                   std::optional<int32_t> soundEnd)
        : frame_(frame), items_(items), frameRate_(frameRate), sampleRate_(sampleRate), soundEnd_(soundEnd) {}

    const std::optional<FirstPicture>& first() const { return first_; }
    bool found() const { return found_; }
    void picture(const WalkItem& item) override;
    // The export's own walk judges the items it takes.
    bool takesItem(const WalkItem&) const override { return false; }
    // Once sound is found the rest of the walk reads nothing.
    uint32_t unitDone(int64_t unit, uint32_t) override {
        if (!found_) items_.readHeader(unit + kUnitSectors);
        return 0;
    }

private:
    void judgeSound();

    ExporterFrame& frame_;
    WideBlockItems& items_;
    int frameRate_;
    int sampleRate_;
    std::optional<int32_t> soundEnd_;
    std::optional<FirstPicture> first_;
    std::optional<int32_t> firstLostTime_;  // of the camera's first picture, when it was lost
    std::vector<MetAudio> unjudged_;  // met before the first picture, whose stamp and time judge them
    AudioStampTest stamps_;
    bool found_ = false;
};

void WideSoundProbe::picture(const WalkItem& item) {
    const TWidePictureItem listed = items_.item(item.item);
    if (found_ || int(listed.Channel) + 1 != frame_.job().SelChannel) return;
    if (listed.SkipFlag == kWideAudioItem) {
        uint32_t stamp = 0;
        const int bytes = items_.readAudioRecord(item.sector, stamp);
        if (bytes >= 0) unjudged_.push_back({listed.TimeMs, stamp, bytes});
        judgeSound();
    }
    if (first_ || beforeRange(frame_.range(), item)) return;
    const int sizeCode = frame_.reader().readPicture(item.sector);
    if (sizeCode == -1 && listed.SkipFlag != kWideAudioItem && frame_.reader().pictureLost() && !firstLostTime_)
        firstLostTime_ = listed.TimeMs;
    if (sizeCode == -1 || !wideAviComposition(sizeCode, frame_.job().size720)) return;
    first_ = FirstPicture{frame_.wideFirstTime(firstLostTime_, listed.TimeMs),
                          records::ByteReader(frame_.reader().record()).field<&TPictureRecord::Stamp>().value_or(0)};
    stamps_.firstStamp = first_->stamp;
    judgeSound();
}

void WideSoundProbe::judgeSound() {
    if (!first_) return;
    const WideTimeline timeline(first_->time, frameRate_, sampleRate_);
    const std::optional<int64_t> end = soundEnd_ ? std::optional<int64_t>(timeline.soundAt(*soundEnd_)) : std::nullopt;
    for (const MetAudio& audio : unjudged_) {
        if (!stamps_.takes(audio.stamp) || found_) continue;
        found_ = placeSound(0, timeline.soundAt(audio.time), size_t(audio.bytes), end).take > 0;
    }
    unjudged_.clear();
}

class WideAviExport final : public UnitVisitor {
public:
    explicit WideAviExport(ExporterFrame& frame) : frame_(frame), items_(frame.reader()) {}

    void run();

private:
    void work();
    std::optional<StartPicture> findStartPicture();
    std::optional<int32_t> soundEndTime();
    AviExportSettings settingsFor(const StartPicture& start, const std::optional<WaveFormatEx>& sound);
    void picture(const WalkItem& item) override;
    bool takesItem(const WalkItem& item) const override {
        return items_.isPictureOf(item.item, frame_.job().SelChannel) && !beforeRange(frame_.range(), item);
    }
    uint32_t unitDone(int64_t unit, uint32_t) override;
    void audioRecord(const WalkItem& item, const TWidePictureItem& listed);
    void writeSound(std::span<const uint8_t> bytes);
    void writeSilence(int64_t samples);
    void writePicture(const TWidePictureItem& listed, uint32_t sector, int sizeCode);

    ExporterFrame& frame_;
    WideBlockItems items_;
    std::string base_;
    std::optional<AviPartWriter> writer_;
    QImage frameImage_;
    std::optional<WideTimeline> timeline_;
    std::optional<int32_t> soundEnd_;
    bool sound_ = false;
    int64_t soundWritten_ = 0;  // samples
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
    const int64_t firstUnit = int64_t(frame_.range().StartBlock) * kUnitSectors;
    items_.readHeader(firstUnit);
    const std::optional<StartPicture> start = findStartPicture();
    if (!start) throw ExportStop{kAviSetupFailed};
    const int frameRate = wideAviRate(start->sizeCode);
    // The sound's format is the player's, settled before the file is made.
    const std::optional<WaveFormatEx> format = muLawWaveFormatFor(frame_.reader().soundSource());
    const int sampleRate = format ? int(format->samplesPerSecond) : 0;
    soundEnd_ = soundEndTime();
    WideSoundProbe probe(frame_, items_, frameRate, sampleRate, soundEnd_);
    items_.readHeader(firstUnit);
    if (!frame_.walk(firstUnit, 0, probe, items_)) return;
    sound_ = format && probe.found();
    const FirstPicture first = probe.first().value_or(FirstPicture{0, 0});
    stamps_.firstStamp = first.stamp;
    timeline_.emplace(first.time, frameRate, sampleRate);
    items_.readHeader(firstUnit);
    writer_.emplace(base_, settingsFor(*start, sound_ ? format : std::nullopt), askBeforeAviPart(frame_, false));
    if (!writer_->open()) throw ExportStop{kAviSetupFailed};
    if (!frame_.walk(firstUnit, 0, *this, items_)) return;
    frame_.report().showProgressControls(false);
    frame_.finishRange();
}

// From the range's first item, the first item that reads as a picture,
// whatever its camera: its size shapes the stream. The search keeps to the
// items each header lists and ends with the range. A unit passed whose
// header lists no items is lost.
std::optional<StartPicture> WideAviExport::findStartPicture() {
    const ExportRange& range = frame_.range();
    const int64_t lastUnit = frame_.lastUnit();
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

// A range that ends inside a block ends its sound where the item after its
// last one begins, not before the last one's own time: what the camera
// recorded later belongs to pictures outside the range. A range that runs
// to its block's end keeps each record's own length.
std::optional<int32_t> WideAviExport::soundEndTime() {
    const int64_t lastUnit = frame_.lastUnit();
    WideBlockItems last(frame_.reader());
    last.readHeader(lastUnit);
    const uint32_t end = frame_.walkEnd(lastUnit, last.itemCount());
    if (end == 0 || end >= last.itemCount()) return std::nullopt;
    return std::max(last.item(end).TimeMs, last.item(end - 1).TimeMs);
}

// The stream takes the first picture's composed size and rate, and the
// sound, when the walk will write some, the format the player plays it in.
AviExportSettings WideAviExport::settingsFor(const StartPicture& start, const std::optional<WaveFormatEx>& sound) {
    const ExportJob& job = frame_.job();
    const std::optional<Composition> composition = wideAviComposition(start.sizeCode, job.size720);
    if (!composition) throw ExportStop{kAviSetupFailed};
    AviExportSettings settings;
    settings.video.width = composition->canvas.width();
    settings.video.height = composition->canvas.height();
    settings.video.rate = wideAviRate(start.sizeCode);
    settings.video.quality = aviQualityFromPosition(std::clamp(job.quality, 1, 10));
    settings.video.keyFrameEvery = kKeyFrameEvery;
    settings.partCapBytes = frame_.services().aviPartCapBytes;
    settings.audio = sound;
    frameImage_ = QImage(composition->canvas, QImage::Format_RGB32);
    return settings;
}

// Every item in the range is read as a picture, an audio record too (whose
// first sector does not begin as a picture does); only the chosen camera's
// items are written.
void WideAviExport::picture(const WalkItem& item) {
    const TWidePictureItem listed = items_.item(item.item);
    const bool chosen = int(listed.Channel) + 1 == frame_.job().SelChannel;
    if (chosen && listed.SkipFlag == kWideAudioItem) audioRecord(item, listed);
    if (beforeRange(frame_.range(), item)) return;
    const int sizeCode = frame_.reader().readPicture(item.sector);
    if (sizeCode == -1) {
        platform::trace("Error ( %u )\n", item.item);
        if (chosen && listed.SkipFlag != kWideAudioItem && frame_.reader().pictureLost())
            frame_.noteLostPicture(item.sector, frame_.reader().pictureLoss());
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

// The record's sound from its own time on, within the range's sound; what
// an earlier record already gave that time is left out of this one.
void WideAviExport::audioRecord(const WalkItem& item, const TWidePictureItem& listed) {
    uint32_t stamp = 0;
    const int bytes = items_.readAudioRecord(item.sector, stamp);
    platform::trace("AudioSize = %d ( %u )\n", bytes, item.item);
    if (bytes < 0 || !stamps_.takes(stamp)) return;
    audioTotal_ += bytes;
    if (bytes == 0 || !sound_) return;
    const int64_t start = timeline_->soundStart(listed.TimeMs);
    const std::optional<int64_t> end =
        soundEnd_ ? std::optional<int64_t>(timeline_->soundAt(*soundEnd_)) : std::nullopt;
    const SoundPlacement placed = placeSound(soundWritten_, start, size_t(bytes), end);
    if (start < soundWritten_ && soundWritten_ > 0)
        platform::trace(
            "export: the audio record at sector %u starts before the sound written; %lld of its "
            "samples are left out\n",
            item.sector, static_cast<long long>(std::min<int64_t>(soundWritten_ - start, bytes)));
    if (placed.take == 0) return;
    writeSilence(placed.silence);
    writeSound(items_.audioBytes(size_t(bytes)).subspan(placed.skip, placed.take));
}

// A sound chunk the file refuses costs only that sound; a part the
// operator keeps ends the export.
void WideAviExport::writeSound(std::span<const uint8_t> bytes) {
    if (writer_->writeAudio(bytes) == AviWriteResult::declined) throw ExportStop{kExportDeclined};
    soundWritten_ += int64_t(bytes.size());
}

void WideAviExport::writeSilence(int64_t samples) {
    if (samples <= 0) return;
    if (writer_->writeSilence(samples) == AviWriteResult::declined) throw ExportStop{kExportDeclined};
    soundWritten_ += samples;
}

// A picture that does not decode is left out; its time keeps its frame.
void WideAviExport::writePicture(const TWidePictureItem& listed, uint32_t sector, int sizeCode) {
    const std::optional<Composition> composition = wideAviComposition(sizeCode, frame_.job().size720);
    if (!composition) return;
    const std::span<const uint8_t> record = frame_.reader().record();
    const int32_t position = timeline_->framePosition(listed.TimeMs);
    frame_.decodes(sector, [&] {
        RecordPictures pictures(record);
        renderComposition(
            *composition, [&](int k) -> const QImage& { return pictures.picture(k); }, frameImage_);
        if (frame_.job().OsdOn == 1) drawPictureTime(frameImage_, pictureTimeText(record, kMonthFirst));
        writeExportFrame(frame_, *writer_, position, frameImage_);
    });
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
