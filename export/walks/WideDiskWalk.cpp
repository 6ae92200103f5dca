#include "export/walks/WideDiskWalk.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "export/avi/TMuLawWavHeader.h"
#include "export/run/ExportRun.h"
#include "export/run/RangeWalk.h"
#include "export/sinks/ExportSink.h"
#include "export/stages/PicturePlaces.h"
#include "export/stages/PictureTimeStamp.h"
#include "export/stages/RecordPictures.h"
#include "export/stages/WideComposition.h"
#include "export/stages/WideTimeline.h"
#include "export/walks/RangePlacement.h"
#include "export/walks/WideBlockItems.h"
#include "platform/Trace.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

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

// The first picture a video of the camera holds: the time value its frames
// count from, which is that of a picture of the camera lost before it (its
// slot stays empty), and its stamp.
struct FirstPicture {
    int32_t time;
    uint32_t stamp;
};

// A video takes the range's first block from its first item, so that the
// chosen camera's audio records before the range's first picture are heard
// from that picture on; the items before the range give no picture.
bool beforeRange(const ExportRange& range, const WalkItem& item) {
    return item.unit == unitOfBlock(range.StartBlock) && item.item < uint32_t(std::max(range.StartPicture, 0));
}

// An audio record of the chosen camera as the walk met it: its samples,
// or, when it is lost, those it could have held.
struct MetAudio {
    int32_t time;
    uint32_t stamp;
    int64_t samples;
    bool lost;
};

// The walk before a video is made: its first picture, and whether it will
// have sound, that is whether the stamp test takes an audio record of the
// chosen camera that sounds between the first picture's time and the
// range's end, as far as their time values tell. It reads the chosen
// camera's audio records and its pictures up to the video's first one.
class WideSoundProbe final : public UnitVisitor {
public:
    WideSoundProbe(RangeWalk& rangeWalk, WideBlockItems& items, int frameRate, int sampleRate,
                   std::optional<int32_t> soundEnd)
        : run_(rangeWalk.run()),
          rangeWalk_(rangeWalk),
          reader_(rangeWalk.reader()),
          items_(items),
          frameRate_(frameRate),
          sampleRate_(sampleRate),
          soundEnd_(soundEnd) {}

    const std::optional<FirstPicture>& first() const { return first_; }
    bool found() const { return found_; }
    void picture(const WalkItem& item) override;
    // The walk that follows judges the items it takes.
    bool takesItem(const WalkItem&) const override { return false; }
    // Once sound is found the rest of the walk reads nothing.
    uint32_t unitDone(int64_t unit, uint32_t) override {
        if (!found_) items_.readHeader(unit + kUnitSectors);
        return 0;
    }

private:
    void judgeSound();

    ExportRun& run_;
    RangeWalk& rangeWalk_;
    ExportReader& reader_;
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
    if (found_ || int(listed.Channel) + 1 != run_.job().SelChannel) return;
    if (listed.SkipFlag == records::kWideAudioItem) {
        const WideBlockItems::AudioRecord record = items_.readAudioRecord(item);
        if (record.lost)
            unjudged_.push_back({listed.TimeMs, 0, record.mostSamples, true});
        else if (record.bytes >= 0)
            unjudged_.push_back({listed.TimeMs, record.stamp, record.bytes, false});
        judgeSound();
    }
    if (first_ || beforeRange(run_.range(), item)) return;
    const int sizeCode = reader_.readPicture(item.sector);
    if (sizeCode == -1 && listed.SkipFlag != records::kWideAudioItem && reader_.pictureLost() && !firstLostTime_)
        firstLostTime_ = listed.TimeMs;
    if (sizeCode == -1 || !wideAviComposition(sizeCode, run_.job().size720)) return;
    first_ = FirstPicture{wideFirstTime(rangeWalk_, firstLostTime_, listed.TimeMs),
                          records::ByteReader(reader_.record()).field<&TPictureRecord::Stamp>().value_or(0)};
    stamps_.firstStamp = first_->stamp;
    judgeSound();
}

