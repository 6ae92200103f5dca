#include "export/walks/JpegRecordingWalk.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "export/run/RangeWalk.h"
#include "export/sinks/ExportSink.h"
#include "export/stages/AviComposition.h"
#include "export/stages/FrameStepTables.h"
#include "export/stages/JpgComposition.h"
#include "export/stages/PictureMarks.h"
#include "export/stages/PicturePlaces.h"
#include "export/stages/RecordPictures.h"
#include "export/walks/RangePlacement.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr int kStartSearchAttempts = 10;
constexpr int kFirstSizeCode = 3;
constexpr int kLastSizeCode = 10;

int fileTimeOrder(int sizeCode, int) { return aviTimeOrderAfter(sizeCode, 1) == 2 ? 2 : 1; }

// Where a disk recording and a recording file are walked apart.
struct JpegRecordingRules {
    bool gpsDuringStartSearch;  // the pictures passed looking for the first that reads give their GPS
    bool splitLayouts;          // RecordFormat 4's split layouts are composed into video frames
    bool recordingFile;         // picture files are composed as a recording file's
    int (*frameTimeOrder)(int sizeCode, int previous);
};

constexpr JpegRecordingRules kDiskRecording{
    .gpsDuringStartSearch = true,
    .splitLayouts = true,
    .recordingFile = false,
    .frameTimeOrder = aviTimeOrderAfter,
};
constexpr JpegRecordingRules kRecordingFile{
    .gpsDuringStartSearch = false,
    .splitLayouts = false,
    .recordingFile = true,
    .frameTimeOrder = fileTimeOrder,
};

struct StartPicture {
    int64_t unit;
    uint32_t item;
    int sizeCode;
};

// The video's pace, set by the first picture read of a size the tables
// know: every picture after it is placed by that picture's rate, as the
// video's stream is made at it.
struct StreamPace {
    int streamRate;
    int rateTable;
    int rateIndex;
};

// The picture just read, composed from the pictures of its record.
class RecordingPictureStage final : public PictureStage {
public:
    RecordingPictureStage(const ExportJob& job, const ExportReader& reader, PictureMarks& marks,
                          const JpegRecordingRules& rules, RecordPictures& pictures, int sizeCode, int frameTimeOrder)
        : job_(job),
          reader_(reader),
          marks_(marks),
          rules_(rules),
          pictures_(pictures),
          sizeCode_(sizeCode),
          frameTimeOrder_(frameTimeOrder) {}

    void composeFrame(QImage& frame) override;
    QImage composePicture() override;

private:
    const QImage& picture(int k) { return pictures_.picture(k); }

    const ExportJob& job_;
    const ExportReader& reader_;
    PictureMarks& marks_;
    const JpegRecordingRules& rules_;
    RecordPictures& pictures_;
    int sizeCode_;
    int frameTimeOrder_;
};

void RecordingPictureStage::composeFrame(QImage& frame) {
    const TRecordingFacts& recording = reader_.facts();
    const AviPictureFacts facts{
        .sizeCode = sizeCode_,
        .recordFormat = recording.RecordFormat,
        .pictureModeFlag = recording.PictureModeFlag,
        .selChannel = job_.SelChannel,
        .splitLayout = records::ByteReader(reader_.record()).field<&TPictureRecord::SplitLayout>().value_or(0),
        .splitLayouts = rules_.splitLayouts,
    };
    renderComposition(aviComposition(facts), [&](int k) -> const QImage& { return picture(k); }, frame);
    if (job_.OsdOn == 1) marks_.drawOverlay(frame, frameTimeOrder_);
}

QImage RecordingPictureStage::composePicture() {
    const TRecordingFacts& recording = reader_.facts();
    const JpgPictureFacts facts{
        .sizeCode = sizeCode_,
        .recordFormat = recording.RecordFormat,
        .pictureModeFlag = recording.PictureModeFlag,
        .selChannel = job_.SelChannel,
        .muxType = job_.request.MuxType,
        .fileMode = rules_.recordingFile,
    };
    const std::optional<Composition> composition = jpgComposition(facts);
    if (!composition) return {};
    QImage output(composition->canvas, QImage::Format_RGB32);
    renderComposition(*composition, [&](int k) -> const QImage& { return picture(k); }, output);
    if (job_.OsdOn == 1) marks_.drawOverlay(output, jpgTimeOrder(sizeCode_));
    return output;
}

