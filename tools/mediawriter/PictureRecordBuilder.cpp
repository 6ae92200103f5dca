/*
 * Lays out picture records. writeHead fills the recorder's fields at the front, and the JPEG data
 * follows from byte 66, behind an optional GPS segment or, in four-picture records, behind the
 * selection segment. renewCheckBytes runs last, over the finished bytes. Each record vector is
 * sized to its exact length before writeHead, because the length field is taken from that size.
 */
#include "tools/mediawriter/PictureRecordBuilder.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace mediawriter {

namespace {

constexpr size_t kSelectOffset = TPictureSelectFields::kRecordOffset + offsetof(TPictureSelectFields, PictureSelect);
constexpr size_t kSelectTableOffset =
    TPictureSelectFields::kRecordOffset + offsetof(TPictureSelectFields, PictureSelectTable);
// The selection segment ends after its four 4-byte table entries; picture 1's body starts right
// here.
constexpr size_t kSelectSegmentEnd = kSelectTableOffset + 4 * 4;
constexpr uint8_t kApp1 = 0xE1;
constexpr size_t kChannelTitleOffset = offsetof(TPictureRecord, ChannelTitle);
constexpr size_t kChannelTitleBytes = 24;  // bytes 40 to 63

void requireJpeg(const std::vector<uint8_t>& jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::invalid_argument("not a JPEG stream");
}

void writeHead(std::vector<uint8_t>& record, const PictureFields& fields) {
    TPictureRecord head{};
    head.Soi[0] = 0xFF;
    head.Soi[1] = 0xD8;
    head.Reserved2[0] = 0xFF;
    head.Reserved2[1] = 0xE0;
    head.Reserved2[2] = 0x00;
    head.Reserved2[3] = kApp0SegmentLength;
    head.Length = static_cast<uint32_t>(record.size());
    head.Time = fields.time;
    head.RecordingKey = fields.recordingKey;
    head.PictureRateIndex = fields.pictureRateIndex;
    head.Flags = fields.flags;
    head.Width = fields.width;
    head.Height = fields.height;
    head.AudioRateCode = fields.audioRateCode;
    head.AudioChannelCode = fields.audioChannelCode;
    head.VehicleSignals = fields.vehicleSignals;
    head.write(record.data());
    // A title is cut to 23 characters, so a NUL always ends it within the 24 bytes; those bytes
    // are zeroed first, dropping the audio codes head.write put there.
    if (!fields.channelTitle.empty()) {
        const size_t length = std::min(fields.channelTitle.size(), kChannelTitleBytes - 1);
        std::fill_n(record.begin() + kChannelTitleOffset, kChannelTitleBytes, uint8_t(0));
        std::copy_n(fields.channelTitle.begin(), length, record.begin() + kChannelTitleOffset);
    }
}

// A table entry whose first two bytes are the big-endian segment length.
uint32_t selectEntry(size_t segmentLength) {
    // Example: a length of 24 (0x0018) gives 0x1800, stored little-endian as 00 18 00 00, so the
    // first two bytes read 24 big-endian.
    return static_cast<uint32_t>((segmentLength >> 8) & 0xFF) | static_cast<uint32_t>((segmentLength & 0xFF) << 8);
}

}  // namespace

std::vector<uint8_t> buildPictureRecord(const PictureFields& fields, const std::vector<uint8_t>& jpeg) {
    requireJpeg(jpeg);
    // The JPEG's own FF D8 is dropped, as the record already begins with one: a 96-byte GPS
    // segment and a 10000-byte JPEG give 66 + 96 + 9998 = 10160 bytes.
    const size_t bodyOffset = kJpegBodyOffset + fields.gpsSegment.size();
    const size_t length = bodyOffset + jpeg.size() - 2;
    if (length > records::kMaxPictureRecordBytes) throw std::length_error("picture record too long");

    std::vector<uint8_t> record(length, 0);
    writeHead(record, fields);
    std::copy(fields.gpsSegment.begin(), fields.gpsSegment.end(), record.begin() + kJpegBodyOffset);
    std::copy(jpeg.begin() + 2, jpeg.end(), record.begin() + static_cast<ptrdiff_t>(bodyOffset));
    renewCheckBytes(record);
    return record;
}

std::vector<uint8_t> buildFourPictureRecord(const PictureFields& fields,
                                            const std::array<std::vector<uint8_t>, 4>& jpegs) {
    for (const auto& jpeg : jpegs) requireJpeg(jpeg);
    std::array<size_t, 4> starts{};  // picture 1: its body; pictures 2..4: their FF D8
    size_t length = kSelectSegmentEnd;
    starts[0] = length;
    length += jpegs[0].size() - 2;
    for (size_t k = 1; k < 4; ++k) {
        starts[k] = length;
        length += jpegs[k].size();
    }
    if (length > records::kMaxPictureRecordBytes) throw std::length_error("picture record too long");
    // Entries hold 16-bit lengths counted from byte 66; the starts only grow, so checking picture
    // 4 also covers pictures 2 and 3.
    if (starts[3] - kJpegBodyOffset > 0xFFFF) throw std::length_error("picture 4 lies beyond the segment's reach");

    std::vector<uint8_t> record(length, 0);
    writeHead(record, fields);
    record[kJpegBodyOffset] = 0xFF;
    record[kJpegBodyOffset + 1] = kApp1;
    // Entry 1 is the segment's own length, from its length bytes at PictureSelect to the table's
    // end; it goes both into PictureSelect and into the table's first slot.
    const uint32_t first = selectEntry(kSelectSegmentEnd - kSelectOffset);
    records::putLe32(record.data() + kSelectOffset, first);
    records::putLe32(record.data() + kSelectTableOffset, first);
    for (size_t k = 1; k < 4; ++k) {
        records::putLe32(record.data() + kSelectTableOffset + 4 * k, selectEntry(starts[k] - kJpegBodyOffset));
    }
    std::copy(jpegs[0].begin() + 2, jpegs[0].end(), record.begin() + long(starts[0]));
    for (size_t k = 1; k < 4; ++k) std::copy(jpegs[k].begin(), jpegs[k].end(), record.begin() + long(starts[k]));
    renewCheckBytes(record);
    return record;
}

void renewCheckBytes(std::vector<uint8_t>& record) {
    // Records shorter than the field area are left as they are.
    if (record.size() < records::kPictureFieldBytes) return;
    uint8_t timeCheck = 0;
    // Byte 6 is the XOR of the eight time bytes 12 to 19, and byte 7 the XOR of every byte from
    // the end of the field area on; any later change to the record needs this call again.
    for (size_t i = 12; i < 20; ++i) timeCheck ^= record[i];
    uint8_t dataCheck = 0;
    for (size_t i = records::kPictureFieldBytes; i < record.size(); ++i) dataCheck ^= record[i];
    record[6] = timeCheck;
    record[7] = dataCheck;
}

}  // namespace mediawriter
