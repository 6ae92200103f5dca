// The stream headers of a range of a 5802 recording as the 5802 walk follows
// them: each header names the sector of the next one, and the walk reads
// them one after the other, as the viewer's walk does, up to the range's
// last header, whose running number is the recording's first plus the last
// header's index, as a position bar counts it (StreamBar). Running numbers
// count one a header, so a link that is broken, names no header or a header
// of another number hides headers the recording still holds: the walk then
// finds the next one by its running number, as the viewer's seek does. The
// numbers it passes over are headers lost, whose pictures never reach the
// export; a damaged stream cannot make the walk turn back or run on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "storage/DriveSectorReader.h"
#include "storage/StreamSeek.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"

class TNoxTool;

namespace exporting {

class RangeTally;

// Headers of a range that the walk could not find: running numbers from
// firstNumber, and the sector the first of them was looked for at.
struct LostHeaders {
    uint32_t firstNumber = 0;
    uint32_t count = 0;
    uint32_t sector = 0;
};
// Their pictures are lost: traced, and the export ends with text 5.
void noteLostHeaders(RangeTally& tally, const LostHeaders& lost);
// The recording's stream goes on at the sector, past the end of the drive
// or image: what it holds there is lost, traced, and the export ends with
// text 5.
void noteStreamPastEnd(RangeTally& tally, uint32_t sector);

class StreamChain5802 {
public:
    // The range of the entry's recording on the drive from its header of
    // firstHeaderIndex to its header of lastHeaderIndex.
    StreamChain5802(TNoxTool& nox, int disk, const TEntryRow5802& entry, uint32_t firstHeaderIndex,
                    uint32_t lastHeaderIndex);

    // Finds the range's first header: the header of its first index, or
    // the nearest after it when that one is lost. False when no header of
    // the range can be found.
    bool start();
    // Moves on to the next header of the range; false, keeping the current
    // one, when no header of the range follows.
    bool advance();

    const TBlockHeader5802& header() const { return header_; }
    uint32_t sector() const { return sector_; }  // the current header's
    // The header's place in the range, 0 for the range's first.
    uint32_t indexInRange() const { return header_.PositionNumber - firstNumber_; }
    // Headers of the range that could not be found right before the
    // current one (start, advance), and those after it up to the range's
    // end once the walk has ended; count 0 for none.
    const LostHeaders& lostBefore() const { return lostBefore_; }
    LostHeaders lostAfter() const;
    // The current header names its next one past the end of the drive or
    // image (an image cut short): the recording goes on where nothing can
    // be read. A link to a sector that reads, even as zeros, is no such
    // sign: the last header of a whole recording names where the recorder
    // was to write next.
    bool linksPastTheEnd();

private:
    bool take(uint32_t sector, uint32_t wanted, uint32_t lookedAt);

    DriveSectorReader sectors_;
    StreamBounds bounds_;
    uint32_t firstNumber_;
    uint32_t lastNumber_;
    std::vector<uint8_t> HeaderSearchBuffer;
    std::array<uint8_t, records::kStreamHeaderBytes> StreamBlockHeader{};
    TBlockHeader5802 header_{};
    uint32_t sector_ = 0;
    LostHeaders lostBefore_;
    bool started_ = false;
};

}  // namespace exporting
