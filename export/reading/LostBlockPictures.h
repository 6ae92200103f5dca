// How many pictures a block whose header is lost held. An imager that could
// not read the header leaves its sectors zero-filled, but the block's
// picture records may still lie behind it, each beginning at a sector with
// the picture record's own start: counted in sector order, they tell how
// many slots the block's pictures take, where the pictures' whole-second
// times alone could put the next picture up to a second early.
#pragma once

#include <cstdint>
#include <optional>

#include "export/reading/ExportReader.h"

namespace exporting {

struct LostBlockPictures {
    int64_t count;
    // The first record lies right behind the header: no audio part, which
    // comes first where a block has one, lies before it.
    bool firstBehindHeader;
};

// The picture records found in the unit behind its header: each begins a
// sector with a possible length, ends inside the unit and carries a time
// that is a date not before the one found before it; the search steps over
// each record found. A block's free tail may still hold the records of
// another recording (a disk written over, a clock set back): a record dated
// before the last picture of the block before, or after the first picture
// of the block after (where those blocks of the recording read), is not the
// block's. None when a part of the unit cannot be read (the count would be
// short) or it holds no picture record; never more than a block lists.
// lastUnit: the recording's last unit.
std::optional<LostBlockPictures> picturesOfLostBlock(ExportReader& reader, int64_t unit, int64_t lastUnit);

}  // namespace exporting