void WideSoundProbe::judgeSound() {
    if (!first_) return;
    const WideTimeline timeline(first_->time, frameRate_, sampleRate_);
    const std::optional<int64_t> end = soundEnd_ ? std::optional<int64_t>(timeline.soundAt(*soundEnd_)) : std::nullopt;
    for (const MetAudio& audio : unjudged_) {
        // A lost record's stamp is lost with it: the block that lists it
        // under the camera makes it the recording's.
        if (!(audio.lost || stamps_.takes(audio.stamp)) || found_) continue;
        found_ = placeSound(0, timeline.soundAt(audio.time), size_t(audio.samples), end).take > 0;
    }
    unjudged_.clear();
}

// The picture just read, composed by its size code: for a video the part
// scaled to the stream's frame, for a file of its own the part scaled to
// the code's own size, or the picture as decoded for a code the table does
// not name; the time month first when the overlay is on.
class WidePictureStage final : public PictureStage {
public:
    WidePictureStage(const ExportJob& job, const ExportReader& reader, int sizeCode)
        : job_(job), record_(reader.record()), pictures_(record_), sizeCode_(sizeCode) {}

    void composeFrame(QImage& frame) override;
    QImage composePicture() override;

private:
    void render(const Composition& composition, QImage& output) {
        renderComposition(composition, [&](int k) -> const QImage& { return pictures_.picture(k); }, output);
    }
    void stamp(QImage& output) {
        if (job_.OsdOn == 1) drawPictureTime(output, pictureTimeText(record_, kMonthFirst));
    }

    const ExportJob& job_;
    std::span<const uint8_t> record_;
    RecordPictures pictures_;
    int sizeCode_;
};

void WidePictureStage::composeFrame(QImage& frame) {
    const std::optional<Composition> composition = wideAviComposition(sizeCode_, job_.size720);
    if (composition) render(*composition, frame);
    stamp(frame);
}

QImage WidePictureStage::composePicture() {
    const std::optional<Composition> composition = wideJpgComposition(sizeCode_);
    QImage output;
    if (composition) {
        output = QImage(composition->canvas, QImage::Format_RGB32);
        render(*composition, output);
    } else {
        output = pictures_.picture(1).convertToFormat(QImage::Format_RGB32);
    }
    stamp(output);
    return output;
}

// The walk itself. A sink sized by the first picture makes a video: the
// walk first finds the picture that shapes its stream and probes for the
// camera's sound, then places each picture at the frame its time value
// gives against the video's first picture's, and each audio record of the
// camera at its own time, silence where the camera recorded none. Any other
// sink takes the camera's pictures as files, each numbered by its frame in
// such a video as far as the pictures read tell it (PictureNumbers), so
// pictures lost leave their numbers free.
class WideDiskWalk final : public UnitVisitor {
public:
    WideDiskWalk(RangeWalk& rangeWalk, ExportSink& sink)
        : run_(rangeWalk.run()),
          rangeWalk_(rangeWalk),
          reader_(rangeWalk.reader()),
          tally_(rangeWalk.tally()),
          sink_(sink),
          items_(rangeWalk.reader()) {}

