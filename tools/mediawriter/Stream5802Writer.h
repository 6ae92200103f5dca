// The recordings of a 5802-family disk: a chain of 512-byte stream headers,
// each followed by the audio part and the pictures it lists, linked by the
// sector of the next header. Nothing outside the chain says where it begins:
// a reader finds its first header in the data area. One header stands for
// one second of recording; its position number counts up by one through a
// recording. Alarms are marked in the headers they cover.
//
// Use: after Disk5802Writer::finish(), make a Stream5802Writer on its image,
// add recordings (each may restart the position numbers or jump in time, so
// the library splits them), then finish(), which ends the chain.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/records/RecTime.h"
#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

struct Alarm5802 {
    uint32_t firstHeader = 0;  // index within the recording
    uint32_t headers = 1;
    uint8_t event = 3;         // 1 "Sensor", 2 "V-Loss", 3 "Motion"
    uint8_t channel = 1;       // 1..16
};

struct StreamRecording5802 {
    TRecTime2000 start{6, 3, 7, 0, 9, 5, 3, 0};
    uint32_t headers = 5;
    uint32_t firstPosition = 1;
    uint8_t channels = 4;           // 1..16: pictures take channels 1..channels in turn
    uint8_t framesPerHeader = 1;    // pictures per header = channels x frames (at most 31)
    // The title the pictures of channel n carry is entry n - 1; an empty
    // entry gives "CAMERA n".
    std::array<std::string, 16> titles{};
    bool audio = true;
    // Without pictures (and audio) a header is one sector: long chains for
    // the walk's limits and its benchmark cost little to write.
    bool pictures = true;
    uint16_t width = 704;
    uint16_t height = 288;
    std::vector<Alarm5802> alarms;
    // Items count their sectors from the header's base sector, which recorders
    // set apart from the header's own sector; the distance is kept different
    // from 0 so that a reader counting from the header's sector goes wrong
    // (negative: the base lies after the header).
    int16_t baseSectorsBeforeHeader = 2;
    // Sectors left empty after header h's parts (entry h; none past the
    // list), as pictures of changing sizes space a recorder's headers
    // unevenly: the sector a position's header lies at then no longer
    // follows from the recording's bounds.
    std::vector<uint32_t> sectorsAfterHeader;
};

struct WrittenHeader5802 {
    uint32_t sector;
    uint32_t positionNumber;
    TRecTime2000 time;
    std::vector<uint32_t> pictureSectors;
};

struct WrittenStream5802 {
    std::vector<WrittenHeader5802> headers;
};

class Stream5802Writer {
public:
    // The chain starts at firstSector.
    Stream5802Writer(SparseImage& image, uint32_t firstSector = 64);

    WrittenStream5802 addRecording(const StreamRecording5802& recording);
    // Sectors skipped before the next header (a gap the chain jumps over).
    void skipSectors(uint32_t sectors) { next_ += sectors; }

    // Writes the last header, linked to nothing.
    void finish();

    uint32_t firstSector() const { return first_; }

private:
    // Writes the header before this one, now that its next-header sector is
    // known; each header is written once and never read back from the image.
    void link(uint32_t headerSector, const std::vector<uint8_t>& header);
    void writePendingHeader(uint32_t nextSector);

    SparseImage& image_;
    uint32_t first_;
    uint32_t next_;
    uint32_t pendingSector_ = 0;
    std::vector<uint8_t> pendingHeader_;
};

}  // namespace mediawriter
