#include "export/walks/Mpeg4GroupWalk.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "display/Mpeg4Group.h"
#include "export/run/ExportRun.h"
#include "export/run/RangeWalk.h"
#include "export/sinks/ExportSink.h"
#include "export/stages/AviComposition.h"
#include "export/stages/JpgComposition.h"
#include "export/stages/Mpeg4Composition.h"
#include "export/stages/PicturePlaces.h"
#include "export/stages/PictureTimeStamp.h"
#include "export/walks/Mpeg4GroupFrames.h"
#include "export/walks/RangePlacement.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/Mpeg4Block.h"

namespace exporting {
namespace {

// What an output sized by the range is made of, settled before it is: the
// size and picture rate of the first group of the range that reads, and
// whether any group of the range has sound.
struct RangeFacts {
    int sizeCode = -1;
    int framesPerSecond = 0;
    bool sound = false;
    bool startUnreadable = false;  // the header of the range's first block
};

// The video's pace: the recorded frames a second and the stream's rate of
// the range's first group, by which every frame after it is placed.
struct GroupPace {
    int framesPerSecond;
    int streamRate;
};

// A decoded frame of a group, composed for each shape of output and
// stamped with the group's time.
class GroupFrameStage final : public PictureStage {
public:
    GroupFrameStage(const ExportJob& job, const ExportReader& reader, const GroupFrame& decoded, int frameTimeOrder)
        : job_(job), reader_(reader), decoded_(decoded), frameTimeOrder_(frameTimeOrder) {}

    void composeFrame(QImage& frame) override;
    QImage composePicture() override;

private:
    Mpeg4FrameFacts facts() {
        return {
            .sizeCode = decoded_.sizeCode,
            .recordFormat = reader_.facts().RecordFormat,
            .selChannel = job_.SelChannel,
            .muxType = job_.request.MuxType,
        };
    }
    void stamp(QImage& picture, int timeOrder) const {
        if (job_.OsdOn == 1) drawPictureTime(picture, pictureTimeText(decoded_.group, timeOrder));
    }

    const ExportJob& job_;
    const ExportReader& reader_;
    const GroupFrame& decoded_;
    int frameTimeOrder_;
};

void GroupFrameStage::composeFrame(QImage& frame) {
    renderComposition(mpeg4AviComposition(facts()), [&](int) -> const QImage& { return decoded_.picture; }, frame);
    stamp(frame, frameTimeOrder_);
}

QImage GroupFrameStage::composePicture() {
    const Composition composition = mpeg4JpgComposition(facts());
    QImage output(composition.canvas, QImage::Format_RGB32);
    renderComposition(composition, [&](int) -> const QImage& { return decoded_.picture; }, output);
    stamp(output, jpgTimeOrder(decoded_.sizeCode));
    return output;
}

class Mpeg4GroupWalk final : public UnitVisitor {
public:
    Mpeg4GroupWalk(RangeWalk& rangeWalk, ExportSink& sink)
        : run_(rangeWalk.run()),
          rangeWalk_(rangeWalk),
          reader_(rangeWalk.reader()),
          tally_(rangeWalk.tally()),
          sink_(sink),
          groups_(rangeWalk.reader()) {}

    void work();

private:
    RangeFacts scanRange();
    StreamStart streamStart(const RangeFacts& facts);
    void picture(const WalkItem& item) override;
    // A lost block held at most a block's worth of the largest groups, a
    // lost group the most frames a group holds; the group after goes where
    // its time puts it.
    void unitLost(int64_t) override {
        places_.blockLost(int64_t(records::kMaxBlockItems) * records::kMaxMpeg4Frames);
    }
    void pictureLost(const WalkItem&) override { places_.blockLost(records::kMaxMpeg4Frames); }
    uint32_t unitDone(int64_t unit, uint32_t) override;
    void framesLost(const Mpeg4GroupFrames::LostFrames& lost, uint32_t sector);
    int64_t placeFrame(std::span<const uint8_t> group, int sizeCode, bool lost);
    void handOn(const GroupFrame& decoded, uint32_t sector);
    void giveSound(int64_t position, uint32_t sector);

