// What of an export's range could not be had, each traced as it is met:
// the units whose pictures are lost with their header, and the pictures,
// MPEG-4 frames and sound that could not be read. An export that lost any
// ends with text 5 however much else it wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

#include "export/reading/ExportReader.h"

namespace exporting {

class ExportRun;

class RangeTally {
public:
    RangeTally(const ExportRun& run, const ExportReader& reader) : run_(run), reader_(reader) {}

    // The picture just read at the sector gives no picture: it is left out
    // of the export and the export goes on; the trace names each one. One
    // the reader could not read whole, or whose sectors hold no record of
    // it, is lost (noteLostPicture).
    void skipUnreadable(uint32_t sector);
    // A picture, or a group, of the range that could not be read whole (its
    // sectors refused or past the end, its record's length impossible, its
    // item pointing outside its block, its sectors holding no record of
    // it).
    void noteLostPicture(uint32_t sector, PictureLoss cause = PictureLoss::Refused);
    // Frames `first` to `first` + `count` - 1 of the MPEG-4 group at the
    // sector, which its decoder could not make from the group's own data.
    void noteLostFrames(uint32_t sector, int first, int count);
    // The sound of the range at the sector could not be read (its item
    // points outside its block, its sectors are refused or past the end).
    void noteLostSound(uint32_t sector);
    // A unit of the range whose header cannot be read or lists no items:
    // its pictures are lost, and the export goes on with the next unit.
    // Traced once a unit, however often a walk passes it; a unit outside
    // the range is no loss.
    void noteLostUnit(int64_t unit);

    // A unit, picture or sound of the range was lost.
    bool lostAny() const { return !lostUnits_.empty() || lostPictures_ > 0; }
    // A unit was lost before any picture was lost or written.
    bool unitLostFirst() const { return unitLostFirst_; }
    size_t lostUnits() const { return lostUnits_.size(); }
    uint64_t lostPictures() const { return lostPictures_; }

private:
    const ExportRun& run_;
    const ExportReader& reader_;
    std::set<int64_t> lostUnits_;
    bool unitLostFirst_ = false;
    uint64_t lostPictures_ = 0;
};

}  // namespace exporting
