// SaveAviFromDisk and SaveAviFromFile: a range of a JPEG recording as one AVI
// video, in parts at the size cap, with the recording's sound. Each picture
// read is composed into a frame of the stream's size, stamped, and written
// at a frame index that advances by the recording's picture rate, so the
// video plays as long as the recording did; the pictures of other cameras
// than the chosen one move the index without a frame; a picture lost keeps
// its slot, and the pictures after a block that could not be read go where
// their times put them (PicturePlaces, as the JPEG files are numbered). Each block's
// sound is given with its first picture, so that it goes into the file
// alongside its pictures; after a lost block it starts at that picture's
// time, silence standing for the sound lost.
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "export/AviComposition.h"
#include "export/AviExportRun.h"
#include "export/AviPartWriter.h"
#include "export/ExportReporter.h"
#include "export/ExportStop.h"
#include "export/ExporterFrame.h"
#include "export/Exporters.h"
#include "export/FrameStepTables.h"
#include "export/PicturePlaces.h"
#include "export/RecordPictures.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr int kStartSearchAttempts = 10;
constexpr int kFirstSizeCode = 3;
constexpr int kLastSizeCode = 10;
constexpr int64_t kUnitSectors = records::kBlockSectors;

int fileTimeOrder(int sizeCode, int) { return aviTimeOrderAfter(sizeCode, 1) == 2 ? 2 : 1; }

// Where the two twins differ; everything else they share.
struct AviTwinRules {
    bool batchNaming;          // Export All names the output and never asks before replacing
    bool gpsDuringStartSearch;
    bool splitLayouts;  // RecordFormat 4's split layouts are composed
    int (*timeOrder)(int sizeCode, int previous);
};

constexpr AviTwinRules kDiskRules{
    .batchNaming = true,
    .gpsDuringStartSearch = true,
    .splitLayouts = true,
    .timeOrder = aviTimeOrderAfter,
};
constexpr AviTwinRules kFileRules{
    .batchNaming = false,
    .gpsDuringStartSearch = false,
    .splitLayouts = false,
    .timeOrder = fileTimeOrder,
};

struct StartPicture {
    int64_t unit;
    uint32_t item;
    int sizeCode;
};

class AviExport final : public UnitVisitor {
public:
    AviExport(ExporterFrame& frame, const AviTwinRules& rules)
        : frame_(frame), rules_(rules), places_(frame.job().request.MuxType == 0) {}

    void run();

private:
    bool nameOutput();
    void work();
    StartPicture findStartPicture();
    AviExportSettings settingsFor(const StartPicture& start);
    StartPicture nextStartUnit(int64_t unit);
    void picture(const WalkItem& item) override;
    void unitLost(int64_t) override;
    void pictureLost(const WalkItem&) override { places_.pictureLost(); }
    void writePicture(int sizeCode);
    uint32_t unitDone(int64_t unit, uint32_t firstItem) override;
    void writeAudio(int64_t unit, uint32_t firstItem, int64_t position, bool atPosition);

    ExporterFrame& frame_;
    const AviTwinRules& rules_;
    bool batch_ = false;
    std::string folder_;
    std::string base_;
    std::optional<AviPartWriter> writer_;
    bool sound_ = false;
    QImage frameImage_;
    int rateIndex_ = 0;
    int rateTable_ = 0;
    int streamRate_ = 0;
    int64_t framePosition_ = 0;  // of the picture read last
    PicturePlaces places_;
    int timeOrder_ = 0;
    // The unit walked, the frame index and item it started at, and whether
    // its sound was given.
    std::optional<int64_t> unit_;
    int64_t unitStart_ = 0;
    uint32_t unitFirstItem_ = 0;
    bool unitSoundGiven_ = false;
    bool soundAfterLoss_ = false;  // the next sound given starts at its pictures' time
};

