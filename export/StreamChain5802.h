// The chain of stream headers of a 5802 recording as its exporters follow it:
// each header names the sector of the next one, and the walk reads them one
// after the other, up to the range's last header, whose running number is
// the recording's first plus the last header's index, as a position bar
// counts it (StreamBar). A damaged stream can name a sector anywhere, or a
// header already passed, so the walk ends where a header's running number
// does not grow or passes the range's last, and where the next sector lies
// outside the recording or the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"

class TNoxTool;

namespace exporting {

// The sector of the first picture item (1 to 31) of the camera (1 to 16, the
// item's low four bits plus one); none when the header lists no picture of it.
std::optional<uint32_t> cameraPictureSector(const TBlockHeader5802& header, int camera);
// The same for a picture of any camera.
std::optional<uint32_t> anyPictureSector(const TBlockHeader5802& header);

class StreamChain5802 {
public:
    // The chain of the entry's recording on the drive, up to its header of the index.
    StreamChain5802(TNoxTool& nox, int disk, const TEntryRow5802& entry, uint32_t lastHeaderIndex);

    // The chain starts with the header in these bytes (a shorter copy reads
    // as zeros beyond its end), or with the header read at the sector.
    void startWith(std::span<const uint8_t> header);
    void startAt(uint32_t sector);

    // Moves on to the header the current one names; false, keeping the
    // current one, when the chain ends there.
    bool advance();

    const TBlockHeader5802& header() const { return header_; }

private:
    bool nextSectorInside(uint32_t sector) const;
    void take(std::span<const uint8_t> bytes);

    TNoxTool& nox_;
    int disk_;
    uint32_t firstSector_;
    uint32_t lastSector_;
    uint64_t diskSectors_;
    uint32_t lastNumber_;
    TBlockHeader5802 header_{};
};

}  // namespace exporting
