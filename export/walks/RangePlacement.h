// Where a walk's placed pictures count from, read off the blocks around the
// range: the time the range began and the pictures of its first block
// before it, the pictures a block lost with its header held, and the time
// value a wide camera's frames count from.
#pragma once

#include <cstdint>
#include <optional>

namespace exporting {

class PicturePlaces;
class RangeWalk;

// Before the first picture is placed: where the range begins, by the
// time its first block began (its header's, which still reads where it
// lists no pictures; for a disk recording's first block, its entry
// row's; for a later block whose header is gone, the block before it,
// whose pictures then lie before the range's) and the range's pictures
// before its start item (item 0 is none where the block just read
// begins with its audio part).
// `picturesAnItem`: the pictures, or frames, each item holds.
void placeRangeStart(RangeWalk& rangeWalk, PicturePlaces& places, int64_t picturesAnItem = 1);

// A unit of the range lost with its header, for an export whose
// pictures each take a slot: the picture records still found behind the
// header tell how many of the range's pictures it held, and they keep
// their slots; where none is found, at most a block's worth were lost,
// and the next picture goes where its time puts it.
void placeLostUnit(RangeWalk& rangeWalk, PicturePlaces& places, int64_t unit);

// The time value a wide camera's frames count from, given that of its
// first picture lost (if one was) and that of its first picture read,
// just read: the first of them, or where a block of the range was lost
// before any picture, the value the camera's first picture of the range
// had by the time the range began (timeAtRangeStart).
int32_t wideFirstTime(RangeWalk& rangeWalk, std::optional<int32_t> firstLostMs, int32_t timeMs);

}  // namespace exporting
