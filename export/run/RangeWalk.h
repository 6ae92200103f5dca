// The walk over the 2 MB units of an export's range, through the worker's
// own reader: the cancel request heard before each unit and each picture,
// the walk kept to the recording's own blocks, what the range lost
// tallied, and the result the range comes to when the walk passes its end.
#pragma once

#include <cstdint>
#include <optional>

#include "export/reading/ExportReader.h"
#include "export/reading/RecordingExtent.h"
#include "export/run/RangeTally.h"

namespace exporting {

class ExportRun;

// One picture item of a unit whose sector lies inside the range.
struct WalkItem {
    int64_t unit;   // sectors from the entry's first sector (File Mode: from the file's start)
    uint32_t item;  // index into the unit's item table
    uint32_t sector;
};

// The item table a walk goes by: that of the unit's header read last.
class UnitItems {
public:
    virtual ~UnitItems() = default;
    virtual uint32_t itemCount() const = 0;
    virtual uint32_t sectorOf(int64_t unit, uint32_t item) const = 0;
};

// What a family's walk does inside the range walk.
class UnitVisitor {
public:
    virtual ~UnitVisitor() = default;
    virtual void picture(const WalkItem& item) = 0;
    // A unit of the range whose header could not be had: none of its
    // pictures is walked. A walk that places its pictures by their count
    // hears of it before the next picture.
    virtual void unitLost(int64_t /*unit*/) {}
    // An item of the unit that points outside it, into its header or past
    // its end: no picture can be read there. When the export takes such an
    // item (a picture of its camera in its range) the picture is lost, and
    // the walk hears of it as of any lost picture.
    virtual bool takesItem(const WalkItem& /*item*/) const { return true; }
    virtual void pictureLost(const WalkItem& /*item*/) {}
    // After the unit's pictures: reads the next unit's header and returns
    // the first item to walk there.
    virtual uint32_t unitDone(int64_t unit, uint32_t firstItem) = 0;
};

class RangeWalk {
public:
    explicit RangeWalk(ExportRun& run);

    ExportRun& run() { return run_; }
    ExportReader& reader() { return reader_; }
    RangeTally& tally() { return tally_; }

    // The last unit an export walks: the range's end block, or the last
    // unit of the recording's own blocks when they end before it (its index
    // claims more than it wrote). Every walk over the range's units ends here.
    int64_t lastUnit();
    // The recording's own blocks end before the range's end block.
    bool endsBeforeRange();

    // Walks the units from firstUnit while lastUnit() is not below
    // them, the first unit from firstItem, each item up to walkEnd; a unit
    // whose table lists no items is a lost unit. False when it stopped at a
    // cancel request, true when it passed the end of the range.
    bool walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor);
    // The same walk by another item table than the default-format header's.
    bool walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor, const UnitItems& items);
    // The range walk's own end of a unit: the next unit's header, whose
    // audio part (when it has one) is item 0.
    uint32_t readNextUnitHeader(int64_t unit);
    // The item after the last one of the unit that lies in the range: the
    // unit's count, and in the range's last block the item after EndPicture.
    // The range ends by its block and picture number rather than by
    // EndAddress, which one damaged item offset of the end picture can put
    // before every picture of the range.
    uint32_t walkEnd(int64_t unit, uint32_t itemCount) const;

    // The walk passed the end of its range: complete when it wrote a
    // picture and lost no unit or picture, and the recording's blocks
    // reached the range's end. An export that wrote none is no
    // success, and ends with text 5 as no picture of its range could be
    // read and written; so does one that lost units or pictures, keeping
    // what it wrote.
    void finishRange();
    // No picture of the range can be read, before the export makes
    // anything: it ends with text 5.
    [[noreturn]] void stopWithoutPicture() const;

private:
    ExportRun& run_;
    ExportReader reader_;
    RangeTally tally_;
    std::optional<RecordingExtent> extent_;
};

}  // namespace exporting
