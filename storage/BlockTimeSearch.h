// The search for the pictures of one second inside a recording made of 2 MB
// blocks (default-format and wide disks, recording files of either): the
// first block whose last picture reaches the second, then its first picture
// of that second, by the pictures' own times (a header's times are not
// looked at: a header that lists its pictures places them whatever times it
// gives). Blocks and pictures that cannot be read are passed for the nearest
// ones that can, on either side, so that damage costs only the seconds whose
// own pictures it took. Each kind of recording reads its blocks through
// RecordingBlocks.
#pragma once

#include <cstdint>

#include "storage/RecorderMoments.h"

// What a search found of the second it looked for.
enum class SecondFound {
    Picture,       // a picture of that second, at Position
    PicturesLost,  // the pictures that could be of that second cannot be read
    NotHeld,       // the pictures around it can be read, and none is of that second
    NoDate,        // a time read passed the range checks but is no date: the caller raises the conversion error
};

struct SecondSearchResult {
    SecondFound found = SecondFound::NotHeld;
    uint32_t Position = 0;  // with Picture: the position bar's position that shows it
};

// The blocks of one recording as the search reads them, counted from its first.
class RecordingBlocks {
public:
    enum class Read { Lost, NoDate, Done };
    struct Picture {
        Read read = Read::Lost;
        TDateTime time = 0;
    };

    virtual ~RecordingBlocks() = default;
    // The blocks the search looks through: those the recording holds of what
    // its row claims.
    virtual uint32_t blockCount() const = 0;
    // The row claims blocks past those, which cannot be read.
    virtual bool claimGoesOn() const = 0;
    // The pictures the block's header lists; 0 when it holds no header.
    virtual uint32_t readBlock(uint32_t block) = 0;
    // Picture i (0 its first) of the block read last.
    virtual Picture readPicture(uint32_t picture) = 0;
    // The position bar's position that shows picture i of the block read last.
    virtual uint32_t position(uint32_t block, uint32_t picture) const = 0;
};

SecondSearchResult searchSecond(RecordingBlocks& blocks, TDateTime t);

// The first of the positions a picture fetch shows item `item` of a block of
// `items` items at: the fetch takes item position x items / positionsPerBlock,
// rounded down, so the item's positions begin at item x positionsPerBlock /
// items rounded up (the plain product, rounded down, shows the item before
// wherever items does not divide the positions).
uint32_t firstPositionOfItem(uint32_t block, uint32_t item, uint32_t items, uint32_t positionsPerBlock);