class JpegRecordingWalk final : public UnitVisitor {
public:
    JpegRecordingWalk(RangeWalk& rangeWalk, PictureMarks& marks, const JpegRecordingRules& rules, ExportSink& sink)
        : run_(rangeWalk.run()),
          rangeWalk_(rangeWalk),
          reader_(rangeWalk.reader()),
          tally_(rangeWalk.tally()),
          marks_(marks),
          rules_(rules),
          sink_(sink),
          places_(run_.job().request.MuxType == 0) {}

    void work();

private:
    StartPicture findStartPicture();
    StartPicture nextStartUnit(int64_t unit);
    StreamStart streamStart(const StartPicture& start);
    void picture(const WalkItem& item) override;
    void unitLost(int64_t) override;
    void pictureLost(const WalkItem&) override { places_.pictureLost(); }
    uint32_t unitDone(int64_t unit, uint32_t firstItem) override;
    int64_t place(int sizeCode, int64_t& counted);
    void handOn(int sizeCode, int64_t position);
    void giveSound(int64_t unit, uint32_t firstItem, int64_t position, bool atPosition);

    ExportRun& run_;
    RangeWalk& rangeWalk_;
    ExportReader& reader_;
    RangeTally& tally_;
    PictureMarks& marks_;
    const JpegRecordingRules& rules_;
    ExportSink& sink_;
    PicturePlaces places_;
    std::optional<StreamPace> pace_;
    bool sound_ = false;  // the sink's output has sound
    int frameTimeOrder_ = 0;
    // The unit walked, the place and item it started at, and whether its
    // sound was given.
    std::optional<int64_t> unit_;
    int64_t unitStart_ = 0;
    uint32_t unitFirstItem_ = 0;
    bool unitSoundGiven_ = false;
    bool soundAfterLoss_ = false;  // the next sound given starts at its pictures' time
};

// A first block that cannot be read is lost like any other: a sink sized by
// the first picture begins with the first picture of the range that reads;
// any other begins at the range's first picture, after its block's audio
// part when the range starts with the block.
void JpegRecordingWalk::work() {
    const ExportRange& range = run_.range();
    const int64_t firstUnit = unitOfBlock(range.StartBlock);
    reader_.readBlockHeader(firstUnit);
    StartPicture start{firstUnit, uint32_t(std::max(range.StartPicture, reader_.audioPartFirst() ? 1 : 0)), -1};
    StreamStart stream;
    if (sink_.sizedByFirstPicture()) {
        start = findStartPicture();
        stream = streamStart(start);
    }
    sink_.begin(stream);
    if (!rangeWalk_.walk(start.unit, start.item, *this)) return;
    sink_.rangeDone();
    rangeWalk_.finishRange();
}

// Up to ten items from the range's start for a picture that reads. A block
// passed on the way has its own header read, so the next block's pictures
// are found by its own item table; one whose header cannot be had is lost
// and costs no attempt, as a picture lost does: the pictures that read after
// any number of losses are still the range's, and a cancel request is
// heard at each item. A search that passes the range's end found no picture
// of the range to export.
StartPicture JpegRecordingWalk::findStartPicture() {
    const ExportRange& range = run_.range();
    const int64_t lastUnit = rangeWalk_.lastUnit();
    StartPicture at{unitOfBlock(range.StartBlock), uint32_t(std::max(range.StartPicture, 0)), -1};
    // A block's audio part is no picture: a start at item 0 of a block with
    // sound begins at item 1, on a disk as in a file.
    if (range.StartPicture == 0 && reader_.audioPartFirst()) at.item = 1;
    for (int attempt = 0; attempt < kStartSearchAttempts;) {
        if (run_.stopWhenTerminated()) throw ExportStop{kExportCancelled};
        if (at.unit > lastUnit) rangeWalk_.stopWithoutPicture();
        if (reader_.itemCount() == 0) {
            tally_.noteLostUnit(at.unit);
            unitLost(at.unit);
            at = nextStartUnit(at.unit);
            continue;
        }
        if (at.item >= rangeWalk_.walkEnd(at.unit, reader_.itemCount())) {
            at = nextStartUnit(at.unit);
            continue;
        }
        const uint32_t sector = reader_.sectorOf(at.unit, at.item);
        if (reader_.insideUnit(at.unit, sector)) {
            at.sizeCode = reader_.readPicture(sector);
            if (rules_.gpsDuringStartSearch) marks_.readPictureGps();
            if (at.sizeCode != -1) return at;
            if (reader_.pictureLost()) {
                tally_.noteLostPicture(sector, reader_.pictureLoss());
                places_.pictureLost();
            } else {
                ++attempt;
                places_.pictureSkipped();
            }
        } else {
            tally_.noteLostPicture(sector, PictureLoss::ItemOutsideBlock);
            places_.pictureLost();
        }
        ++at.item;
    }
    return at;
}