    void work();

private:
    bool startVideo(int64_t firstUnit);
    std::optional<StartPicture> findStartPicture();
    std::optional<int32_t> soundEndTime();
    void picture(const WalkItem& item) override;
    bool takesItem(const WalkItem& item) const override {
        return items_.isPictureOf(item.item, run_.job().SelChannel) && !beforeRange(run_.range(), item);
    }
    void unitLost(int64_t) override { numbers_.lost(); }
    // The item names the lost picture's camera: it is one of the files, and
    // when it is the first, the numbers of those after it count from its time.
    void pictureLost(const WalkItem& item) override {
        numbers_.lost(1);
        if (!firstLostTime_) firstLostTime_ = items_.item(item.item).TimeMs;
    }
    uint32_t unitDone(int64_t unit, uint32_t) override;
    void handOn(const WalkItem& item, int sizeCode, int64_t place);
    // The number the file of item k's picture takes, and the files'
    // timeline as it stands once that file is written.
    struct FileNumber {
        int64_t number;
        int64_t place;
        WideTimeline timeline;
    };
    FileNumber numberOf(uint32_t k, int sizeCode);
    void numberTaken(const FileNumber& taken);
    void audioRecord(const WalkItem& item, const TWidePictureItem& listed);
    SoundPlacement placeInTrack(int32_t timeMs, int64_t samples) const;
    void holdSilence(int32_t timeMs, int64_t samples);
    void giveSound(std::span<const uint8_t> bytes);
    void giveSilence(int64_t samples);

    ExportRun& run_;
    RangeWalk& rangeWalk_;
    ExportReader& reader_;
    RangeTally& tally_;
    ExportSink& sink_;
    WideBlockItems items_;
    bool video_ = false;
    // The video's frames and sound, from its first picture's time.
    std::optional<WideTimeline> timeline_;
    std::optional<int32_t> soundEnd_;
    bool sound_ = false;
    int64_t soundGiven_ = 0;  // samples
    // Where the silence of the lost records met ends in the track.
    int64_t lostSoundEnd_ = 0;
    AudioStampTest stamps_;
    // The files' numbers, from the first picture's time at the video's rate.
    std::optional<WideTimeline> numberTimeline_;
    std::optional<int32_t> firstLostTime_;  // of the camera's first picture lost
    PictureNumbers numbers_;
};

void WideDiskWalk::work() {
    const ExportRange& range = run_.range();
    const int64_t firstUnit = unitOfBlock(range.StartBlock);
    items_.readHeader(firstUnit);
    video_ = sink_.sizedByFirstPicture();
    uint32_t firstItem = uint32_t(std::max(range.StartPicture, 0));
    if (video_) {
        if (!startVideo(firstUnit)) return;
        firstItem = 0;
    } else {
        sink_.begin(StreamStart{});
    }
    if (!rangeWalk_.walk(firstUnit, firstItem, *this, items_)) return;
    giveSilence(lostSoundEnd_ - soundGiven_);
    sink_.rangeDone();
    rangeWalk_.finishRange();
}

// The stream takes the first picture's composed size and rate, and the
// sound, when the walk will give some, the format the player plays it in,
// settled before the output is made. False when the probe stopped at a
// cancel request. Where no picture of the range reads, there is no video.
bool WideDiskWalk::startVideo(int64_t firstUnit) {
    const std::optional<StartPicture> start = findStartPicture();
    if (!start) stopWithoutVideo(rangeWalk_, [&](ExportSink& nothing) { WideDiskWalk(rangeWalk_, nothing).work(); });
    StreamStart stream;
    if (start) {
        const int frameRate = wideAviRate(start->sizeCode);
        const std::optional<WaveFormatEx> format = muLawWaveFormatFor(reader_.soundSource());
        const int sampleRate = format ? int(format->samplesPerSecond) : 0;
        soundEnd_ = soundEndTime();
        WideSoundProbe probe(rangeWalk_, items_, frameRate, sampleRate, soundEnd_);
        items_.readHeader(firstUnit);
        if (!rangeWalk_.walk(firstUnit, 0, probe, items_)) return false;
        sound_ = format && probe.found();
        const FirstPicture first = probe.first().value_or(FirstPicture{0, 0});
        stamps_.firstStamp = first.stamp;
        timeline_.emplace(first.time, frameRate, sampleRate);
        items_.readHeader(firstUnit);
        const std::optional<Composition> composition = wideAviComposition(start->sizeCode, run_.job().size720);
        if (composition)
            stream.video = AviStreamShape{composition->canvas.width(), composition->canvas.height(), frameRate};
        stream.sound = sound_;
        if (sound_) stream.soundFormat = format;
    }
    sink_.begin(stream);
    return true;
}

