// Builds a picture record as the recorders store it: a JPEG stream whose
// first 64 bytes hold the recorder's fields.
//
// The fields are kept inside a JPEG APP0 segment, so that any JPEG decoder
// reads the record as it stands: bytes 0-1 FF D8 (start of image), bytes 2-3
// FF E0 (APP0), bytes 4-5 00 3E (a segment length of 62, which counts the two
// length bytes). The segment's payload therefore runs from byte 6 to byte 65
// and takes in every recorder field: check bytes 6-7, length 8, time 12, key
// 24, rate index 31, flags 34, width 36, height 38, audio codes 44 and 45;
// bytes 46-65 are zero, but for the signal byte 35 of in-vehicle recorders. Should bytes 6-10 ever spell "JFIF" and a
// zero, a decoder merely reads a version from the bytes behind and may warn. The encoder's tables, frame and scan
// follow from byte 66 on (a GPS segment first where the recorder writes one; four-picture records: their selection
// segment, below).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/records/PictureRecord.h"

namespace mediawriter {

inline constexpr uint32_t kApp0SegmentLength = 62;
inline constexpr uint32_t kJpegBodyOffset = 66;

struct PictureFields {
    TRecTime time{};
    uint32_t recordingKey = 0;
    uint8_t pictureRateIndex = 0;
    uint8_t flags = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t audioRateCode = 0;
    uint8_t audioChannelCode = 0;
    uint8_t vehicleSignals = 0;       // byte 35
    std::vector<uint8_t> gpsSegment;  // a whole segment, put right behind the recorder's fields
    // The title the pictures of 5802 disks carry from byte 40, ended by a NUL
    // within byte 63 (longer titles are cut); it takes the place of the audio
    // codes. Empty: no title.
    std::string channelTitle;
};

// jpeg is a complete stream from FF D8; its own start-of-image marker is
// replaced by the record's. A GPS segment goes between the recorder's fields
// and the encoder's tables. The result is the record's exact length (the
// length field); sectors are padded with zeros when it is stored. Throws
// std::length_error when the record would exceed 82944 bytes.
std::vector<uint8_t> buildPictureRecord(const PictureFields& fields, const std::vector<uint8_t>& jpeg);

// A record of four pictures (RecordFormat 3), each a complete JPEG stream of
// a quarter of the recorded size. Behind the fields an APP1 segment starts at
// byte 66; its big-endian length at bytes 68-69 is the first half of the u32
// PictureSelect, and its payload holds the selection table at 76-91. Entry 1
// begins with the segment's own length (24), so a decoder reads on into
// picture 1, stored right behind the segment without its FF D8. Entries 2 to
// 4 begin with (offset of picture k's FF D8) - 66: copied into PictureSelect,
// the segment swallows everything up to picture k's first marker after its
// SOI. PictureSelect holds entry 1. Throws std::length_error when the record
// exceeds 82944 bytes or picture 4 lies beyond a segment's reach.
std::vector<uint8_t> buildFourPictureRecord(const PictureFields& fields,
                                            const std::array<std::vector<uint8_t>, 4>& jpegs);

// The two check bytes over the record's current content.
void renewCheckBytes(std::vector<uint8_t>& record);

}  // namespace mediawriter
