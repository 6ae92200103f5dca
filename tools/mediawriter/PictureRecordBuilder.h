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
// follow from byte 66 on.
#pragma once

#include <cstdint>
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
};

// jpeg is a complete stream from FF D8; its own start-of-image marker is
// replaced by the record's. A GPS segment goes between the recorder's fields
// and the encoder's tables. The result is the record's exact length (the
// length field); sectors are padded with zeros when it is stored. Throws
// std::length_error when the record would exceed 82944 bytes.
std::vector<uint8_t> buildPictureRecord(const PictureFields& fields, const std::vector<uint8_t>& jpeg);

// The two check bytes over the record's current content.
void renewCheckBytes(std::vector<uint8_t>& record);

}  // namespace mediawriter