// The unit after this one, its header read, from its first picture.
StartPicture JpegRecordingWalk::nextStartUnit(int64_t unit) {
    reader_.readBlockHeader(unit + kUnitSectors);
    return {unit + kUnitSectors, reader_.audioPartFirst() ? 1u : 0u, -1};
}

// The stream's shape follows the first picture. The sound's format is
// settled before the output is made, from the first picture's audio codes,
// whenever a block of the range has an audio part: the player's format for
// the mode, so the sound lasts as long as it does in playback.
StreamStart JpegRecordingWalk::streamStart(const StartPicture& start) {
    StreamStart stream;
    if (start.sizeCode >= kFirstSizeCode && start.sizeCode <= kLastSizeCode)
        stream.video = aviStreamShape(start.sizeCode, takesFrameRows(reader_.facts()), run_.job().size720);
    if (!stream.video) return stream;
    stream.sound = reader_.anyAudioPart(start.unit, rangeWalk_.lastUnit());
    if (stream.sound) stream.soundFormat = muLawWaveFormatFor(reader_.soundSource());
    sound_ = stream.sound;
    return stream;
}

// A picture that cannot be read or decoded is left out, and its slot stays
// empty, so the pictures after it keep their times. The unit's first
// picture that reads brings the unit's sound, from the unit's first place
// as that picture's place puts it.
void JpegRecordingWalk::picture(const WalkItem& item) {
    if (unit_ != item.unit) {
        unit_ = item.unit;
        unitStart_ = places_.next();
        unitFirstItem_ = item.item;
        unitSoundGiven_ = false;
    }
    const int sizeCode = reader_.readPicture(item.sector);
    marks_.readPictureGps();
    if (sizeCode == -1) {
        tally_.skipUnreadable(item.sector);
        if (reader_.pictureLost())
            pictureLost(item);
        else
            places_.pictureSkipped();
        return;
    }
    int64_t counted = 0;
    const int64_t position = place(sizeCode, counted);
    if (sink_.takesSound() && !unitSoundGiven_)
        giveSound(item.unit, unitFirstItem_, unitStart_ + position - counted, soundAfterLoss_);
    const bool decoded = decodes(item.sector, [&] { handOn(sizeCode, position); });
    if (decoded || sink_.progressPastUndecodable()) run_.progress().showProgressAt(item.sector);
}

// The picture just read takes its place among the video's frames, whatever
// camera it is of; `counted`: the place its count alone gave it.
int64_t JpegRecordingWalk::place(int sizeCode, int64_t& counted) {
    const TRecordingFacts& recording = reader_.facts();
    const bool frameRows = takesFrameRows(recording);
    if (!pace_) {
        const FrameStepRow* row = frameStepRow(sizeCode, frameRows);
        if (row != nullptr) pace_ = StreamPace{row->streamRate, recording.PictureRateTable, recording.PictureRateIndex};
    }
    const int step = pace_ ? frameStep(sizeCode, frameRows, pace_->rateTable, pace_->rateIndex)
                           : frameStep(sizeCode, frameRows, recording.PictureRateTable, recording.PictureRateIndex);
    placeRangeStart(rangeWalk_, places_);
    counted = places_.next();
    soundAfterLoss_ = soundAfterLoss_ || places_.nextFollowsLoss();
    return places_.place(reader_.record(), step, pace_ ? pace_->streamRate : 0);
}

