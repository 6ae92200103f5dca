/*
 * Holds what every exporter shares as it runs: the reader over the job's drives, the cancel test,
 * progress, the result and the counts of written and lost pictures and units. walk steps through
 * units from a first unit to lastUnit(), which findRecordingExtent computes once and caches. It
 * hands each in-block item to the visitor, notes item-less units and out-of-block items as losses,
 * and lets the visitor's unitDone read the next header. finishRange turns the counts into the
 * result. The placing helpers rebuild the range's start in time from block headers, and the rest
 * decode GPS, channel code and overlay for the record just read.
 */
#include "export/run/ExporterFrame.h"

#include <algorithm>
#include <array>
#include <exception>

#include "export/ExportReporter.h"
#include "export/reading/LostBlockPictures.h"
#include "export/run/ExportStop.h"
#include "export/stages/PictureTimeStamp.h"
#include "export/stages/RecordPictures.h"
#include "export/stages/WideTimeline.h"
#include "platform/Trace.h"
#include "storage/DriveAccess.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"
#include "telemetry/SnapshotOverlay.h"

namespace exporting {
namespace {

// Units are addressed in sectors, so one unit step adds a block's sector count, and StartBlock or
// EndBlock times it gives that block's unit.
constexpr int64_t kUnitSectors = records::kBlockSectors;

void traceNoPicture() { platform::trace("export: no picture of the range could be read and written\n"); }

// The drives the job's services name, or the raw drive access where they name none.
DriveAccess& drivesOf(const ExportServices& services) {
    return services.drives != nullptr ? *services.drives : rawDriveAccess();
}

// The items of the default-format header the reader read last.
class ReaderItems final : public UnitItems {
public:
    explicit ReaderItems(const ExportReader& reader) : reader_(reader) {}
    uint32_t itemCount() const override { return reader_.itemCount(); }
    uint32_t sectorOf(int64_t unit, uint32_t item) const override { return reader_.sectorOf(unit, item); }

private:
    const ExportReader& reader_;
};

}  // namespace

ExporterFrame::ExporterFrame(const ExportJob& job, ExportHost& host, ExportReporter& reporter,
                             const std::atomic<bool>& terminated, const ExportServices& services,
                             const BlockKind& blocks)
    : job_(job),
      blocks_(blocks),
      host_(host),
      reporter_(reporter),
      terminated_(terminated),
      services_(services),
      reader_(job, drivesOf(services), blocks) {
    // As in the run: without a caller's free-space service the system's is used.
    if (!services_.freeSpace) services_.freeSpace = systemFreeSpace();
}

std::string ExporterFrame::outputBase(const std::string& folder, const std::string& prefix) {
    // Example: folder "out/" with prefix "cam" gives "out/cam", folder "out" gives "out/cam" as
    // well, and an empty folder gives "/cam".
    if (!folder.empty() && folder.back() == '/') return folder + prefix;
    return folder + "/" + prefix;
}

bool ExporterFrame::askOverwrite(int messageText, bool disableSave) {
    // Save is turned off only while the question is open and is turned back on whatever the
    // answer.
    if (disableSave) reporter_.enableSave(false);
    const bool yes = host_.askOverwrite(messageText);
    if (disableSave) reporter_.enableSave(true);
    return yes;
}

void ExporterFrame::decline() {
    reporter_.showProgressControls(false);
    result_ = kExportDeclined;
}

bool ExporterFrame::stopWhenTerminated() {
    if (!terminated()) return false;
    reporter_.showProgressControls(false);
    result_ = kExportCancelled;
    return true;
}

void ExporterFrame::showProgressAt(uint32_t sector) {
    // Unsigned differences as the addresses are; 64-bit so a long range
    // cannot wrap the product, and never past 100.
    const uint64_t done = uint32_t(sector - job_.range.StartAddress);
    // Example: StartAddress 1000 and EndAddress 1999 give a span of 1000, so a picture at sector
    // 1500 shows 50. A sector before StartAddress wraps to a huge done and is held at 100.
    const uint64_t span = uint64_t(uint32_t(job_.range.EndAddress - job_.range.StartAddress)) + 1;
    setProgress(int(std::min<uint64_t>(done * 100 / span, 100)));
}

void ExporterFrame::setProgress(int percent) {
    // Repeated values are dropped; shownPercent_ starting at -1 lets the first value from 0 to 100
    // reach the reporter.
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    reporter_.setProgress(percent);
}

// An ExportStop keeps its code as the result. A standard exception is traced first, and it leaves
// the failure result just as anything else thrown does.
void ExporterFrame::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const ExportStop& stop) {
        result_ = stop.code;
    } catch (const std::exception& error) {
        platform::trace("export: %s\n", error.what());
        result_ = kExportFailed;
    } catch (...) {
        result_ = kExportFailed;
    }
}

