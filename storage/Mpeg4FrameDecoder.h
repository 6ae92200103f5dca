// What the entry time search needs of MPEG-4 decoding: decode the MPEG-4 block
// at a sector so that its recording time can be read. A reader's decode
// context implements it; the decode leaves the block read last in its disk
// tool's BlockBuffer, whose time the search then reads.
#pragma once

#include <cstdint>

class Mpeg4FrameDecoder {
public:
    virtual ~Mpeg4FrameDecoder() = default;
    // The MPEG-4 block at the sector of the drive; -1 when it cannot be read or decoded.
    virtual int DecodeDiskMpeg4(int drive, uint32_t sector, int mode) = 0;
    // The block at the sector of the recording file of File Mode row `entry`; -1 on failure.
    virtual int DecodeFileMpeg4(int entry, uint32_t sector, int mode) = 0;
};