// The picture decoded as far as telling its camera, handed to the sink. A
// multiplexer's camera takes its turn at the picture's place.
void JpegRecordingWalk::handOn(int sizeCode, int64_t position) {
    RecordPictures pictures(reader_.record());
    const std::optional<int> camera = marks_.muxCamera(pictures.picture(1));
    if (camera) places_.turnOf(*camera);
    const bool chosen = !camera || *camera + 1 == run_.job().SelChannel;
    frameTimeOrder_ = rules_.frameTimeOrder(sizeCode, frameTimeOrder_);
    RecordingPictureStage stage(run_.job(), reader_, marks_, rules_, pictures, sizeCode, frameTimeOrder_);
    const int64_t number = places_.number();
    sink_.take(PlacedPicture{
        .place = position,
        .number = number,
        .record = reader_.record(),
        .lead = SnapshotLead::Recorded,
        .chosen = chosen,
        .stage = stage,
    });
    if (chosen) places_.numberTaken(number);
}

// The block's pictures are gone, and keep their slots, as many as it still
// holds.
void JpegRecordingWalk::unitLost(int64_t unit) { placeLostUnit(rangeWalk_, places_, unit); }

// After a block's pictures: the sink's turn, the block's sound where no
// picture of it read, then the next block's header, whose own audio part
// flag gives its first picture.
uint32_t JpegRecordingWalk::unitDone(int64_t unit, uint32_t firstItem) {
    sink_.unitDone();
    if (sink_.takesSound()) {
        if (unit_ != unit)
            giveSound(unit, firstItem, places_.next(), soundAfterLoss_);
        else if (!unitSoundGiven_)
            giveSound(unit, firstItem, unitStart_, soundAfterLoss_);
    }
    return rangeWalk_.readNextUnitHeader(unit);
}

// The block's audio part spans its own pictures, each an equal share: the
// range's first block leaves out the share of the pictures before the first
// one exported, the range's last block that of the pictures after its last,
// so that the sound lasts as the pictures do; every other block gives it
// whole, as it is walked from item 0 or from its first picture after the
// audio part. It follows the sound given before, or, atPosition, plays from
// the place, silence filling the time before it. An audio part that cannot
// be read (its item points outside the block, its sectors are refused or
// past the end, it claims more than a part holds, or none where its block
// left it room) is lost: silence stands for it, and the next sound plays
// from its pictures' time.
void JpegRecordingWalk::giveSound(int64_t unit, uint32_t firstItem, int64_t position, bool atPosition) {
    unitSoundGiven_ = true;
    const uint32_t count = reader_.itemCount();
    if (!reader_.audioPartFirst() || count == 0) return;
    const uint32_t pictures = count - 1;
    const uint32_t parts = std::max<uint32_t>(pictures, 1);
    const uint32_t before = std::min(firstItem > 0 ? firstItem - 1 : 0, pictures);
    const uint32_t end = rangeWalk_.walkEnd(unit, count);
    const uint32_t through = end >= count ? parts : std::min(end > 0 ? end - 1 : 0, pictures);
    const uint32_t sector = reader_.sectorOf(unit, 0);
    const uint32_t firstPicture = count > 1 ? reader_.sectorOf(unit, 1) : sector;
    const uint32_t room = firstPicture > sector ? firstPicture - sector : 0;
    const int bytes =
        reader_.insideUnit(unit, sector) ? reader_.readAudioShare(sector, room, parts, before, through) : -1;
    if (bytes < 0) {
        tally_.noteLostSound(sector);
        soundAfterLoss_ = true;
        return;
    }
    if (bytes == 0 || !sound_) return;
    const int32_t at = int32_t(std::clamp<int64_t>(position, 0, INT32_MAX));
    sink_.takeSound(reader_.audioBytes(size_t(bytes)), atPosition ? std::optional<int32_t>(at) : std::nullopt);
    soundAfterLoss_ = false;
}

void walkJpegRecording(ExportRun& run, const JpegRecordingRules& rules, ExportSink& sink) {
    RangeWalk rangeWalk(run);
    PictureMarks marks(run.job(), run.report(), rangeWalk.reader());
    JpegRecordingWalk walk(rangeWalk, marks, rules, sink);
    marks.clearTelemetry();
    runThroughSink(run, sink, [&] { walk.work(); });
}

}  // namespace

void walkDiskRecording(ExportRun& run, ExportSink& sink) { walkJpegRecording(run, kDiskRecording, sink); }

void walkRecordingFile(ExportRun& run, ExportSink& sink) { walkJpegRecording(run, kRecordingFile, sink); }

}  // namespace exporting
