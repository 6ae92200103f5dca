/*
 * Walks an export's range unit by unit through its own reader, handing each in-range picture item
 * to a family's visitor and tallying losses. The last unit is found once from the recording's
 * extent and cached, so walks stop at the recording's own blocks. Item tables come from the header
 * read last, and the visitor's unitDone reads the next one and picks its first item. finishRange
 * turns the written count, the tally and an early end into the run's result.
 */
#include "export/run/RangeWalk.h"

#include <algorithm>

#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "platform/Trace.h"
#include "storage/DriveAccess.h"
#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

void traceNoPicture() { platform::trace("export: no picture of the range could be read and written\n"); }

DriveAccess& drivesOf(const ExportServices& services) {
    // Without drives among the services, the reader goes through the raw drive access.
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

RangeWalk::RangeWalk(ExportRun& run)
    : run_(run), reader_(run.job(), drivesOf(run.services()), run.blocks()), tally_(run, reader_) {}

int64_t RangeWalk::lastUnit() {
    // Computed on the first call only; later calls reuse the cached extent, so the early-end trace
    // appears once.
    if (!extent_) {
        const ExportRange& range = run_.range();
        extent_ =
            findRecordingExtent(reader_, run_.blocks(), unitOfBlock(range.StartBlock), unitOfBlock(range.EndBlock));
        if (extent_->endsEarly)
            platform::trace("export: the recording's own blocks end at the block at sector %u, before the range does\n",
                            reader_.unitSector(extent_->lastUnit));
    }
    return extent_->lastUnit;
}

bool RangeWalk::endsBeforeRange() {
    lastUnit();
    return extent_->endsEarly;
}

bool RangeWalk::walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor) {
    return walk(firstUnit, firstItem, visitor, ReaderItems(reader_));
}

bool RangeWalk::walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor, const UnitItems& items) {
    const int64_t last = lastUnit();
    // Only the first unit starts at firstItem; each later unit starts at the item unitDone
    // returned.
    uint32_t first = firstItem;
    for (int64_t unit = firstUnit; last >= unit; unit += kUnitSectors) {
        if (run_.stopWhenTerminated()) return false;
        // An empty table still reaches unitDone, so the next header is read and the walk goes on.
        if (items.itemCount() == 0) {
            tally_.noteLostUnit(unit);
            visitor.unitLost(unit);
        }
        const uint32_t end = walkEnd(unit, items.itemCount());
        for (uint32_t item = first; item < end; ++item) {
            if (run_.stopWhenTerminated()) return false;
            const WalkItem walked{unit, item, items.sectorOf(unit, item)};
            // An item outside its unit is counted as lost only when the visitor takes it; other
            // such items are passed over silently.
            if (reader_.insideUnit(unit, walked.sector)) {
                visitor.picture(walked);
            } else if (visitor.takesItem(walked)) {
                tally_.noteLostPicture(walked.sector, PictureLoss::ItemOutsideBlock);
                visitor.pictureLost(walked);
            }
        }
        first = visitor.unitDone(unit, first);
    }
    return true;
}

uint32_t RangeWalk::readNextUnitHeader(int64_t unit) {
    reader_.readBlockHeader(unit + kUnitSectors);
    // Returning 1 skips item 0 when the next header puts its audio part first.
    return reader_.audioPartFirst() ? 1 : 0;
}

uint32_t RangeWalk::walkEnd(int64_t unit, uint32_t itemCount) const {
    const ExportRange& range = run_.range();
    // Units before the end block walk every item. In the end block, EndPicture 4 with 10 items
    // gives 5, and a negative EndPicture gives none.
    if (unit < unitOfBlock(range.EndBlock)) return itemCount;
    if (range.EndPicture < 0) return 0;
    return uint32_t(std::min<int64_t>(itemCount, int64_t(range.EndPicture) + 1));
}

void RangeWalk::finishRange() {
    const bool endsEarly = endsBeforeRange();
    const uint64_t written = run_.picturesWritten();
    // Complete needs all three: something written, nothing lost, and the recording reaching the
    // range's end.
    if (written > 0 && !tally_.lostAny() && !endsEarly) {
        run_.setResult(kExportComplete);
        return;
    }
    if (written == 0) {
        traceNoPicture();
        run_.setResult(kNoPictureExported);
        return;
    }
    platform::trace("export: %zu blocks and %llu pictures of the range were lost%s; the others are kept\n",
                    tally_.lostUnits(), static_cast<unsigned long long>(tally_.lostPictures()),
                    endsEarly ? ", and the recording ends before the range" : "");
    run_.setResult(kBlocksLost);
}

void RangeWalk::stopWithoutPicture() const {
    traceNoPicture();
    throw ExportStop{kNoPictureExported};
}

}  // namespace exporting