void AviExport::run() {
    frame_.clearTelemetry();
    runAviExport(frame_, [this] { return nameOutput(); }, [this] { work(); }, writer_, UnfinishedAvi::Kept);
}

// The output's name, and the question before an existing file is replaced;
// false when the operator keeps it.
bool AviExport::nameOutput() {
    const ExportJob& job = frame_.job();
    batch_ = rules_.batchNaming && job.batch.running;
    folder_ = job.path;
    std::string prefix = job.prefix;
    if (batch_) {
        const size_t slash = job.batch.BatchFolder.rfind('/');
        folder_ = slash == std::string::npos ? std::string() : job.batch.BatchFolder.substr(0, slash);
        prefix = job.batch.BatchFolder.substr(slash == std::string::npos ? 0 : slash + 1);
        char number[16];
        std::snprintf(number, sizeof number, "%04d", job.batch.BatchIndex + 1);
        const std::string name = prefix + number;
        frame_.report().nameBatchOutput(QString::fromStdString(folder_), QString::fromStdString(prefix),
                                        QString::fromStdString(" ( " + name + ".avi ) "));
        prefix = name;
    }
    base_ = ExporterFrame::outputBase(folder_, prefix);
    // A batch replaces its files without asking.
    if (batch_) {
        std::error_code error;
        std::filesystem::remove(base_ + ".avi", error);
        return true;
    }
    return claimAviOutput(frame_, base_, true);
}

// A first block that cannot be read is lost like any other: the export
// starts with the first picture of the range that reads.
void AviExport::work() {
    frame_.reader().readBlockHeader(int64_t(frame_.range().StartBlock) * kUnitSectors);
    const StartPicture start = findStartPicture();
    const OverwriteQuestion replace = [](const std::string&) { return true; };
    writer_.emplace(base_, settingsFor(start), batch_ ? replace : askBeforeAviPart(frame_, true));
    if (!writer_->open()) throw ExportStop{kAviSetupFailed};
    if (!frame_.walk(start.unit, start.item, *this)) return;
    frame_.report().showProgressControls(false);
    frame_.finishRange();
}

// Up to ten items from the range's start for a picture that reads. A block
// passed on the way has its own header read, so the next block's pictures
// are found by its own item table; one whose header cannot be had is lost
// and costs no attempt. A search that passes the range's end found no
// picture of the range to export.
StartPicture AviExport::findStartPicture() {
    ExportReader& reader = frame_.reader();
    const ExportRange& range = frame_.range();
    const int64_t lastUnit = frame_.lastUnit();
    StartPicture at{int64_t(range.StartBlock) * kUnitSectors, uint32_t(std::max(range.StartPicture, 0)), -1};
    // A block's audio part is no picture: a start at item 0 of a block with
    // sound begins at item 1, on a disk as in a file.
    if (range.StartPicture == 0 && reader.audioPartFirst()) at.item = 1;
    for (int attempt = 0; attempt < kStartSearchAttempts;) {
        if (at.unit > lastUnit) frame_.stopWithoutPicture();
        if (reader.itemCount() == 0) {
            frame_.noteLostUnit(at.unit);
            unitLost(at.unit);
            at = nextStartUnit(at.unit);
            continue;
        }
        ++attempt;
        const uint32_t sector = reader.sectorOf(at.unit, at.item);
        if (reader.insideUnit(at.unit, sector)) {
            at.sizeCode = reader.readPicture(sector);
            if (rules_.gpsDuringStartSearch) frame_.readPictureGps();
            if (at.sizeCode != -1) return at;
            if (reader.pictureLost()) {
                frame_.noteLostPicture(sector, reader.pictureLoss());
                places_.pictureLost();
            } else {
                places_.pictureSkipped();
            }
        } else {
            frame_.noteLostPicture(sector, PictureLoss::ItemOutsideBlock);
            places_.pictureLost();
        }
        if (++at.item >= reader.itemCount()) at = nextStartUnit(at.unit);
    }
    return at;
}

