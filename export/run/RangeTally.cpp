/*
 * Counts and traces what an export's range loses. Pictures, undecodable frames and unreadable
 * sound all add to one lost-picture counter. Units go into a set, so each unit is counted and
 * traced once. The reader supplies the cause of a picture's loss and the medium named in traces.
 * The run supplies the range bounds and the number of pictures already written.
 */
#include "export/run/RangeTally.h"

#include <algorithm>

#include "export/run/ExportRun.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {


}  // namespace

void RangeTally::skipUnreadable(uint32_t sector) {
    // Only a picture the reader marked as lost is counted; any other unreadable picture is just
    // left out, with a trace and no count.
    if (reader_.pictureLost()) {
        noteLostPicture(sector, reader_.pictureLoss());
        return;
    }
    platform::trace("export: the picture at sector %u is of a size the recording has not and is left out\n", sector);
}

void RangeTally::noteLostPicture(uint32_t sector, PictureLoss cause) {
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

void RangeTally::noteLostFrames(uint32_t sector, int first, int count) {
    // A negative count is clamped to zero, so the counter never shrinks.
    lostPictures_ += uint64_t(std::max(count, 0));
    platform::trace("export: frames %d to %d of the group at sector %u cannot be decoded from its data and are lost\n",
                    first, first + count - 1, sector);
}

void RangeTally::noteLostSound(uint32_t sector) {
    ++lostPictures_;
    platform::trace("export: the sound at sector %u cannot be read and is lost\n", sector);
}

void RangeTally::noteLostUnit(int64_t unit) {
    const ExportRange& range = run_.range();
    // Bounds are inclusive: a unit in either the start block or the end block is still part of the
    // range.
    if (unit < unitOfBlock(range.StartBlock) || unit > unitOfBlock(range.EndBlock)) return;
    // A unit already in the set was traced before; insert reports false and nothing more happens.
    if (!lostUnits_.insert(unit).second) return;
    // Marks the case where the range's first loss is a whole unit, seen before any picture was
    // lost or written.
    if (lostPictures_ == 0 && run_.picturesWritten() == 0) unitLostFirst_ = true;
    platform::trace("export: the block at sector %u cannot be read or lists no pictures; its pictures are lost\n",
                    reader_.unitSector(unit));
}

}  // namespace exporting