void ExporterFrame::run(const std::function<bool()>& claimOutput, const std::function<void()>& work,
                        const std::function<void()>& settle) {
    // Where the output cannot be claimed nothing else runs, settle included, and the result is the
    // declined one.
    if (!claimOutput()) {
        decline();
        return;
    }
    reporter_.showProgressControls(true);
    guarded(work);
    // settle runs whatever the work threw, so it always sees the result guarded left.
    settle();
    setProgress(0);
    reporter_.showProcessing(false);
}

bool ExporterFrame::walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor) {
    return walk(firstUnit, firstItem, visitor, ReaderItems(reader_));
}

int64_t ExporterFrame::lastUnit() {
    // The extent is found only on the first call, by following headers from the start block's unit
    // to the end block's; every later call and walk reuses it.
    if (!extent_) {
        extent_ = findRecordingExtent(reader_, blocks_, int64_t(job_.range.StartBlock) * kUnitSectors,
                                      int64_t(job_.range.EndBlock) * kUnitSectors);
        if (extent_->endsEarly)
            platform::trace("export: the recording's own blocks end at the block at sector %u, before the range does\n",
                            reader_.unitSector(extent_->lastUnit));
    }
    return extent_->lastUnit;
}

bool ExporterFrame::endsBeforeRange() {
    // Called only so that extent_ is filled before it is read.
    lastUnit();
    return extent_->endsEarly;
}

bool ExporterFrame::walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor, const UnitItems& items) {
    // last lies before the end block's unit when the recording's own blocks end early, and the
    // loop stops there instead.
    const int64_t last = lastUnit();
    // Only the first unit starts at firstItem; each later unit starts at whatever unitDone
    // returned.
    uint32_t first = firstItem;
    for (int64_t unit = firstUnit; last >= unit; unit += kUnitSectors) {
        if (stopWhenTerminated()) return false;
        // For a unit listing no items, walkEnd gives 0, so none of its items is walked, but
        // unitDone still runs to read the next header.
        if (items.itemCount() == 0) {
            noteLostUnit(unit);
            visitor.unitLost(unit);
        }
        const uint32_t end = walkEnd(unit, items.itemCount());
        for (uint32_t item = first; item < end; ++item) {
            if (stopWhenTerminated()) return false;
            const WalkItem walked{unit, item, items.sectorOf(unit, item)};
            // An item whose sector lies inside its unit goes to the visitor as a picture. One
            // pointing elsewhere is counted lost only when the visitor takes it; otherwise it is
            // passed over without a trace.
            if (reader_.insideUnit(unit, walked.sector)) {
                visitor.picture(walked);
            } else if (visitor.takesItem(walked)) {
                noteLostPicture(walked.sector, PictureLoss::ItemOutsideBlock);
                visitor.pictureLost(walked);
            }
        }
        first = visitor.unitDone(unit, first);
    }
    return true;
}

