// Lays an encoded group out as a recorder's MPEG-4 record, writing every
// field little-endian at its fixed offset.
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"

#include <cstring>
#include <stdexcept>

#include "storage/records/Le.h"

namespace mpeg4fixtures {
namespace {

using namespace mpeg4block;

void checkGroup(const EncodedGroup& group) {
    if (group.frames.empty() || group.frames.size() > size_t(kMaxFrames))
        throw std::invalid_argument("an MPEG-4 record holds 1 to 32 frames");
    if (group.width < 0 || group.width > 0xFFFF || group.height < 0 || group.height > 0xFFFF)
        throw std::invalid_argument("picture size does not fit the record's 16-bit fields");
}

size_t recordBytes(const EncodedGroup& group, const Mpeg4BlockFields& fields) {
    size_t bytes = kHeaderBytes + group.sequenceHeader.size() + fields.audio.size() + fields.gpsText.size();
    for (const auto& frame : group.frames) bytes += frame.size();
    if (bytes > kMaxRecordBytes) throw std::invalid_argument("an MPEG-4 record is at most 1 MB");
    if (fields.gpsText.size() > 0xFFFF) throw std::invalid_argument("GPS text longer than its 16-bit length");
    return bytes;
}

// Appends bytes at `end` and returns the offset they start at.
uint32_t append(std::vector<uint8_t>& record, size_t& end, const std::vector<uint8_t>& bytes) {
    const size_t start = end;
    if (!bytes.empty()) std::memcpy(record.data() + start, bytes.data(), bytes.size());
    end += bytes.size();
    return uint32_t(start);
}

void writeEntries(std::vector<uint8_t>& record, size_t& end, const EncodedGroup& group) {
    records::putLe32(record.data() + kEntryOffsets, append(record, end, group.sequenceHeader));
    for (size_t i = 0; i < group.frames.size(); ++i)
        records::putLe32(record.data() + kEntryOffsets + 4 * (i + 1), append(record, end, group.frames[i]));
    // The offset after the last entry closes it; for 32 frames that slot is the
    // audio offset itself.
    records::putLe32(record.data() + kEntryOffsets + 4 * (group.frames.size() + 1), uint32_t(end));
}

void writeParts(std::vector<uint8_t>& record, size_t& end, const EncodedGroup& group,
                const Mpeg4BlockFields& fields) {
    const bool audioSlotClosesLastFrame = group.frames.size() == size_t(kMaxFrames);
    if (!fields.audio.empty() || audioSlotClosesLastFrame) {
        records::putLe32(record.data() + kAudioOffset, append(record, end, fields.audio));
        records::putLe32(record.data() + kAudioLength, uint32_t(fields.audio.size()));
    }
    if (!fields.gpsText.empty()) {
        const std::vector<uint8_t> text(fields.gpsText.begin(), fields.gpsText.end());
        records::putLe32(record.data() + kGpsTextOffset, append(record, end, text));
        records::putLe16(record.data() + kGpsTextLength, uint16_t(text.size()));
    }
}

}  // namespace

std::vector<uint8_t> packMpeg4Block(const EncodedGroup& group, const Mpeg4BlockFields& fields) {
    checkGroup(group);
    std::vector<uint8_t> record(recordBytes(group, fields), 0);
    std::memcpy(record.data() + kTag, "MPG4", 4);
    records::putLe32(record.data() + kRecordSize, uint32_t(record.size()));
    fields.time.write(record.data() + kTime);
    record[kStandardCode] = fields.standardCode;
    record[kFramesPerSecond] = fields.framesPerSecond;
    records::putLe16(record.data() + kFrameCount, uint16_t(group.frames.size()));
    records::putLe16(record.data() + kWidth, uint16_t(group.width));
    records::putLe16(record.data() + kHeight, uint16_t(group.height));
    std::memcpy(record.data() + kVehicleSignals, fields.vehicleSignals.data(), kVehicleSignalBytes);

    size_t end = kHeaderBytes;
    writeEntries(record, end, group);
    writeParts(record, end, group, fields);
    return record;
}

}  // namespace mpeg4fixtures