    ExportRun& run_;
    RangeWalk& rangeWalk_;
    ExportReader& reader_;
    RangeTally& tally_;
    ExportSink& sink_;
    Mpeg4GroupFrames groups_;
    PicturePlaces places_{true};
    std::optional<GroupPace> pace_;
    bool sound_ = false;           // the sink's output has sound
    bool soundAfterLoss_ = false;  // the next sound given starts at its group's time
    int frameTimeOrder_ = 0;
};

// A first block that cannot be read is lost like any other: the export
// starts with the first group of the range that reads.
void Mpeg4GroupWalk::work() {
    const int64_t firstUnit = unitOfBlock(run_.range().StartBlock);
    StreamStart stream;
    if (sink_.sizedByFirstPicture()) {
        RangeFacts facts = scanRange();
        if (run_.stopWhenTerminated()) return;
        // The range's first block is lost when it cannot be read, also in a
        // range that ends before it.
        if (!reader_.readBlockHeader(firstUnit)) facts.startUnreadable = true;
        stream = streamStart(facts);
    } else {
        reader_.readBlockHeader(firstUnit);
    }
    sink_.begin(stream);
    if (!rangeWalk_.walk(firstUnit, uint32_t(std::max(run_.range().StartPicture, 0)), *this)) return;
    sink_.rangeDone();
    rangeWalk_.finishRange();
}

// The groups of the range as the walk meets them, by their first sector
// alone, until the size and rate are known and a group with sound is found:
// a recording with sound in its first group costs one read. The reading
// state is left on the last header read.
RangeFacts Mpeg4GroupWalk::scanRange() {
    const ExportRange& range = run_.range();
    const int64_t firstUnit = unitOfBlock(range.StartBlock);
    RangeFacts facts;
    for (int64_t unit = firstUnit; rangeWalk_.lastUnit() >= unit; unit += kUnitSectors) {
        if (run_.terminated()) break;
        if (!reader_.readBlockHeader(unit)) tally_.noteLostUnit(unit);
        const uint32_t first = unit == firstUnit          ? uint32_t(std::max(range.StartPicture, 0))
                               : reader_.audioPartFirst() ? 1
                                                          : 0;
        for (uint32_t item = first; item < rangeWalk_.walkEnd(unit, reader_.itemCount()); ++item) {
            const uint32_t sector = reader_.sectorOf(unit, item);
            const std::optional<TMpeg4Block> group = groups_.readGroupHeader(sector);
            if (!group) continue;
            if (facts.sizeCode == -1 && display::mpeg4SizeCode(group->Width, group->Height) != -1) {
                facts.sizeCode = display::mpeg4SizeCode(group->Width, group->Height);
                facts.framesPerSecond = group->FrameRate;
            }
            facts.sound = facts.sound || (group->AudioOffset != 0 && group->AudioLength != 0);
            if (facts.sizeCode != -1 && facts.sound) return facts;
        }
    }
    return facts;
}

// The stream's size and rate follow the first group, its pace too; a range
// without a group of a known size gives no video, and where the header at
// its start cannot be read, no picture of it could be. The groups' sound
// goes in the format the player plays it in.
StreamStart Mpeg4GroupWalk::streamStart(const RangeFacts& facts) {
    if (facts.sizeCode == -1 && facts.startUnreadable) rangeWalk_.stopWithoutPicture();
    if (facts.sizeCode == -1)
        stopWithoutVideo(rangeWalk_, [&](ExportSink& nothing) { Mpeg4GroupWalk(rangeWalk_, nothing).work(); });
    StreamStart stream;
    const bool size720 = run_.job().size720;
    const int rate = mpeg4StreamRate(facts.sizeCode);
    stream.video = AviStreamShape{
        .width = size720 ? 720 : 352,
        .height = (isPalMpeg4Size(facts.sizeCode) ? 576 : 480) / (size720 ? 1 : 2),
        .rate = rate,
    };
    if (facts.sound) stream.soundFormat = muLawWaveFormatFor(reader_.soundSource());
    stream.sound = stream.soundFormat.has_value();
    sound_ = stream.sound;
    pace_ = GroupPace{facts.framesPerSecond, rate};
    return stream;
}

// A group that reads but cannot be decoded leaves nothing: the next group
// takes its place. One that cannot be read whole is lost, as are the frames
// its decoder could not make from its data. A sink that takes sound has
// each group decoded with it.
void Mpeg4GroupWalk::picture(const WalkItem& item) {
    if (reader_.reads().tracesGroupSectors) platform::trace("GOP read = %X\n", unsigned(item.sector));
    const int mode = sink_.takesSound() ? display::kMpeg4Export : display::kMpeg4Preview;
    const bool shown =
        groups_.decodeGroup(item.sector, mode, [&](const GroupFrame& decoded) { handOn(decoded, item.sector); });
    if (shown) return;
    platform::trace("GOP error = %X\n", unsigned(item.sector));
    if (const std::optional<Mpeg4GroupFrames::LostFrames> lost = groups_.lostFrames()) {
        framesLost(*lost, item.sector);
        return;
    }
    if (!groups_.lost()) return;
    tally_.noteLostPicture(item.sector, groups_.loss());
    pictureLost(item);
}

// Each lost frame keeps its slot. A group whose first frame is lost still
// tells its time: that frame takes its place by it, and the group's sound
// plays from there.
void Mpeg4GroupWalk::framesLost(const Mpeg4GroupFrames::LostFrames& lost, uint32_t sector) {
    tally_.noteLostFrames(sector, lost.first, lost.count);
    int behind = lost.count;
    if (lost.first == 1) {
        const int64_t position = placeFrame(lost.group, lost.sizeCode, true);
        if (sink_.takesSound()) giveSound(position, sector);
        --behind;
    }
    for (int k = 0; k < behind; ++k) places_.pictureLost();
}

// The frame takes its place by the range's pace (where no output was sized
// by the range, the first group's).
int64_t Mpeg4GroupWalk::placeFrame(std::span<const uint8_t> group, int sizeCode, bool lost) {
    if (!pace_) {
        const std::optional<TMpeg4Block> header = TMpeg4Block::read(group);
        pace_ = GroupPace{header ? int(header->FrameRate) : 0, mpeg4StreamRate(sizeCode)};
    }
    placeRangeStart(rangeWalk_, places_, framesOfGroup(group));
    soundAfterLoss_ = soundAfterLoss_ || places_.nextFollowsLoss();
    const int step = mpeg4FrameStep(sizeCode, pace_->framesPerSecond);
    return lost ? places_.placeLost(group, step, pace_->streamRate) : places_.place(group, step, pace_->streamRate);
}

// The group's sound goes with its first frame.
void Mpeg4GroupWalk::handOn(const GroupFrame& decoded, uint32_t sector) {
    if (reader_.reads().tracesGroupSectors) platform::trace("GOP = %X\n", unsigned(sector));
    const int64_t position = placeFrame(decoded.group, decoded.sizeCode, false);
    if (decoded.first && sink_.takesSound()) giveSound(position, sector);
    frameTimeOrder_ = aviTimeOrderAfter(decoded.sizeCode, frameTimeOrder_);
    GroupFrameStage stage(run_.job(), reader_, decoded, frameTimeOrder_);
    const int64_t number = places_.number();
    sink_.take(PlacedPicture{
        .place = position,
        .number = number,
        .record = {},
        .lead = SnapshotLead::JpegApp0,
        .chosen = true,
        .stage = stage,
    });
    places_.numberTaken(number);
    run_.progress().showProgressAt(sector);
}

// The group's sound after the sound given before, or from the frame's place
// when the group follows a loss. Sound over sectors that read as zeros is
// lost: silence stands for it, and the next sound plays from its frame's
// place.
void Mpeg4GroupWalk::giveSound(int64_t position, uint32_t sector) {
    const std::span<const uint8_t> audio = groups_.groupAudio();
    if (audio.empty()) return;
    platform::trace("%d\n", int(audio.size()));
    if (groups_.audioLost()) {
        tally_.noteLostSound(sector);
        soundAfterLoss_ = true;
        return;
    }
    if (!sound_) return;
    sink_.takeSound(audio, soundAfterLoss_ ? std::optional<int32_t>(int32_t(position)) : std::nullopt);
    soundAfterLoss_ = false;
}

uint32_t Mpeg4GroupWalk::unitDone(int64_t unit, uint32_t) {
    sink_.unitDone();
    return rangeWalk_.readNextUnitHeader(unit);
}

}  // namespace

void walkMpeg4Groups(ExportRun& run, ExportSink& sink) {
    RangeWalk rangeWalk(run);
    Mpeg4GroupWalk walk(rangeWalk, sink);
    runThroughSink(run, sink, [&] { walk.work(); });
}

}  // namespace exporting
