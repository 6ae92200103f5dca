/*
 * Follows a 5802 recording's stream headers from the range's first running number to its last, one
 * header at a time by each header's link to the next sector, and falls back to a search by running
 * number when the link leads elsewhere. start must find the first header before advance can move
 * on, and every header accepted passes through take, which records the numbers skipped since the
 * one wanted as lostBefore. The StreamBlockHeader buffer holds the header just read and is shared
 * by the link read and the search.
 */
#include "export/walks/StreamChain5802.h"

#include <array>

#include "export/run/RangeTally.h"
#include "platform/Trace.h"
#include "storage/StreamSeek.h"

namespace exporting {

// Both ends are running numbers: the entry's first position plus what the position bar counts for
// each header index.
StreamChain5802::StreamChain5802(TNoxTool& nox, int disk, const TEntryRow5802& entry, uint32_t firstHeaderIndex,
                                 uint32_t lastHeaderIndex)
    : sectors_(nox, disk),
      bounds_(StreamBounds::fromRow5802(entry)),
      firstNumber_(entry.FirstPosition + StreamBar{bounds_, 0}.headerIndex(firstHeaderIndex)),
      lastNumber_(entry.FirstPosition + StreamBar{bounds_, 0}.headerIndex(lastHeaderIndex)),
      HeaderSearchBuffer(kHeaderSearchBytes) {}

bool StreamChain5802::start() {
    // A range whose last number lies below its first has no header to find.
    if (lastNumber_ < firstNumber_) return false;
    const std::optional<uint32_t> found = seekStreamHeaderOnward(sectors_, {HeaderSearchBuffer, StreamBlockHeader},
                                                                 bounds_, firstNumber_ - bounds_.FirstPosition);
    // The search is given the first number as an offset from the bounds' first position.
    return found && take(*found, firstNumber_, bounds_.FirstSector);
}

bool StreamChain5802::advance() {
    if (header_.PositionNumber >= lastNumber_) return false;
    const uint32_t wanted = header_.PositionNumber + 1;
    const uint32_t link = header_.NextHeaderSector;
    // nextStreamHeader overwrites the buffer; this copy puts the current header back when the
    // linked header is not the wanted number, so the search by number starts from the current
    // header.
    const std::array<uint8_t, records::kStreamHeaderBytes> current = StreamBlockHeader;
    const std::optional<uint32_t> next = nextStreamHeader(sectors_, StreamBlockHeader, sector_, bounds_.LastSector);
    // The link is passed as lookedAt, so headers skipped here are reported at the sector the
    // current header pointed to.
    if (next && TBlockHeader5802::read(StreamBlockHeader)->PositionNumber == wanted) return take(*next, wanted, link);
    StreamBlockHeader = current;
    const std::optional<uint32_t> found =
        followingStreamHeader(sectors_, {HeaderSearchBuffer, StreamBlockHeader}, bounds_, sector_);
    return found && take(*found, wanted, link);
}

// The header in StreamBlockHeader, read at the sector, becomes the current
// one when its running number lies between the one wanted (looked for at
// lookedAt) and the range's last; those it passes over are lost.
bool StreamChain5802::take(uint32_t sector, uint32_t wanted, uint32_t lookedAt) {
    const TBlockHeader5802 read = *TBlockHeader5802::read(StreamBlockHeader);
    // A number below the wanted one would turn the walk back and one past the range's last would
    // run it on, so both are refused; wanted 104 and read 107 takes it with 3 lost.
    if (read.PositionNumber < wanted || read.PositionNumber > lastNumber_) return false;
    lostBefore_ = {.firstNumber = wanted, .count = read.PositionNumber - wanted, .sector = lookedAt};
    started_ = true;
    header_ = read;
    sector_ = sector;
    return true;
}

LostHeaders StreamChain5802::lostAfter() const {
    if (lastNumber_ < firstNumber_) return {};
    // No header was ever taken, so the whole range is lost: numbers 100 to 103 give count 4 at the
    // bounds' first sector.
    if (!started_) return {.firstNumber = firstNumber_, .count = lastNumber_ - firstNumber_ + 1, .sector = bounds_.FirstSector};
    return {.firstNumber = header_.PositionNumber + 1,
            .count = lastNumber_ - header_.PositionNumber,
            .sector = header_.NextHeaderSector};
}

bool StreamChain5802::linksPastTheEnd() {
    // The link is widened to 64 bits before it is compared with the drive's sector count.
    return started_ && uint64_t(header_.NextHeaderSector) >= sectors_.sectorCount();
}

void noteLostHeaders(RangeTally& tally, const LostHeaders& lost) {
    if (lost.count == 0) return;
    platform::trace("export: the stream headers %u to %u of the range cannot be found; their pictures are lost\n",
                    lost.firstNumber, lost.firstNumber + (lost.count - 1));
    // A run of lost headers is noted once, at the sector where the first was looked for.
    tally.noteLostPicture(lost.sector);
}

void noteStreamPastEnd(RangeTally& tally, uint32_t sector) {
    platform::trace("export: the stream goes on at sector %u, past the end of the disk; what the recording holds "
                    "there cannot be read\n",
                    sector);
    tally.noteLostPicture(sector, PictureLoss::PastEnd);
}

}  // namespace exporting