// The unit after this one, its header read, from its first picture.
StartPicture AviExport::nextStartUnit(int64_t unit) {
    ExportReader& reader = frame_.reader();
    reader.readBlockHeader(unit + kUnitSectors);
    return {unit + kUnitSectors, reader.audioPartFirst() ? 1u : 0u, -1};
}

// The stream's shape follows the first picture; one of a size the tables do
// not know gives no stream to write. The sound's format is settled before
// the file is made, from the first picture's audio codes, whenever a block
// of the range has an audio part: the player's format for the mode, so the
// sound lasts as long as it does in playback.
AviExportSettings AviExport::settingsFor(const StartPicture& start) {
    const TRecordingFacts& recording = frame_.reader().facts();
    const std::optional<AviStreamShape> shape =
        start.sizeCode >= kFirstSizeCode && start.sizeCode <= kLastSizeCode
            ? aviStreamShape(start.sizeCode, takesFrameRows(recording), frame_.job().size720)
            : std::nullopt;
    if (!shape) throw ExportStop{kAviSetupFailed};
    rateIndex_ = recording.PictureRateIndex;
    rateTable_ = recording.PictureRateTable;
    streamRate_ = shape->rate;

    AviExportSettings settings;
    settings.video.width = shape->width;
    settings.video.height = shape->height;
    settings.video.rate = shape->rate;
    settings.video.quality = aviQualityFromPosition(std::clamp(frame_.job().quality, 1, 10));
    settings.video.keyFrameEvery = kKeyFrameEvery;
    settings.partCapBytes = frame_.services().aviPartCapBytes;
    sound_ = frame_.reader().anyAudioPart(start.unit, frame_.lastUnit());
    if (sound_) {
        settings.audio = muLawWaveFormatFor(frame_.reader().soundSource());
    }
    frameImage_ = QImage(shape->width, shape->height, QImage::Format_RGB32);
    return settings;
}

// A picture that cannot be read or decoded is left out, and its slot stays
// empty, so the pictures after it keep their times. The unit's first
// picture that reads brings the unit's sound, from the unit's first frame
// index as that picture's place puts it.
void AviExport::picture(const WalkItem& item) {
    if (unit_ != item.unit) {
        unit_ = item.unit;
        unitStart_ = places_.next();
        unitFirstItem_ = item.item;
        unitSoundGiven_ = false;
    }
    ExportReader& reader = frame_.reader();
    const int sizeCode = reader.readPicture(item.sector);
    frame_.readPictureGps();
    if (sizeCode == -1) {
        frame_.skipUnreadable(item.sector);
        if (reader.pictureLost())
            pictureLost(item);
        else
            places_.pictureSkipped();
        return;
    }
    const TRecordingFacts& recording = reader.facts();
    const int step = frameStep(sizeCode, takesFrameRows(recording), rateTable_, rateIndex_);
    frame_.placeRangeStart(places_);
    const int64_t counted = places_.next();
    soundAfterLoss_ = soundAfterLoss_ || places_.nextFollowsLoss();
    framePosition_ = places_.place(reader.record(), step, streamRate_);
    if (!unitSoundGiven_) writeAudio(item.unit, unitFirstItem_, unitStart_ + framePosition_ - counted, soundAfterLoss_);
    frame_.decodes(item.sector, [&] { writePicture(sizeCode); });
    frame_.showProgressAt(item.sector);
}

