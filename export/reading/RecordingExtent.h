// How far a recording's own blocks reach into the range its index claims.
// An index can claim far more than the recording wrote (a damaged row, an
// all-zero file of terabytes): past the recording's blocks lie other
// recordings, or nothing at all. The export takes its pictures from the
// recording's own blocks only, and its walk ends where they do, however far
// the claim goes.
#pragma once

#include <cstdint>

namespace exporting {

class ExportReader;
struct BlockKind;

struct RecordingExtent {
    int64_t lastUnit;  // the last unit the export walks
    // The recording's blocks end before the range does: the rest of the
    // range lies in blocks of another recording, or in a run of units that
    // hold no block.
    bool endsEarly;
};

// Follows the headers of the units from firstUnit up to claimedLastUnit. A
// unit is the recording's own when its header lists items and its first
// picture carries the recording's key (the key of the first own unit's
// first picture); a unit whose first item is no picture record (an MPEG-4
// group) carries no key and is the recording's own unless it started before
// the recording's first own unit did. A unit that lists no items is a lost
// unit of the recording, which the walk passes; the recording ends before
// the first unit of another recording, and before a run of lost units too
// long for a damaged stretch of one recording. blocks: the kind of block
// the recording is made of.
RecordingExtent findRecordingExtent(ExportReader& reader, const BlockKind& blocks, int64_t firstUnit,
                                    int64_t claimedLastUnit);

}  // namespace exporting
