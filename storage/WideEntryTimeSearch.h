// The position of a picture recorded in a second inside one recording of
// wide blocks (on a wide disk, or in an NVR recording file), by the search
// of BlockTimeSearch over the blocks the recording holds of its row's claim.
// The position counts the positions of the recording's bar: 250 a block on a
// wide disk, 300 in a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "storage/BlockTimeSearch.h"
#include "storage/RecorderMoments.h"

class TNoxTool;
struct TRecordingFacts;

// The row's sectors and times, and the second looked for.
struct WideEntrySought {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
    TDateTime start = 0;
    TDateTime end = 0;
    TDateTime t = 0;
};

// wideHeader: the caller's WideBlockHeader (2048 bytes), which keeps the
// header read last; facts receive what the pictures read say about the
// recording.
SecondSearchResult SearchWideEntryTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader, int drive,
                                       const WideEntrySought& sought);

// The same inside the NVR recording file at path, of fileBytes bytes, with
// the row's times start and end.
SecondSearchResult SearchWideFileTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader,
                                      const std::string& path, uint64_t fileBytes, TDateTime start, TDateTime end,
                                      TDateTime t);