uint32_t ExporterFrame::walkEnd(int64_t unit, uint32_t itemCount) const {
    // Units before the end block are walked whole. In the end block a negative EndPicture walks no
    // item, otherwise items up to EndPicture within the count: EndPicture 4 with 10 items walks
    // items 0 to 4, and with 3 items walks all three.
    if (unit < int64_t(job_.range.EndBlock) * kUnitSectors) return itemCount;
    if (job_.range.EndPicture < 0) return 0;
    return uint32_t(std::min<int64_t>(itemCount, int64_t(job_.range.EndPicture) + 1));
}

void ExporterFrame::skipUnreadable(uint32_t sector) {
    // A picture the reader marks lost counts toward the losses with the reader's cause. Any other
    // unreadable picture is only traced and leaves the result unchanged.
    if (reader_.pictureLost()) {
        noteLostPicture(sector, reader_.pictureLoss());
        return;
    }
    platform::trace("export: the picture at sector %u is of a size the recording has not and is left out\n", sector);
}

void ExporterFrame::noteLostPicture(uint32_t sector, PictureLoss cause) {
    // Every cause raises the count finishRange checks; the cause only picks the trace text, and
    // any unlisted cause is traced as unreadable.
    ++lostPictures_;
    switch (cause) {
    case PictureLoss::ImpossibleRecord:
        platform::trace("export: the picture at sector %u claims a length no record has and is lost\n", sector);
        break;
    case PictureLoss::ItemOutsideBlock:
        platform::trace("export: the item of the picture at sector %u points outside its block; the picture is lost\n",
                        sector);
        break;
    case PictureLoss::NotItsRecord:
        platform::trace("export: the sectors of the picture at sector %u hold no record of it and the picture is lost\n",
                        sector);
        break;
    case PictureLoss::PastEnd:
        platform::trace("export: the picture at sector %u lies past the end of the %s and is lost\n", sector,
                        reader_.reads().medium);
        break;
    default:
        platform::trace("export: the picture at sector %u cannot be read from the %s and is lost\n", sector,
                        reader_.reads().medium);
    }
}

void ExporterFrame::noteLostFrames(uint32_t sector, int first, int count) {
    // A negative count adds nothing to the loss count. Example: first 3 and count 2 traces frames
    // 3 to 4.
    lostPictures_ += uint64_t(std::max(count, 0));
    platform::trace("export: frames %d to %d of the group at sector %u cannot be decoded from its data and are lost\n",
                    first, first + count - 1, sector);
}

void ExporterFrame::noteLostSound(uint32_t sector) {
    ++lostPictures_;
    platform::trace("export: the sound at sector %u cannot be read and is lost\n", sector);
}

void ExporterFrame::noteLostUnit(int64_t unit) {
    // Units outside the range's blocks are no loss. The set keeps one entry per unit, so its size
    // counts distinct lost units and a unit several walks pass is traced once.
    if (unit < int64_t(job_.range.StartBlock) * kUnitSectors || unit > int64_t(job_.range.EndBlock) * kUnitSectors)
        return;
    if (!lostUnits_.insert(unit).second) return;
    // Records that this loss came before any picture was lost or written; wideFirstTime uses it.
    if (lostPictures_ == 0 && picturesWritten_ == 0) unitLostFirst_ = true;
    platform::trace("export: the block at sector %u cannot be read or lists no pictures; its pictures are lost\n",
                    reader_.unitSector(unit));
}

std::optional<ExporterFrame::UnitStart> ExporterFrame::unitStart(int64_t unit) {
    std::array<uint8_t, records::kBlockHeaderBytes> header{};
    // Reads only the unit's header bytes. A failed read, or a start time that gives no moment,
    // yields no start at all.
    if (!reader_.readSectors(header, reader_.unitSector(unit))) return std::nullopt;
    const records::ByteReader fields(header);
    const std::optional<TRecTime> start = fields.field<&TBlockHeader::StartTime>();
    const std::optional<MomentSeconds> moment = start ? recorderMoment(*start) : std::nullopt;
    if (!moment) return std::nullopt;
    const uint32_t count = fields.field<&TBlockHeader::ItemCount>().value_or(0);
    std::optional<int64_t> pictures;
    // The picture count is kept only for an item count from 1 to the block maximum, and an audio
    // part takes one item: 8 items with an audio part give 7 pictures.
    if (count >= 1 && count <= records::kMaxBlockItems)
        pictures = int64_t(count) - (fields.field<&TBlockHeader::AudioPartFlag>() == 1 ? 1 : 0);
    return UnitStart{*moment, pictures};
}

