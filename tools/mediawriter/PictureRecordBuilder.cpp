#include "tools/mediawriter/PictureRecordBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace mediawriter {

std::vector<uint8_t> buildPictureRecord(const PictureFields& fields, const std::vector<uint8_t>& jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::invalid_argument("not a JPEG stream");
    const size_t bodyOffset = kJpegBodyOffset + fields.gpsSegment.size();
    const size_t length = bodyOffset + jpeg.size() - 2;
    if (length > records::kMaxPictureRecordBytes) throw std::length_error("picture record too long");

    std::vector<uint8_t> record(length, 0);
    TPictureRecord head{};
    head.Soi[0] = 0xFF;
    head.Soi[1] = 0xD8;
    head.Reserved2[0] = 0xFF;
    head.Reserved2[1] = 0xE0;
    head.Reserved2[2] = 0x00;
    head.Reserved2[3] = kApp0SegmentLength;
    head.Length = static_cast<uint32_t>(length);
    head.Time = fields.time;
    head.RecordingKey = fields.recordingKey;
    head.PictureRateIndex = fields.pictureRateIndex;
    head.Flags = fields.flags;
    head.Width = fields.width;
    head.Height = fields.height;
    head.AudioRateCode = fields.audioRateCode;
    head.AudioChannelCode = fields.audioChannelCode;
    head.Reserved35 = fields.vehicleSignals;
    head.write(record.data());
    std::copy(fields.gpsSegment.begin(), fields.gpsSegment.end(), record.begin() + kJpegBodyOffset);
    std::copy(jpeg.begin() + 2, jpeg.end(), record.begin() + static_cast<ptrdiff_t>(bodyOffset));
    renewCheckBytes(record);
    return record;
}

void renewCheckBytes(std::vector<uint8_t>& record) {
    if (record.size() < records::kPictureFieldBytes) return;
    uint8_t timeCheck = 0;
    for (size_t i = 12; i < 20; ++i) timeCheck ^= record[i];
    uint8_t dataCheck = 0;
    for (size_t i = records::kPictureFieldBytes; i < record.size(); ++i) dataCheck ^= record[i];
    record[6] = timeCheck;
    record[7] = dataCheck;
}

}  // namespace mediawriter
