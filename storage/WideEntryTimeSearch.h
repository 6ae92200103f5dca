// The position of the picture recorded at a moment inside one recording of
// wide blocks (on a wide disk, or in an NVR recording file): a binary search
// over the positions of its blocks, 300 a block, each probe reading the
// block's header and the picture its position names. The result counts the
// positions of the recording's bar: 250 a block on a wide disk, 300 in a file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "storage/RecorderMoments.h"

class TNoxTool;
struct TRecordingFacts;

// No search takes more probes; a binary search over the largest recording
// needs fewer than 40.
inline constexpr int kWideSearchProbeCap = 64;

struct WideSearchResult {
    // Where the last probe stood; none when a probed block lists no items.
    std::optional<uint32_t> Position;
    // A probed block lists no items: its header's sectors are blank or
    // cannot be read, and the caller reports the read error the view shows.
    bool ReadError = false;
    // A picture time passed the range checks but is no date: the caller
    // raises the conversion error.
    bool DateError = false;
    int Probes = 0;
};

// wideHeader: the caller's WideBlockHeader (2048 bytes), which keeps the
// header probed last; the disk access object's picture buffer keeps the
// picture read last.
// facts receive what the pictures read say about the recording.
WideSearchResult SearchWideEntryTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader, int drive,
                                     uint32_t firstSector, uint32_t lastSector, TDateTime t);

// The same inside the NVR recording file at path, of fileBytes bytes.
WideSearchResult SearchWideFileTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader,
                                    const std::string& path, uint64_t fileBytes, TDateTime t);
