// What a reader of MPEG-4 groups needs of their decoding: where a group lies,
// whether the decoding holds it already (its record then need not be read
// again), the decode of a group from the record its reader read, and the
// record decoded last, whose recording time the time search reads. The
// decoding reads nothing itself: each reader reads the groups through the
// tool it is given (Mpeg4GroupReads.h) into a record of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// A group on a drive, or in a recording file at byte sector x 512.
struct Mpeg4GroupPlace {
    bool file = false;
    int drive = -1;
    std::string path = {};
    uint32_t sector = 0;

    static Mpeg4GroupPlace onDisk(int drive, uint32_t sector) { return {.drive = drive, .sector = sector}; }
    static Mpeg4GroupPlace inFile(const std::string& path, uint32_t sector) {
        return {.file = true, .path = path, .sector = sector};
    }
    bool operator==(const Mpeg4GroupPlace&) const = default;
};

class Mpeg4FrameDecoder {
public:
    virtual ~Mpeg4FrameDecoder() = default;
    // The group at the place is the one held: a decode of it needs no record.
    virtual bool holds(const Mpeg4GroupPlace& place) const = 0;
    // The group at the place decoded. record: the group's record as its
    // reader read it, which only a group that is not held needs (empty: it
    // could not be read). -1 when it cannot be read or decoded.
    virtual int decodeGroup(const Mpeg4GroupPlace& place, std::span<const uint8_t> record, int mode) = 0;
    // The record the last decode took; empty when it could not be read.
    virtual std::span<const uint8_t> Mpeg4BlockHeader() const = 0;
};
