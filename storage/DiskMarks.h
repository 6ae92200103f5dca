// What recognition tells the disk families apart by, and how a family says
// which marks are its own. Each disk family lists its marks in its
// description; recognition tries every family's marks in the order they
// give, and the first mark a disk carries decides its family.
#pragma once

#include <array>
#include <cstdint>

#include "storage/SectorReader.h"
#include "storage/records/AreaLabel.h"

class TNoxTool;

namespace storage {

using Sector = std::array<uint8_t, SectorReader::kSectorBytes>;

// The sectors the marks are read from: sector 0 (also read as an area label)
// and the tag sector; an unreadable tag sector stays zero and matches nothing.
struct DiskMarks {
    Sector sector0{};
    Sector tagSector{};
    TAreaLabel label{};
};

// One look at the disk with its trace line (drive, then the record's area 1
// base); several families' marks may share it. `prepare`, when set, fills
// the record from the disk before the line is written.
struct DiskProbe {
    const char* line;
    void (*prepare)(TNoxTool& tool, int drive, const DiskMarks& marks);
};

extern const DiskProbe kSignatureProbe;  // sector 0's first bytes
extern const DiskProbe kTagProbe;        // the tag sector
extern const DiskProbe kLabelProbe;      // sector 0 as an area label

struct DiskMark {
    // Where the mark comes among all families' marks: a disk that carries
    // several keeps the family of the lowest, and the trace says so.
    int order;
    const char* models;
    const DiskProbe* probe;
    bool (*carries)(const DiskMarks& marks);
    // The areas the family sets when the mark decides; null when the probe set them.
    void (*takeAreas)(TNoxTool& tool, int drive, const DiskMarks& marks);
    const char* takenText;
};

// The tag is compared as a zero-terminated string, so its terminator must be on disk too.
bool holdsTerminatedTag(const uint8_t* bytes, const char* tag);
bool carriesTag(const DiskMarks& marks, const char* tag);

// The areas of a disk recognised by its tag sector.
void takeTagAreas(TNoxTool& tool, int drive, const DiskMarks& marks);

}  // namespace storage