// The picture just read, composed and stamped, as the frame at the frame
// index when it is the chosen camera's.
void AviExport::writePicture(int sizeCode) {
    ExportReader& reader = frame_.reader();
    RecordPictures pictures(reader.record());
    const bool chosen = frame_.isChosenCamera(pictures.picture(1));
    const TRecordingFacts& recording = reader.facts();
    timeOrder_ = rules_.timeOrder(sizeCode, timeOrder_);
    if (!chosen) return;
    const records::ByteReader record(reader.record());
    const AviPictureFacts facts{
        .sizeCode = sizeCode,
        .recordFormat = recording.RecordFormat,
        .pictureModeFlag = recording.PictureModeFlag,
        .selChannel = frame_.job().SelChannel,
        .splitLayout = record.field<&TPictureRecord::SplitLayout>().value_or(0),
        .splitLayouts = rules_.splitLayouts,
    };
    renderComposition(
        aviComposition(facts), [&](int k) -> const QImage& { return pictures.picture(k); }, frameImage_);
    if (frame_.job().OsdOn == 1) frame_.drawOverlay(frameImage_, timeOrder_);
    writeExportFrame(frame_, *writer_, int32_t(framePosition_), frameImage_);
}

// The block's pictures are gone, and keep their slots, as many as it still
// holds.
void AviExport::unitLost(int64_t unit) { frame_.placeLostUnit(places_, unit); }

// After a block's pictures: the low-space stop, the block's sound where no
// picture of it read, then the next block's header, whose own audio part
// flag gives its first picture.
uint32_t AviExport::unitDone(int64_t unit, uint32_t firstItem) {
    if (spaceExhausted(frame_.services().freeSpace, folder_)) {
        frame_.host().informFreeSpaceExhausted();
        if (batch_) frame_.report().endBatch();
        throw ExportStop{kFreeSpaceExhausted};
    }
    if (unit_ != unit) writeAudio(unit, firstItem, places_.next(), soundAfterLoss_);
    else if (!unitSoundGiven_) writeAudio(unit, firstItem, unitStart_, soundAfterLoss_);
    return frame_.readNextUnitHeader(unit);
}

// The block's audio part spans its own pictures, each an equal share: the
// range's first block leaves out the share of the pictures before the first
// one exported, the range's last block that of the pictures after its last,
// so that the sound lasts as the pictures do; every other block gives it
// whole, as it is walked from item 0 or from its first picture after the
// audio part. It follows the sound given before, or, atPosition, plays from
// the frame index, silence filling the time before it. An audio part that
// cannot be read (its item points outside the block, its sectors are refused
// or past the end, it claims more than a part holds) is lost: silence stands
// for it, and the next sound plays from its pictures' time.
void AviExport::writeAudio(int64_t unit, uint32_t firstItem, int64_t position, bool atPosition) {
    unitSoundGiven_ = true;
    ExportReader& reader = frame_.reader();
    const uint32_t count = reader.itemCount();
    if (!reader.audioPartFirst() || count == 0) return;
    const uint32_t pictures = count - 1;
    const uint32_t parts = std::max<uint32_t>(pictures, 1);
    const uint32_t before = std::min(firstItem > 0 ? firstItem - 1 : 0, pictures);
    const uint32_t end = frame_.walkEnd(unit, count);
    const uint32_t through = end >= count ? parts : std::min(end > 0 ? end - 1 : 0, pictures);
    const uint32_t sector = reader.sectorOf(unit, 0);
    const int bytes = reader.insideUnit(unit, sector) ? reader.readAudioShare(sector, parts, before, through) : -1;
    if (bytes < 0) {
        frame_.noteLostSound(sector);
        soundAfterLoss_ = true;
        return;
    }
    if (bytes == 0 || !sound_) return;
    const std::span<const uint8_t> sound = reader.audioBytes(size_t(bytes));
    const int32_t at = int32_t(std::clamp<int64_t>(position, 0, INT32_MAX));
    stopOnAviWrite(atPosition ? writer_->writeAudioFrom(at, sound) : writer_->writeAudio(sound));
    soundAfterLoss_ = false;
}

}  // namespace

void SaveAviFromDisk(ExporterFrame& frame) { AviExport(frame, kDiskRules).run(); }

void SaveAviFromFile(ExporterFrame& frame) { AviExport(frame, kFileRules).run(); }

}  // namespace exporting