std::optional<MomentSeconds> ExporterFrame::rangeStartTime() {
    // The start block's header time comes first. Failing that, only a range beginning at block 0
    // falls back to the request, the plain entry row before the wide one.
    if (const std::optional<UnitStart> first = unitStart(int64_t(job_.range.StartBlock) * kUnitSectors))
        return first->moment;
    if (job_.range.StartBlock != 0) return std::nullopt;
    if (job_.request.Entry) return recorderMoment(job_.request.Entry->StartTime);
    if (job_.request.WideEntry) return recorderMoment(job_.request.WideEntry->StartTime);
    return std::nullopt;
}

void ExporterFrame::placeRangeStart(PicturePlaces& places, int64_t picturesAnItem) {
    // Acts only before anything has been placed; later calls leave the places as they are.
    if (places.placedAny()) return;
    const int64_t firstUnit = int64_t(job_.range.StartBlock) * kUnitSectors;
    // Item 0 is not a picture where the block just read begins with its audio part. Example:
    // StartPicture 3 with an audio part gives 2 items, which with picturesAnItem 2 put 4 pictures
    // before the start.
    const int64_t itemsBefore = int64_t(job_.range.StartPicture) - (reader_.audioPartFirst() ? 1 : 0);
    if (const std::optional<MomentSeconds> start = rangeStartTime()) {
        places.rangeStartsAt(*start, itemsBefore * picturesAnItem);
        return;
    }
    // The range begins after its recording's first block: the block before
    // gives the time line, its pictures lying before the range's first.
    if (job_.range.StartBlock <= 0) return;
    const std::optional<UnitStart> previous = unitStart(firstUnit - kUnitSectors);
    // Without the previous header, or without a valid count in it, the range start stays unplaced.
    if (!previous || !previous->pictures) return;
    // Example: 5 pictures in the previous block and 2 items before the start item put 7 pictures,
    // times picturesAnItem, ahead of the range's first. A negative itemsBefore counts as 0.
    places.rangeStartsAt(previous->moment, (*previous->pictures + std::max<int64_t>(itemsBefore, 0)) * picturesAnItem);
}

void ExporterFrame::placeLostUnit(PicturePlaces& places, int64_t unit) {
    // Looks for picture records behind the lost unit's header, no further than the walk's last
    // unit. Where none is found, up to a full block of items may have been lost.
    const std::optional<LostBlockPictures> found = picturesOfLostBlock(reader_, unit, lastUnit());
    if (!found) {
        places.blockLost(records::kMaxBlockItems);
        return;
    }
    // In the range's first block, the pictures before its start item are
    // not the range's; item 0 is the audio part where one lies before the
    // first picture.
    int64_t before = 0;
    if (unit == int64_t(job_.range.StartBlock) * kUnitSectors)
        before = std::max<int64_t>(int64_t(job_.range.StartPicture) - (found->firstBehindHeader ? 0 : 1), 0);
    places.blockLostHolding(std::max<int64_t>(found->count - before, 0));
}

