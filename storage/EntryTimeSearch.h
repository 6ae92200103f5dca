// The position of a picture recorded in a second inside one recording of a
// default-format disk or of a recording file (300 positions a 2 MB block),
// by the search of BlockTimeSearch over the blocks the recording holds of
// its row's claim. The search reads block headers into the caller's header
// buffer, and pictures and MPEG-4 groups through the disk access object it
// is given into a stream of its own, the groups then decoded by the caller's
// MPEG-4 decoder; it takes each time from the record it read itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "storage/BlockTimeSearch.h"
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

// The row's bounds and times, and the second looked for.
struct EntrySought {
    uint32_t firstSector = 0;  // disks only
    uint32_t lastSector = 0;
    TDateTime start = 0;
    TDateTime end = 0;
    TDateTime t = 0;
};

SecondSearchResult SearchDiskEntryTime(const EntrySearchContext& context, int drive, bool isJpeg,
                                       const EntrySought& sought);
// The same inside the recording file at path, of default-format blocks (an
// NVR file's wide blocks are searched as a wide recording is).
SecondSearchResult SearchFileEntryTime(const EntrySearchContext& context, bool isJpeg, const std::string& path,
                                       const EntrySought& sought);

// The recording time of a picture record or of an MPEG-4 block (both keep a
// TRecTime at byte 12), in the packing of PackedToDateTime2; byte 2 of time
// keeps what it held. A record too short to hold the time gives date 0.
void GetPictureDate(std::span<const uint8_t> record, uint32_t& date, uint32_t& time);
