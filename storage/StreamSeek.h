// Seeking in the stream of a 5802-family disk, whose pictures are found
// through 512-byte stream headers at the start of sectors: the header at a
// scroll position, and the position at a moment. Both read only sectors of the
// disk and work in buffers the caller passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/RecorderMoments.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"

class SectorReader;

// The window one header search reads, and what one search by running
// number reads at most: 8192 sectors, 4 MB.
inline constexpr uint32_t kHeaderSearchSectors = 8192;
inline constexpr size_t kHeaderSearchBytes = size_t(kHeaderSearchSectors) * records::kStreamHeaderBytes;

// The caller's HeaderSearchBuffer (kHeaderSearchBytes; a smaller buffer
// searches a smaller window) and StreamBlockHeader (512 bytes: the header
// found last).
struct StreamSearchBuffers {
    std::span<uint8_t> HeaderSearchBuffer;
    std::span<uint8_t> StreamBlockHeader;
};

// The bounds of one recording's stream, as a TEntryRow5802 (or the entry built
// from an alarm record) gives them.
struct StreamBounds {
    uint32_t FirstPosition;
    uint32_t LastPosition;
    uint32_t FirstSector;
    uint32_t LastSector;

    // From the first 16 bytes of a TEntryRow5802.
    static StreamBounds fromRow5802(const uint8_t* row);
    static StreamBounds fromRow5802(const TEntryRow5802& row) {
        return {row.FirstPosition, row.LastPosition, row.FirstSector, row.LastSector};
    }
};

// Where a recording's stream headers lie on a position bar: the first at the
// bar's minimum, then one header a position, the last at the minimum plus
// the recording's span of position numbers. Every bar that shows a stream
// (the main form's, whose minimum is 1, and the export dialog's two, whose
// minimum is 0) and everything that walks a range of it counts by this.
struct StreamBar {
    StreamBounds bounds;
    int64_t minimum = 0;

    // The header's index in the recording (0 the first), kept inside it.
    uint32_t headerIndex(int64_t position) const;
    // The bar position of the header with the running number.
    int64_t position(uint32_t positionNumber) const;
};

// The recording's header of the index (0 its first; an index past its last
// is its last) into StreamBlockHeader, with its sector: the header whose
// running number is the first one plus the index. The interpolated sector
// only starts the search, since headers lie as far apart as their pictures
// are long; probes close in on the number between the recording's sectors,
// and the last few headers are followed along the chain, or where a link is
// broken, to the next header on the disk. A damaged stream gives the nearest
// header before it inside the recording; none, with StreamBlockHeader
// unchanged, when the recording's sectors hold no header. A header outside
// the recording's sectors is never taken. One search reads at most 4 MB,
// whatever the sectors claim.
std::optional<uint32_t> seekStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers,
                                         const StreamBounds& bounds, uint32_t headerIndex);
// The same search, for those that follow a recording past a header it
// lost: the header of the index, or when that one cannot be found, the
// nearest found after it. None, with StreamBlockHeader unchanged, when no
// header at or after it is found.
std::optional<uint32_t> seekStreamHeaderOnward(SectorReader& sectors, const StreamSearchBuffers& buffers,
                                               const StreamBounds& bounds, uint32_t headerIndex);

// The header after the one in StreamBlockHeader, which was read from
// `sector`, by its running number, as far as the disk holds it: the one
// with the next number, found along the chain or, where a link is broken
// or that header lost, as the next header on the disk after it; when that
// one is lost, the nearest found after it. It replaces StreamBlockHeader
// and its sector is returned; none, with StreamBlockHeader unchanged, when
// no later header of the recording is found within the search's reading.
std::optional<uint32_t> followingStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers,
                                              const StreamBounds& bounds, uint32_t sector);

// The neighbours in the chain of the header in StreamBlockHeader, which was
// read from `sector`: the one it names as next, or the one that names it.
// Each is taken only when it lies inside the recording's sectors (the
// next one after the header, up to lastSector; the one before from
// firstSector on) and is a stream header; it then replaces StreamBlockHeader
// and its sector is returned. The header before is looked for in the two
// windows below the header, nearest first, reading no further back than it. None at either end of the chain
// or of the recording, StreamBlockHeader unchanged.
std::optional<uint32_t> nextStreamHeader(SectorReader& sectors, std::span<uint8_t> StreamBlockHeader, uint32_t sector,
                                         uint32_t lastSector);
std::optional<uint32_t> previousStreamHeader(SectorReader& sectors, const StreamSearchBuffers& buffers, uint32_t sector,
                                             uint32_t firstSector);

struct StreamTimeResult {
    uint32_t PositionNumber = 0;  // of the header found for the moment
    bool DateError = false;       // a header time is no date: the caller raises the conversion error
};

// The position number of the stream header found for moment t between the
// sectors lo and hi, with s and e the recording's start and end moments.
StreamTimeResult SearchDiskStreamTime(SectorReader& sectors, const StreamSearchBuffers& buffers, uint32_t lo,
                                      uint32_t hi, TDateTime s, TDateTime e, TDateTime t);
