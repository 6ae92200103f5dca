// The packing of encoded groups into recorder records: every field at its
// offset, every entry recoverable from the offset table, the record as the
// readers' record layout reads it, and the groups the record cannot hold
// refused.
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "storage/records/Le.h"
#include "storage/records/Mpeg4Block.h"

using namespace mpeg4fixtures;
namespace block = mpeg4fixtures::mpeg4block;

namespace {

// A group of made-up entries: packing does not look inside them.
EncodedGroup fakeGroup(int frames) {
    // Frame i has 10 + i bytes, each of value i + 1, so entries differ in both length and content,
    // and a shifted offset or a swapped entry shows up.
    EncodedGroup group;
    group.width = 720;
    group.height = 576;
    group.sequenceHeader = {0x00, 0x00, 0x01, 0xB0, 0xF4};
    for (int i = 0; i < frames; ++i) group.frames.push_back(std::vector<uint8_t>(size_t(10 + i), uint8_t(i + 1)));
    return group;
}

// Entry i spans from offset-table value i to value i + 1. Entry 0 is the sequence header and
// entries 1..n are the frames, so the table needs n + 2 values.
std::vector<uint8_t> entry(const std::vector<uint8_t>& record, int i) {
    const uint32_t from = records::le32(record.data() + block::kEntryOffsets + 4 * i);
    const uint32_t to = records::le32(record.data() + block::kEntryOffsets + 4 * (i + 1));
    EXPECT_LE(from, to);
    EXPECT_LE(to, record.size());
    return {record.begin() + from, record.begin() + to};
}

}  // namespace

TEST(Mpeg4BlockPack, FieldsSitAtTheirOffsets) {
    const EncodedGroup group = fakeGroup(3);
    Mpeg4BlockFields fields;
    fields.time = TRecTime{2024, 17, 5, 42, 13, 0, 9};
    fields.standardCode = 2;
    fields.framesPerSecond = 25;
    fields.audio = std::vector<uint8_t>(800, 0x7F);
    fields.gpsText = "$GPRMC,1";
    fields.vehicleSignals = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<uint8_t> record = packMpeg4Block(group, fields);

    // The record size at offset 8 counts the whole record, tag included.
    EXPECT_EQ(std::string(record.begin(), record.begin() + 4), "MPG4");
    EXPECT_EQ(records::le32(record.data() + 8), record.size());
    const uint8_t time[] = {0xE8, 0x07, 17, 5, 42, 13, 0, 9};
    // The eight time bytes sit right after the record size, from offset 12.
    EXPECT_TRUE(std::equal(std::begin(time), std::end(time), record.begin() + 12));
    // Standard code at 20, frame rate at 21, 16-bit frame count at 22, then 16-bit width and
    // height at 180 and 182.
    EXPECT_EQ(record[20], 2);
    EXPECT_EQ(record[21], 25);
    EXPECT_EQ(records::le16(record.data() + 22), 3);
    EXPECT_EQ(records::le16(record.data() + 180), 720);
    EXPECT_EQ(records::le16(record.data() + 182), 576);
    // The value at offset 32 is where packed data begins: directly after the fixed header.
    EXPECT_EQ(records::le32(record.data() + 32), block::kHeaderBytes);

    EXPECT_EQ(entry(record, 0), group.sequenceHeader);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(entry(record, i + 1), group.frames[size_t(i)]);

    // The audio offset at 164 equals table value 4, the end of the third frame, so the audio
    // follows the last entry directly.
    const uint32_t audioOffset = records::le32(record.data() + 164);
    EXPECT_EQ(audioOffset, records::le32(record.data() + block::kEntryOffsets + 4 * 4));
    EXPECT_EQ(records::le32(record.data() + 168), 800u);
    EXPECT_EQ(record[audioOffset], 0x7F);
    // The GPS text follows the 800 audio bytes, and the record ends right after its 8 characters,
    // with no padding.
    const uint32_t gpsOffset = records::le32(record.data() + 192);
    EXPECT_EQ(gpsOffset, audioOffset + 800);
    EXPECT_EQ(records::le16(record.data() + 196), 8);
    EXPECT_EQ(std::string(record.begin() + gpsOffset, record.begin() + gpsOffset + 8), "$GPRMC,1");
    // The nine vehicle-signal bytes fill offsets 204 to 212.
    EXPECT_EQ(record[204], 1);
    EXPECT_EQ(record[212], 9);
    EXPECT_EQ(gpsOffset + 8, record.size());
}