// From the range's first item, the first item that reads as a picture,
// whatever its camera: its size shapes the stream. The search keeps to the
// items each header lists and ends with the range. A unit passed whose
// header lists no items is lost.
std::optional<StartPicture> WideDiskWalk::findStartPicture() {
    const ExportRange& range = run_.range();
    const int64_t lastUnit = rangeWalk_.lastUnit();
    uint32_t item = uint32_t(std::max(range.StartPicture, 0));
    for (int64_t unit = unitOfBlock(range.StartBlock); unit <= lastUnit; unit += kUnitSectors) {
        if (unit != unitOfBlock(range.StartBlock)) items_.readHeader(unit);
        if (items_.itemCount() == 0) tally_.noteLostUnit(unit);
        for (const uint32_t end = rangeWalk_.walkEnd(unit, items_.itemCount()); item < end; ++item) {
            const uint32_t sector = items_.sectorOf(unit, item);
            const int sizeCode = reader_.readPicture(sector);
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
std::optional<int32_t> WideDiskWalk::soundEndTime() {
    const int64_t lastUnit = rangeWalk_.lastUnit();
    WideBlockItems last(reader_);
    last.readHeader(lastUnit);
    const uint32_t end = rangeWalk_.walkEnd(lastUnit, last.itemCount());
    if (end == 0 || end >= last.itemCount()) return std::nullopt;
    return std::max(last.item(end).TimeMs, last.item(end - 1).TimeMs);
}

// Every item in the range is read as a picture, an audio record too (whose
// first sector does not begin as a picture does); only the chosen camera's
// pictures are handed on, and only they are the export's to lose. A picture
// that does not decode is left out; its time keeps its frame.
void WideDiskWalk::picture(const WalkItem& item) {
    const TWidePictureItem listed = items_.item(item.item);
    const bool chosen = int(listed.Channel) + 1 == run_.job().SelChannel;
    if (chosen && listed.SkipFlag == records::kWideAudioItem && sink_.takesSound()) audioRecord(item, listed);
    if (beforeRange(run_.range(), item)) return;
    const int sizeCode = reader_.readPicture(item.sector);
    if (sizeCode == -1) {
        if (!takesItem(item)) return;
        tally_.skipUnreadable(item.sector);
        if (reader_.pictureLost()) pictureLost(item);
        return;
    }
    if (!chosen) return;
    // A picture of a size no video frame is composed from has no frame.
    const bool framed = !video_ || wideAviComposition(sizeCode, run_.job().size720);
    const int64_t place = video_ && framed ? timeline_->framePosition(listed.TimeMs) : 0;
    const bool decoded = framed && decodes(item.sector, [&] { handOn(item, sizeCode, place); });
    if (decoded || sink_.progressPastUndecodable()) run_.progress().showProgressAt(item.sector);
}

void WideDiskWalk::handOn(const WalkItem& item, int sizeCode, int64_t place) {
    WidePictureStage stage(run_.job(), reader_, sizeCode);
    const FileNumber number = numberOf(item.item, sizeCode);
    sink_.take(PlacedPicture{
        .place = place,
        .number = number.number,
        .record = reader_.record(),
        .lead = SnapshotLead::Recorded,
        .chosen = true,
        .stage = stage,
    });
    numberTaken(number);
}

// The number of the file of item k's picture, which a video of the camera
// places at the frame its time gives. Until files written one after the
// other tell how many frames lie between two, the interval to the camera's
// next picture the header lists does.
WideDiskWalk::FileNumber WideDiskWalk::numberOf(uint32_t k, int sizeCode) {
    const int32_t timeMs = items_.item(k).TimeMs;
    const int rate = wideAviRate(sizeCode);
    WideTimeline timeline =
        numberTimeline_ ? *numberTimeline_ : WideTimeline(wideFirstTime(rangeWalk_, firstLostTime_, timeMs), rate, 1);
    const std::optional<int32_t> next = items_.nextTimeOfCamera(k);
    const double frames = next && *next > timeMs ? double(int64_t(*next) - timeMs) * rate / 1000.0 : 0.0;
    const int64_t place = timeline.framePosition(timeMs);
    return {numbers_.numberAt(place, frames), place, timeline};
}

void WideDiskWalk::numberTaken(const FileNumber& taken) {
    numberTimeline_ = taken.timeline;
    numbers_.written(taken.number, taken.place);
}

// The sink's turn, then the next unit, walked by its own header from its
// first item.
uint32_t WideDiskWalk::unitDone(int64_t unit, uint32_t) {
    sink_.unitDone();
    items_.readHeader(unit + kUnitSectors);
    return 0;
}

// The record's sound from its own time on, within the range's sound; what
// an earlier record already gave that time is left out of this one. A lost
// record is sound lost: silence stands for it, and the export does not end
// as complete.
void WideDiskWalk::audioRecord(const WalkItem& item, const TWidePictureItem& listed) {
    const WideBlockItems::AudioRecord record = items_.readAudioRecord(item);
    if (record.lost) {
        tally_.noteLostSound(item.sector);
        if (sound_) holdSilence(listed.TimeMs, record.mostSamples);
        return;
    }
    if (!stamps_.takes(record.stamp)) return;
    if (record.bytes == 0 || !sound_) return;
    const int64_t start = timeline_->soundStart(listed.TimeMs);
    const SoundPlacement placed = placeInTrack(listed.TimeMs, record.bytes);
    if (start < soundGiven_ && soundGiven_ > 0)
        platform::trace(
            "export: the audio record at sector %u starts before the sound written; %lld of its "
            "samples are left out\n",
            item.sector, static_cast<long long>(std::min<int64_t>(soundGiven_ - start, record.bytes)));
    if (placed.take == 0) return;
    giveSilence(placed.silence);
    giveSound(items_.audioBytes(size_t(record.bytes)).subspan(placed.skip, placed.take));
}

// Where sound the camera recorded at the time goes in the track.
SoundPlacement WideDiskWalk::placeInTrack(int32_t timeMs, int64_t samples) const {
    const std::optional<int64_t> end =
        soundEnd_ ? std::optional<int64_t>(timeline_->soundAt(*soundEnd_)) : std::nullopt;
    return placeSound(soundGiven_, timeline_->soundStart(timeMs), size_t(std::max<int64_t>(samples, 0)), end);
}

// The track keeps the length a lost record would have given it: its
// silence, as far as the sectors its block gave it could hold, ends the
// track when the walk is done. A later record's own sound is never given
// up for it: each record plays from its own time.
void WideDiskWalk::holdSilence(int32_t timeMs, int64_t samples) {
    const SoundPlacement placed = placeInTrack(timeMs, samples);
    if (placed.take > 0) lostSoundEnd_ = std::max(lostSoundEnd_, soundGiven_ + placed.silence + int64_t(placed.take));
}

void WideDiskWalk::giveSound(std::span<const uint8_t> bytes) {
    sink_.takeSound(bytes, std::nullopt);
    soundGiven_ += int64_t(bytes.size());
}

void WideDiskWalk::giveSilence(int64_t samples) {
    if (samples <= 0) return;
    sink_.takeSilence(samples);
    soundGiven_ += samples;
}

}  // namespace

void walkWideRecording(ExportRun& run, ExportSink& sink) {
    RangeWalk rangeWalk(run);
    if (!rangeWalk.reader().holdsRecording()) {
        platform::trace("export: no recording of wide blocks to export\n");
        return;
    }
    WideDiskWalk walk(rangeWalk, sink);
    runThroughSink(run, sink, [&] { walk.work(); });
}

}  // namespace exporting
