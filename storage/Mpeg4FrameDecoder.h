// What the entry time search needs of MPEG-4 decoding: decode the MPEG-4 block
// at a sector, and the record the decode read, whose recording time the
// search then reads. A reader's decode context implements it and keeps that
// record as its own.
#pragma once

#include <cstdint>
#include <span>

class Mpeg4FrameDecoder {
public:
    virtual ~Mpeg4FrameDecoder() = default;
    // The MPEG-4 block at the sector of the drive; -1 when it cannot be read or decoded.
    virtual int DecodeDiskMpeg4(int drive, uint32_t sector, int mode) = 0;
    // The block at the sector of the recording file of File Mode row `entry`; -1 on failure.
    virtual int DecodeFileMpeg4(int entry, uint32_t sector, int mode) = 0;
    // The record the last decode read; empty when it could not read one.
    virtual std::span<const uint8_t> Mpeg4BlockHeader() const = 0;
};
