// Lays an encoded group out as a recorder's MPEG-4 record: the fixed header
// is filled field by field, little-endian, while the parts are appended
// behind it.
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "storage/records/Le.h"

namespace mpeg4fixtures {
namespace {

using namespace mpeg4block;

// Runs before any byte is built, so a bad group throws without leaving a partial record. The
// limits follow the header's 33 four-byte entry slots and its 16-bit size and GPS-length fields.
void checkGroup(const EncodedGroup& group, const Mpeg4BlockFields& fields) {
    if (group.frames.empty() || group.frames.size() > size_t(kMaxFrames))
        throw std::invalid_argument("an MPEG-4 record holds 1 to 32 frames");
    if (group.width < 0 || group.width > 0xFFFF || group.height < 0 || group.height > 0xFFFF)
        throw std::invalid_argument("picture size does not fit the record's 16-bit fields");
    if (fields.gpsText.size() > 0xFFFF) throw std::invalid_argument("GPS text longer than its 16-bit length");
}

// Header fields go into header_ while parts go into record_. record_ starts as kHeaderBytes zeros,
// so the first part lands at offset 256. finish copies the header over those zeros and moves
// record_ out, so it must be called once and last.
class RecordBuilder {
public:
    RecordBuilder() : record_(kHeaderBytes) {}

    void put8(size_t at, uint8_t value) { header_[at] = value; }
    void put16(size_t at, uint16_t value) { records::putLe16(header_.data() + at, value); }
    void put32(size_t at, uint32_t value) { records::putLe32(header_.data() + at, value); }
    void putBytes(size_t at, const uint8_t* bytes, size_t n) { std::memcpy(header_.data() + at, bytes, n); }

    // Appends bytes behind the header and returns the offset they start at.
    uint32_t append(const std::vector<uint8_t>& bytes) {
        const size_t start = record_.size();
        record_.insert(record_.end(), bytes.begin(), bytes.end());
        // The size is checked after the bytes are added, so this throw abandons the whole record.
        if (record_.size() > kMaxRecordBytes) throw std::invalid_argument("an MPEG-4 record is at most 1 MB");
        return uint32_t(start);
    }
    uint32_t end() const { return uint32_t(record_.size()); }

    std::vector<uint8_t> finish() {
        put32(kRecordSize, end());
        std::copy(header_.begin(), header_.end(), record_.begin());
        return std::move(record_);
    }

private:
    std::array<uint8_t, kHeaderBytes> header_{};
    std::vector<uint8_t> record_;
};

// Entry 0, the sequence header, is always appended first and so always starts at offset 256. Frame
// i's offset goes in slot i + 1.
void writeEntries(RecordBuilder& record, const EncodedGroup& group) {
    record.put32(kEntryOffsets, record.append(group.sequenceHeader));
    for (size_t i = 0; i < group.frames.size(); ++i)
        record.put32(kEntryOffsets + 4 * (i + 1), record.append(group.frames[i]));
    // The offset after the last entry closes it; for 32 frames that slot is the
    // audio offset itself.
    record.put32(kEntryOffsets + 4 * (group.frames.size() + 1), record.end());
}

void writeParts(RecordBuilder& record, const EncodedGroup& group, const Mpeg4BlockFields& fields) {
    // With 32 frames the closing slot sits at 32 + 4 * 33 = 164, which is the audio offset itself.
    // So the audio offset is written even when there is no audio: appending nothing returns the
    // record's end, which closes frame 32 there, with an audio length of 0.
    const bool audioSlotClosesLastFrame = group.frames.size() == size_t(kMaxFrames);
    if (!fields.audio.empty() || audioSlotClosesLastFrame) {
        record.put32(kAudioOffset, record.append(fields.audio));
        record.put32(kAudioLength, uint32_t(fields.audio.size()));
    }
    // The GPS text is appended as raw characters with no terminator. Without text, both GPS fields
    // stay 0.
    if (!fields.gpsText.empty()) {
        record.put32(kGpsTextOffset, record.append({fields.gpsText.begin(), fields.gpsText.end()}));
        record.put16(kGpsTextLength, uint16_t(fields.gpsText.size()));
    }
}

}  // namespace

// Fills the fixed header first: a four-byte tag without terminator, the 8-byte time, the rates,
// the frame count, the picture size and nine signal bytes. It then appends the entries, then the
// audio, then the GPS text, so the parts follow the header in that order.
std::vector<uint8_t> packMpeg4Block(const EncodedGroup& group, const Mpeg4BlockFields& fields) {
    checkGroup(group, fields);
    RecordBuilder record;
    record.putBytes(kTag, reinterpret_cast<const uint8_t*>("MPG4"), 4);
    uint8_t time[8];
    fields.time.write(time);
    record.putBytes(kTime, time, sizeof time);
    record.put8(kStandardCode, fields.standardCode);
    record.put8(kFramesPerSecond, fields.framesPerSecond);
    record.put16(kFrameCount, uint16_t(group.frames.size()));
    record.put16(kWidth, uint16_t(group.width));
    record.put16(kHeight, uint16_t(group.height));
    record.putBytes(kVehicleSignals, fields.vehicleSignals.data(), kVehicleSignalBytes);
    writeEntries(record, group);
    writeParts(record, group, fields);
    return record.finish();
}

}  // namespace mpeg4fixtures