// The 16-bit frame count is at offset 22.
TEST(Mpeg4BlockPack, WithoutAudioOnlyAFullGroupSetsTheAudioOffset) {
    const std::vector<uint8_t> short_ = packMpeg4Block(fakeGroup(31), {});
    // With 31 frames and no audio, the audio offset field stays 0.
    EXPECT_EQ(records::le32(short_.data() + 164), 0u);
    EXPECT_EQ(entry(short_, 31), fakeGroup(31).frames[30]);

    // Entry 32 ends where the audio part begins: with no audio that is the
    // record's end, and the audio part is empty.
    const std::vector<uint8_t> full = packMpeg4Block(fakeGroup(32), {});
    // With 32 frames, the offset of the audio part equals the record size.
    EXPECT_EQ(records::le32(full.data() + 164), full.size());
    EXPECT_EQ(records::le32(full.data() + 168), 0u);
    EXPECT_EQ(entry(full, 32), fakeGroup(32).frames[31]);
}

// The writer lays the record out by its own offsets; the readers' layout
// must read back what it wrote.
TEST(Mpeg4BlockPack, TheReadersRecordLayoutReadsWhatWasPacked) {
    Mpeg4BlockFields fields;
    fields.time = TRecTime{2024, 17, 5, 42, 13, 0, 9};
    fields.framesPerSecond = 12;
    fields.audio = std::vector<uint8_t>(300, 0x7F);
    fields.gpsText = "$GPRMC";
    fields.vehicleSignals = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<uint8_t> record = packMpeg4Block(fakeGroup(5), fields);
    // read parses only the span it is given and returns nullopt when it is refused.
    const auto read = TMpeg4Block::read(record);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->Tag, 4), "MPG4");
    EXPECT_EQ(read->RecordSize, record.size());
    EXPECT_EQ(read->BlockTime.dateHalf(), fields.time.dateHalf());
    EXPECT_EQ(read->BlockTime.timeHalf(), fields.time.timeHalf());
    // standardCode is left at its default here, which reads back as 2.
    EXPECT_EQ(read->StandardCode, 2);
    EXPECT_EQ(read->FrameRate, 12);
    EXPECT_EQ(read->FrameCount, 5);
    for (int i = 0; i <= 5; ++i) {
        const std::vector<uint8_t> expected = i == 0 ? fakeGroup(5).sequenceHeader : fakeGroup(5).frames[size_t(i - 1)];
        // boundary(i) and boundary(i + 1) play the same part as the writer's offset table in
        // entry() above.
        const std::vector<uint8_t> stored(record.begin() + read->boundary(size_t(i)),
                                          record.begin() + read->boundary(size_t(i) + 1));
        EXPECT_EQ(stored, expected) << "entry " << i;
    }
    EXPECT_EQ(read->AudioLength, 300u);
    EXPECT_EQ(record[read->AudioOffset], 0x7F);
    EXPECT_EQ(read->Width, 720);
    EXPECT_EQ(read->Height, 576);
    EXPECT_EQ(read->GpsTextLength, 6);
    EXPECT_EQ(std::string(record.begin() + read->GpsTextOffset, record.begin() + read->GpsTextOffset + 6), "$GPRMC");
    EXPECT_EQ(read->VehicleSignals[8], 9);
    // A record shorter than the header is refused.
    EXPECT_FALSE(TMpeg4Block::read(std::span<const uint8_t>(record).first(TMpeg4Block::kBytes - 1)).has_value());
}

TEST(Mpeg4BlockPack, RefusesGroupsTheRecordCannotHold) {
    // Zero frames leave no picture and 33 is above the 32 the record holds; both throw
    // invalid_argument.
    EXPECT_THROW(packMpeg4Block(fakeGroup(0), {}), std::invalid_argument);
    EXPECT_THROW(packMpeg4Block(fakeGroup(33), {}), std::invalid_argument);
    EncodedGroup huge = fakeGroup(1);
    // One frame of kMaxRecordBytes plus the header cannot fit under the record limit.
    huge.frames[0].resize(block::kMaxRecordBytes);
    EXPECT_THROW(packMpeg4Block(huge, {}), std::invalid_argument);
}
