// SaveAviFromGops: a range of an MPEG-4 recording as one AVI video, in parts
// at the size cap. Every frame of every group is composed into a frame of
// the stream's size, stamped with the group's time and written at a frame
// index that advances by the recording's picture rate, so the video plays
// as long as the recording did; each group's sound follows its first frame.
// A group that cannot be decoded leaves nothing: the next group's first
// frame takes its place. The groups after a block that could not be read go
// where their times put them, and so does their sound, silence standing for
// the sound lost.
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "display/Mpeg4Group.h"
#include "export/AviComposition.h"
#include "export/AviExportRun.h"
#include "export/AviPartWriter.h"
#include "export/ExportReporter.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/PicturePlaces.h"
#include "export/Mpeg4Composition.h"
#include "export/Mpeg4GroupFrames.h"
#include "export/PictureTimeStamp.h"
#include "export/SaveAviFromGops.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/Mpeg4Block.h"

namespace exporting {
namespace {

constexpr int64_t kUnitSectors = records::kBlockSectors;

// What the file is made of, settled before it is: the size and picture
// rate of the first group of the range that reads, and whether any group
// of the range has sound.
struct RangeFacts {
    int sizeCode = -1;
    int framesPerSecond = 0;
    bool sound = false;
    bool unitsLost = false;  // a block of the range could not be read
};

// The recording file the groups lie in; none on a disk.
std::optional<std::string> fileOf(const ExportJob& job, int fileMode) {
    if (fileMode != 1) return std::nullopt;
    return job.request.FileEntry ? job.request.FileEntry->FilePath : std::string();
}

class GopsAviExport final : public UnitVisitor {
public:
    GopsAviExport(ExporterFrame& frame, int fileMode);

    void run();

private:
    void work();
    RangeFacts scanRange();
    AviExportSettings settingsFor(const RangeFacts& facts);
    void picture(const WalkItem& item) override;
    void unitLost(int64_t) override;
    void pictureLost(const WalkItem&) override;
    uint32_t unitDone(int64_t unit, uint32_t firstItem) override;
    void writeFrame(const GroupFrame& decoded, uint32_t sector);
    void writeSound(std::span<const uint8_t> audio);

