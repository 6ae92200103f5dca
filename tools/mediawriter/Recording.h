// The plain description of a recording that a test or the sample-disk tool
// asks the writer for, and the account of where the writer put it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/records/RecTime.h"
#include "tools/mediawriter/GpsSegmentWriter.h"

namespace mediawriter {

// The recording types of the recorder's menus; entry rows store them minus one.
enum class RecordingType : uint8_t { Manual = 1, AlarmMotion = 2, RecIn = 3, Timer = 4 };

// The journey of an in-vehicle recording: every picture carries the fix of
// its second in a GPS segment of one payload kind, and a signal byte.
struct GpsTrack {
    GpsPayloadKind kind = GpsPayloadKind::Record;
    GpsFix start;  // the fix of the first second; its time is the recording's
    // How far the fix moves each second, in ten-thousandths of a minute.
    int32_t latitudeStepPerSecond = 0;
    int32_t longitudeStepPerSecond = 0;
    // The pictures' signal byte (bit 0 stop, 1 both indicators, 2 left,
    // 3 right), one entry per second in turn; a record payload's signals
    // follow it. Empty: no signals.
    std::vector<uint8_t> signalsBySecond;
};

struct Recording {
    RecordingType type = RecordingType::Manual;
    // Year, Day, Month, Minute, Hour, (type byte, filled in), Second.
    TRecTime start{2006, 7, 3, 5, 9, 0, 3};
    uint32_t pictures = 10;
    uint16_t width = 352;
    uint16_t height = 288;
    uint32_t fps = 25;
    bool audio = false;
    // The pictures' audio rate code (byte 44): 2 records the sound of formats
    // 2 to 4 at their higher rate.
    uint8_t audioRateCode = 0;
    // Camera 1..16, drawn into the pictures. channelMask, when not 0, names
    // cameras 1..8 that take turns picture by picture (bit i = channel i + 1),
    // as the eight channels of a wide disk do; wide items list each picture's
    // channel.
    uint8_t channel = 1;
    uint8_t channelMask = 0;
    // Not 0: an outside multiplexer of this type feeds the input, and picture
    // k shows camera k mod its camera count (MultiplexedPicture.h).
    uint8_t muxType = 0;
    // The title every picture carries (5802 disks); empty: none.
    std::string channelTitle;
    // The names a wide row gives channels 1..8, 8 bytes each, padded with
    // blanks; an empty entry gives "CAMERA n" (8 bytes, no NUL).
    std::array<std::string, 8> channelNames{};
    // 1: cameras 1 to 4 share each picture, a quarter each. 3: every record
    // holds four pictures, cameras 1 to 4, each 352 wide and half the height
    // (width 720 and height 480 or 576 then).
    uint8_t recordFormat = 0;
    uint32_t blockChannelLayout = 0;
    // 0: as many pictures in a block as fit. A small cap gives recordings of
    // several blocks from a handful of pictures.
    uint32_t picturesPerBlock = 0;
    // The recorder stopped while writing the last block: its header stays 'X'
    // and lists only the first openBlockListedPictures pictures, though all
    // of them are on the disk; the entry row's last sector equals its first.
    bool openLastBlock = false;
    uint32_t openBlockListedPictures = 0;
    // 0: derived from the start time.
    uint32_t recordingKey = 0;
    std::optional<GpsTrack> gps;
    // When set, the pictures of a plain recording (no multiplexer, formats 0
    // and 2): 24-bit RGB of width x height, rows top to bottom, for each
    // frame in turn, such as photographs for benchmarks.
    std::function<std::vector<uint8_t>(uint32_t frame)> pixels;
    // A recording of an MPEG-4 recorder (recordFormat 8): its group records,
    // each stored as one item of a default-format block in place of a picture
    // and carrying its own time (tools/mpeg4fixtures makes them). pictures,
    // width, height and channel are then not looked at.
    std::vector<std::vector<uint8_t>> mpeg4Groups;

    // The records the recording stores: its pictures or its groups.
    uint32_t recordCount() const { return mpeg4Groups.empty() ? pictures : uint32_t(mpeg4Groups.size()); }
};

struct WrittenPicture {
    uint32_t sector;
    uint32_t lengthBytes;
    uint16_t width;
    uint16_t height;
    uint8_t channel;  // 1-based
    TRecTime time;
};

struct WrittenBlock {
    uint32_t sector;
    bool open = false;
    std::optional<uint32_t> audioSector;  // the audio part's (or wide audio record's) first sector
    uint32_t audioDataSectors = 0;
    std::vector<WrittenPicture> pictures;
    uint32_t endOffset = 0;  // sector offset right after the block's last record
};

// Sectors are where the records lie in the image (absolute, also in area 2).
struct WrittenRecording {
    std::vector<WrittenBlock> blocks;
    uint32_t recordingKey = 0;
    TRecTime start{};
    TRecTime end{};

    uint32_t firstSector() const { return blocks.front().sector; }
    // The sector right after the last record.
    uint32_t endSector() const { return blocks.back().sector + blocks.back().endOffset; }
    // The last sector of the last record: a closed entry's last sector.
    uint32_t lastSector() const { return endSector() - 1; }
    size_t pictureCount() const;
};

}  // namespace mediawriter
