// The position of the picture recorded at a moment inside one recording of a
// default-format disk or of a recording file (300 positions a 2 MB block):
// the block is found by interpolation and stepping, then the picture by
// interpolation and stepping picture by picture. The search reads block
// headers into the caller's header buffer, and pictures and MPEG-4 groups
// through the disk access object it is given into a stream of its own, the
// groups then decoded by the caller's MPEG-4 decoder; it takes each time from
// the record it read itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "storage/RecorderMoments.h"

class TNoxTool;
class Mpeg4FrameDecoder;
struct TRecordingFacts;

struct EntrySearchContext {
    TNoxTool& Tool;
    std::span<uint8_t> BlockHeader;  // at least 2048 bytes; file headers are read 2060 bytes long when it holds them
    Mpeg4FrameDecoder* Mpeg4;        // needed for MPEG-4 recordings only
    TRecordingFacts& Facts;          // what the headers and pictures read say about the recording
};

struct EntrySearchResult {
    // The scroll position to move to; none when the block found lists no items.
    std::optional<uint32_t> Position;
    // A header or picture time is no date: the caller raises the conversion error.
    bool DateError = false;
    // A block the search had to read holds no block header (its sectors
    // cannot be read, or are blank): the caller reports the read error.
    bool ReadError = false;
};

// maxpos is the entry's last position; s and e its start and end moments.
EntrySearchResult SearchDiskEntryTime(const EntrySearchContext& context, int drive, bool isJpeg, uint32_t maxpos,
                                      uint32_t firstSector, TDateTime s, TDateTime e, TDateTime t);
// The same inside the recording file at path, of default-format blocks (an
// NVR file's wide blocks are searched as a wide recording is).
EntrySearchResult SearchFileEntryTime(const EntrySearchContext& context, bool isJpeg, uint32_t maxpos,
                                      const std::string& path, TDateTime s, TDateTime e, TDateTime t);

// The recording time of a picture record or of an MPEG-4 block (both keep a
// TRecTime at byte 12), in the packing of PackedToDateTime2; byte 2 of time
// keeps what it held. A record too short to hold the time gives date 0.
void GetPictureDate(std::span<const uint8_t> record, uint32_t& date, uint32_t& time);