    ExporterFrame& frame_;
    bool fileMode_;
    Mpeg4GroupFrames groups_;
    std::string folder_;
    std::string base_;
    std::optional<AviPartWriter> writer_;
    bool sound_ = false;
    int framesPerSecond_ = 0;
    int streamRate_ = 0;
    QImage frameImage_;
    int64_t framePosition_ = 0;  // of the frame written last
    PicturePlaces places_{true};
    bool soundAfterLoss_ = false;  // the next sound given starts at its group's time
    int timeOrder_ = 0;
};

GopsAviExport::GopsAviExport(ExporterFrame& frame, int fileMode)
    : frame_(frame), fileMode_(fileMode == 1), groups_(frame.reader(), fileOf(frame.job(), fileMode)) {}

void GopsAviExport::run() {
    folder_ = frame_.job().path;
    base_ = ExporterFrame::outputBase(folder_, frame_.job().prefix);
    runAviExport(
        frame_, [this] { return claimAviOutput(frame_, base_, true); }, [this] { work(); }, writer_,
        UnfinishedAvi::Kept);
}

// A first block that cannot be read is lost like any other: the export
// starts with the first group of the range that reads.
void GopsAviExport::work() {
    ExportReader& reader = frame_.reader();
    const int64_t firstUnit = int64_t(frame_.range().StartBlock) * kUnitSectors;
    RangeFacts facts = scanRange();
    if (frame_.stopWhenTerminated()) return;
    // The range's first block is lost when it cannot be read, also in a range
    // that ends before it.
    if (!reader.readBlockHeader(firstUnit)) facts.unitsLost = true;
    writer_.emplace(base_, settingsFor(facts), askBeforeAviPart(frame_, true));
    if (!writer_->open()) throw ExportStop{kAviSetupFailed};
    if (!frame_.walk(firstUnit, uint32_t(std::max(frame_.range().StartPicture, 0)), *this)) return;
    frame_.report().showProgressControls(false);
    frame_.finishRange();
}

// The groups of the range as the walk meets them, by their first sector
// alone, until the size and rate are known and a group with sound is found:
// a recording with sound in its first group costs one read. The reading
// state is left on the last header read.
RangeFacts GopsAviExport::scanRange() {
    ExportReader& reader = frame_.reader();
    const ExportRange& range = frame_.range();
    const int64_t firstUnit = int64_t(range.StartBlock) * kUnitSectors;
    RangeFacts facts;
    for (int64_t unit = firstUnit; frame_.lastUnit() >= unit; unit += kUnitSectors) {
        if (frame_.terminated()) break;
        if (!reader.readBlockHeader(unit)) {
            frame_.noteLostUnit(unit);
            facts.unitsLost = true;
        }
        const uint32_t first = unit == firstUnit         ? uint32_t(std::max(range.StartPicture, 0))
                               : reader.audioPartFirst() ? 1
                                                         : 0;
        for (uint32_t item = first; item < frame_.walkEnd(unit, reader.itemCount()); ++item) {
            const uint32_t sector = reader.sectorOf(unit, item);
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

// The stream's size and rate follow the first group; a range without a
// group of a known size gives no stream to write, and where blocks of it
// could not be read, no picture of it could be.
AviExportSettings GopsAviExport::settingsFor(const RangeFacts& facts) {
    if (facts.sizeCode == -1 && facts.unitsLost) frame_.stopWithoutPicture();
    if (facts.sizeCode == -1) throw ExportStop{kAviSetupFailed};
    const bool size720 = frame_.job().size720;
    const bool pal = isPalMpeg4Size(facts.sizeCode);
    AviExportSettings settings;
    settings.video.width = size720 ? 720 : 352;
    settings.video.height = (pal ? 576 : 480) / (size720 ? 1 : 2);
    settings.video.rate = pal ? 25 : 30;
    settings.video.quality = aviQualityFromPosition(std::clamp(frame_.job().quality, 1, 10));
    settings.video.keyFrameEvery = kKeyFrameEvery;
    settings.partCapBytes = frame_.services().aviPartCapBytes;
    // The groups' sound in the format the player plays it in.
    if (facts.sound) settings.audio = muLawWaveFormatFor(frame_.reader().soundSource());
    sound_ = settings.audio.has_value();
    framesPerSecond_ = facts.framesPerSecond;
    streamRate_ = settings.video.rate;
    frameImage_ = QImage(settings.video.width, settings.video.height, QImage::Format_RGB32);
    return settings;
}

// A group that reads but cannot be decoded leaves nothing: the next group
// takes its place.
void GopsAviExport::picture(const WalkItem& item) {
    if (!fileMode_) platform::trace("GOP read = %X\n", unsigned(item.sector));
    const bool shown = groups_.decodeGroup(item.sector, display::kMpeg4Export,
                                           [&](const GroupFrame& decoded) { writeFrame(decoded, item.sector); });
    if (shown) return;
    platform::trace("GOP error = %X\n", unsigned(item.sector));
    if (!groups_.lost()) return;
    frame_.noteLostPicture(item.sector, groups_.loss());
    pictureLost(item);
}

// A group that could not be read whole is lost, and the next one goes where
// its time puts it.
void GopsAviExport::pictureLost(const WalkItem&) { places_.blockLost(records::kMaxMpeg4Frames); }

// The group's sound goes with its first frame, after the sound given
// before, or from the frame's place when the group follows a loss.
void GopsAviExport::writeFrame(const GroupFrame& decoded, uint32_t sector) {
    if (!fileMode_) platform::trace("GOP = %X\n", unsigned(sector));
    frame_.placeRangeStart(places_, framesOfGroup(decoded.group));
    soundAfterLoss_ = soundAfterLoss_ || places_.nextFollowsLoss();
    framePosition_ = places_.place(decoded.group, mpeg4FrameStep(decoded.sizeCode, framesPerSecond_), streamRate_);
    if (decoded.first) {
        const std::span<const uint8_t> audio = groups_.groupAudio();
        if (!audio.empty()) {
            platform::trace("%d\n", int(audio.size()));
            if (sound_) writeSound(audio);
        }
    }
    const Mpeg4FrameFacts facts{
        .sizeCode = decoded.sizeCode,
        .recordFormat = frame_.reader().facts().RecordFormat,
        .selChannel = frame_.job().SelChannel,
    };
    renderComposition(
        mpeg4AviComposition(facts), [&](int) -> const QImage& { return decoded.picture; }, frameImage_);
    timeOrder_ = aviTimeOrderAfter(decoded.sizeCode, timeOrder_);
    if (frame_.job().OsdOn == 1) drawPictureTime(frameImage_, pictureTimeText(decoded.group, timeOrder_));
    writeExportFrame(frame_, *writer_, int32_t(framePosition_), frameImage_);
    frame_.showProgressAt(sector);
}

void GopsAviExport::writeSound(std::span<const uint8_t> audio) {
    const int32_t at = int32_t(framePosition_);
    stopOnAviWrite(soundAfterLoss_ ? writer_->writeAudioFrom(at, audio) : writer_->writeAudio(audio));
    soundAfterLoss_ = false;
}

// The block's groups are gone: at most a block's worth of groups of the
// most frames a group holds, each frame standing for as many as the last.
void GopsAviExport::unitLost(int64_t) {
    places_.blockLost(int64_t(records::kMaxBlockItems) * records::kMaxMpeg4Frames);
}

// After a unit's groups: the low-space stop, then the next unit's header.
uint32_t GopsAviExport::unitDone(int64_t unit, uint32_t) {
    if (spaceExhausted(frame_.services().freeSpace, folder_)) {
        frame_.host().informFreeSpaceExhausted();
        throw ExportStop{kFreeSpaceExhausted};
    }
    return frame_.readNextUnitHeader(unit);
}

}  // namespace

void SaveAviFromGops(ExporterFrame& frame, int fileMode) { GopsAviExport(frame, fileMode).run(); }

}  // namespace exporting