int32_t ExporterFrame::wideFirstTime(std::optional<int32_t> firstLostMs, int32_t timeMs) {
    // With no unit lost before the first picture, the first lost picture's value wins over the
    // first read one's. Otherwise the record just read and the range's start time let
    // timeAtRangeStart carry the value back to the range start. Missing either time falls back to
    // the same choice.
    if (!unitLostFirst_) return firstLostMs.value_or(timeMs);
    const std::optional<TRecTime> time = records::ByteReader(reader_.record()).field<&TPictureRecord::Time>();
    const std::optional<MomentSeconds> picture = time ? recorderMoment(*time) : std::nullopt;
    const std::optional<MomentSeconds> start = rangeStartTime();
    if (!picture || !start) return firstLostMs.value_or(timeMs);
    return timeAtRangeStart(timeMs, *picture, *start);
}

bool ExporterFrame::decodes(uint32_t sector, const std::function<void()>& work) {
    // Only UndecodablePicture is caught here; any other exception passes on to the guard.
    try {
        work();
        return true;
    } catch (const UndecodablePicture& bad) {
        platform::trace(
            "export: picture %d of the record at sector %u does not decode (JPEG error #%d); the record "
            "is left out\n",
            bad.number, sector, bad.errorCode);
        return false;
    }
}

void ExporterFrame::finishRange() {
    const bool endsEarly = endsBeforeRange();
    // Complete needs a written picture, no lost unit or picture, and the recording's own blocks
    // reaching the range's end.
    if (picturesWritten_ > 0 && lostUnits_.empty() && lostPictures_ == 0 && !endsEarly) {
        result_ = kExportComplete;
        return;
    }
    // Nothing written gives the no-picture result even with no loss. Otherwise the losses are
    // traced with their counts, and the pictures written stay.
    if (picturesWritten_ == 0) {
        traceNoPicture();
        result_ = kNoPictureExported;
        return;
    }
    platform::trace("export: %zu blocks and %llu pictures of the range were lost%s; the others are kept\n",
                    lostUnits_.size(), static_cast<unsigned long long>(lostPictures_),
                    endsEarly ? ", and the recording ends before the range" : "");
    result_ = kBlocksLost;
}

void ExporterFrame::stopWithoutPicture() const {
    traceNoPicture();
    // Unwinds to the guard, which stores the code as the result.
    throw ExportStop{kNoPictureExported};
}

uint32_t ExporterFrame::readNextUnitHeader(int64_t unit) {
    // Where the next unit begins with its audio part, the walk there starts at item 1 and passes
    // over it.
    reader_.readBlockHeader(unit + kUnitSectors);
    return reader_.audioPartFirst() ? 1 : 0;
}

void ExporterFrame::clearTelemetry() {
    // Invalidates the decoder state's fix and zeroes its signals, and also clears the telemetry
    // the dialog shows.
    gps_.GpsRecord.GpsValid = 0;
    gps_.VehicleSignals = 0;
    reporter_.clearTelemetry();
}

void ExporterFrame::readPictureGps() {
    reporter_.passPictureTelemetry(telemetry::readPictureGps(reader_.record(), gps_));
}

std::optional<int> ExporterFrame::muxCamera(const QImage& decoded) {
    // A MuxType of 0 means no multiplexer, so no camera is read. Otherwise the reader decodes that
    // type of channel code from the decoded bitmap.
    const int muxType = int(job_.request.MuxType);
    if (muxType == 0) return std::nullopt;
    muxReader_.setWorkBitmap(decoded);
    muxReader_.DecodeMuxChannel(muxType);
    return muxReader_.muxChannel();
}

void ExporterFrame::drawOverlay(QImage& picture, int timeOrder) {
    // The time text is drawn first. Then the job's overlay settings are drawn, taking the signals,
    // fix and speed unit from the current decoder state.
    drawPictureTime(picture, pictureTimeText(reader_.record(), timeOrder));
    telemetry::SnapshotOverlayState overlay = job_.overlay;
    overlay.VehicleSignals = gps_.VehicleSignals;
    overlay.GpsRecord = gps_.GpsRecord;
    overlay.GpsSpeedUnit = gps_.GpsSpeedUnit;
    telemetry::DrawSnapshotOverlay(picture, job_.overlayFont, overlay);
}

}  // namespace exporting
