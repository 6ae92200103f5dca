// The record layouts: a read followed by a write gives back every byte, and
// fields land at the offsets the recorders use (offsets written out here by
// hand, not taken from the structs).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "storage/records/AreaLabel.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/PictureRecord.h"
#include "tests/mediawriter/TestFiles.h"

namespace {

using mediawriter_test::u16At;
using mediawriter_test::u32At;

// The same seed always gives the same bytes, keeping only the low eight bits of each draw.
std::vector<uint8_t> randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(gen());
    return bytes;
}

template <class Record>
void expectRoundTrip(size_t bytes) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto in = randomBytes(bytes, seed);
        std::vector<uint8_t> out(bytes, 0);
        // Writing into a zeroed buffer what was read from random bytes must give every byte back,
        // so no byte is dropped or moved.
        Record::read(in)->write(out.data());
        EXPECT_EQ(in, out) << "seed " << seed;
    }
}

// Record sizes: 512 for the index header, 128, 256 and 184 for the row forms, 2048 for block
// headers, 64 for the picture record.
TEST(RecordLayout, ReadThenWriteKeepsEveryByte) {
    expectRoundTrip<TIndexHeader>(512);
    expectRoundTrip<TEntryRow>(128);
    expectRoundTrip<TEntryRowWide>(256);
    expectRoundTrip<TEntryRow5802>(184);
    expectRoundTrip<TAlarmRecord5802>(40);
    expectRoundTrip<TPictureItem>(6);
    expectRoundTrip<TBlockHeader>(2048);
    expectRoundTrip<TWidePictureItem>(8);
    expectRoundTrip<TWideBlockHeader>(2048);
    expectRoundTrip<TPictureRecord>(64);
}

template <class Record>
bool readsFrom(std::span<const uint8_t> bytes) {
    // read returns an empty result for a buffer it refuses.
    return Record::read(bytes).has_value();
}

// One row of the short-buffer test: the record's name for messages, its size and its read.
struct RecordSize {
    const char* record;
    size_t bytes;  // the fewest a read accepts
    bool (*reads)(std::span<const uint8_t>);
};

// A buffer one byte short of a record is refused before any field is looked
// at; one of exactly the record's size is read.
TEST(RecordLayout, ARecordReadOfAShortBufferIsRefused) {
    const RecordSize cases[] = {
        {.record = "TRecTime", .bytes = 8, .reads = readsFrom<TRecTime>},
        {.record = "TRecTime2000", .bytes = 8, .reads = readsFrom<TRecTime2000>},
        {.record = "TIndexHeader", .bytes = 512, .reads = readsFrom<TIndexHeader>},
        {.record = "TEntryRow", .bytes = 128, .reads = readsFrom<TEntryRow>},
        {.record = "TEntryRowWide", .bytes = 256, .reads = readsFrom<TEntryRowWide>},
        {.record = "TEntryRow5802", .bytes = 184, .reads = readsFrom<TEntryRow5802>},
        {.record = "TAlarmRecord5802", .bytes = 40, .reads = readsFrom<TAlarmRecord5802>},
        {.record = "TPictureItem", .bytes = 6, .reads = readsFrom<TPictureItem>},
        {.record = "TBlockHeader", .bytes = 2048, .reads = readsFrom<TBlockHeader>},
        {.record = "TWidePictureItem", .bytes = 8, .reads = readsFrom<TWidePictureItem>},
        {.record = "TWideBlockHeader", .bytes = 2048, .reads = readsFrom<TWideBlockHeader>},
        {.record = "TPictureRecord", .bytes = 64, .reads = readsFrom<TPictureRecord>},
        {.record = "TPictureSelectFields", .bytes = 92, .reads = readsFrom<TPictureSelectFields>},
        {.record = "TAreaLabel", .bytes = 512, .reads = readsFrom<TAreaLabel>},
        {.record = "TStreamItem5802", .bytes = 4, .reads = readsFrom<TStreamItem5802>},
        {.record = "TBlockHeader5802", .bytes = 512, .reads = readsFrom<TBlockHeader5802>},
    };
    // 4096 bytes of one filler value cover the largest record, 2048, so only the length given
    // decides.
    const std::vector<uint8_t> bytes(4096, 0xA5);
    for (const RecordSize& c : cases) {
        EXPECT_FALSE(c.reads(std::span(bytes).first(c.bytes - 1))) << c.record;
        EXPECT_TRUE(c.reads(std::span(bytes).first(c.bytes))) << c.record;
        // An empty span is refused as well.
        EXPECT_FALSE(c.reads({})) << c.record;
    }
}

TEST(RecordLayout, PictureSelectFieldsTouchOnlyBytes64To91) {
    const auto in = randomBytes(512, 7);
    std::vector<uint8_t> out(512, 0xEE);
    // The select fields are read from a whole 512-byte sector but written only over bytes 64 to
    // 91, so they can go on top of a picture record's first 64 bytes, as the offsets test below
    // does.
    TPictureSelectFields::read(in)->write(out.data());
    for (size_t i = 0; i < 512; ++i) {
        if (i >= 64 && i < 92) EXPECT_EQ(out[i], in[i]) << i;
        else EXPECT_EQ(out[i], 0xEE) << i;
    }
}

TEST(RecordLayout, IndexRowsPutFieldsAtTheirOffsets) {
    std::vector<uint8_t> b(512, 0);
    TIndexHeader header{};
    header.RingHead = 0x01020304;
    header.RingTail = 0x0A0B0C0D;
    header.write(b.data());
    EXPECT_EQ(u32At(b, 4), 0x01020304u);
    EXPECT_EQ(u32At(b, 8), 0x0A0B0C0Du);

    TEntryRow row{};
    // Day 7 lands at byte 2, month 3 at byte 3 and type 2 at byte 6.
    row.StartTime = {2006, 7, 3, 5, 9, 2, 3};
    row.FirstSector = 16384;
    row.LastSector = 20000;
    row.SlotSequence = 77;
    std::memcpy(row.SlotTag, "ENTR", 4);
    // The slot fields follow the sectors: sequence at 28, tag at 32, entry size at 36.
    row.EntrySize = 450;
    row.write(b.data());
    EXPECT_EQ(u16At(b, 0), 2006);
    EXPECT_EQ(b[2], 7);
    EXPECT_EQ(b[3], 3);
    EXPECT_EQ(b[6], 2);  // type byte
    EXPECT_EQ(u32At(b, 16), 16384u);
    EXPECT_EQ(u32At(b, 20), 20000u);
    EXPECT_EQ(u32At(b, 28), 77u);
    EXPECT_EQ(mediawriter_test::textAt(b, 32, 4), "ENTR");
    EXPECT_EQ(u32At(b, 36), 450u);

    TEntryRowWide wide{};
    wide.ChannelMask = 0x81;
    wide.ManualFlag = 1;
    wide.TimerFlag = 2;
    wide.AlarmFlag = 3;
    // Channel names are 8 bytes each from 76 and first pictures 4 bytes each from 140, so channel
    // index 7 sits at 132 and 168.
    std::memcpy(wide.ChannelNames[7], "CAMERA 8", 8);
    wide.ChannelFirstPicture[7] = 0x12345;
    wide.EntrySize = 9;
    wide.write(b.data());
    EXPECT_EQ(b[24], 0x81);
    EXPECT_EQ(u16At(b, 32), 1);
    EXPECT_EQ(u16At(b, 34), 2);
    EXPECT_EQ(u16At(b, 36), 3);
    EXPECT_EQ(mediawriter_test::textAt(b, 76 + 8 * 7, 8), "CAMERA 8");
    EXPECT_EQ(u32At(b, 140 + 4 * 7), 0x12345u);
    EXPECT_EQ(u32At(b, 172), 9u);
}

TEST(RecordLayout, Rows5802PutFieldsAtTheirOffsets) {
    std::vector<uint8_t> b(184, 0);
    TEntryRow5802 row{};
    row.LastSector = 1;
    row.FirstSector = 2;
    row.LastPosition = 3;
    row.FirstPosition = 4;
    row.PositionCount = 5;
    // End time is at 28 and start time at 36, eight bytes each; the third byte checked is the day
    // and the fifth the hour.
    row.EndTime = {6, 3, 8, 0, 23, 59, 58, 0};
    row.StartTime = {6, 3, 7, 0, 9, 5, 3, 0};
    // A negative offset is stored in two's complement: -2 reads back as 0xFFFE.
    row.FirstPictureOffset = -2;
    row.DurationMs = 6000;
    row.TypeFlag = 1;
    row.ChannelMask = 0x8001;
    row.write(b.data());
    EXPECT_EQ(u32At(b, 0), 1u);
    EXPECT_EQ(u32At(b, 4), 2u);
    EXPECT_EQ(u32At(b, 8), 3u);
    EXPECT_EQ(u32At(b, 12), 4u);
    EXPECT_EQ(u32At(b, 16), 5u);
    EXPECT_EQ(b[28 + 2], 8);   // end day
    EXPECT_EQ(b[36 + 4], 9);   // start hour
    EXPECT_EQ(u16At(b, 50), 0xFFFE);
    EXPECT_EQ(u32At(b, 172), 6000u);
    EXPECT_EQ(u32At(b, 176), 1u);
    EXPECT_EQ(u16At(b, 180), 0x8001);

    TAlarmRecord5802 alarm{};
    alarm.PositionCount = 12;
    // Alarm end time is at 20 and alarm time at 28, each checked at its fifth byte.
    alarm.EndTime = {6, 1, 2, 0, 3, 4, 5, 0};
    alarm.AlarmTime = {6, 1, 2, 0, 13, 14, 15, 0};
    alarm.ChannelMask = 0x0004;
    alarm.Channel = 3;
    // Channel mask, channel and event follow at 36, 38 and 39.
    alarm.Event = 2;
    alarm.write(b.data());
    EXPECT_EQ(u32At(b, 16), 12u);
    EXPECT_EQ(b[20 + 4], 3);
    EXPECT_EQ(b[28 + 4], 13);
    EXPECT_EQ(u16At(b, 36), 4);
    EXPECT_EQ(b[38], 3);
    EXPECT_EQ(b[39], 2);
}

TEST(RecordLayout, BlockHeadersPutFieldsAtTheirOffsets) {
    std::vector<uint8_t> b(2048, 0);
    TBlockHeader header{};
    // setBlockState writes the state letter at byte 3.
    header.setBlockState('X');
    header.StartTime = {2006, 7, 3, 5, 9, 0, 3};
    header.EndTime = {2006, 7, 3, 6, 9, 0, 4};
    header.ItemCount = 300;
    header.AudioPartFlag = 1;
    header.RecordFormat = 9;
    header.FirstPictureOffset = 61;
    // Items are 6 bytes from byte 34, so item 150's offset, 154, is at 34 + 900 = 934.
    for (size_t i = 0; i < 300; ++i) header.setItemOffset(i, static_cast<uint16_t>(4 + i));
    header.BlockChannelLayout = 0x0A0B0C0D;
    header.write(b.data());
    EXPECT_EQ(b[3], 'X');
    EXPECT_EQ(u16At(b, 4), 2006);
    // End time is at 12, so its minute byte is at 16.
    EXPECT_EQ(b[12 + 4], 6);  // end minute
    EXPECT_EQ(u32At(b, 20), 300u);
    EXPECT_EQ(b[24], 1);
    EXPECT_EQ(b[25], 9);
    EXPECT_EQ(u16At(b, 26), 61);
    EXPECT_EQ(u16At(b, 34), 4);
    EXPECT_EQ(u16At(b, 34 + 6 * 150), 154);
    EXPECT_EQ(u16At(b, 34 + 6 * 299), 303);
    EXPECT_EQ(u32At(b, 1832), 0x0A0B0C0Du);
    // itemOffset reads back the value the header was given.
    EXPECT_EQ(TBlockHeader::read(b)->itemOffset(299), 303);

    TWideBlockHeader wide{};
    // The wide header carries its marker in bytes 1 to 3, where the plain header's state byte is
    // byte 3.
    std::memcpy(wide.NvrMarker, "NVR", 3);
    wide.ItemCount = 250;
    // Wide items are 8 bytes from byte 48: two single bytes, a 16-bit value where -3 is 0xFFFD,
    // and a 32-bit value.
    wide.Items[249] = {1, 7, -3, 123456};
    wide.write(b.data());
    EXPECT_EQ(mediawriter_test::textAt(b, 1, 3), "NVR");
    EXPECT_EQ(u32At(b, 20), 250u);
    EXPECT_EQ(b[48 + 8 * 249], 1);
    EXPECT_EQ(b[49 + 8 * 249], 7);
    EXPECT_EQ(u16At(b, 50 + 8 * 249), 0xFFFD);
    EXPECT_EQ(u32At(b, 52 + 8 * 249), 123456u);
}

TEST(RecordLayout, PictureRecordPutsFieldsAtTheirOffsets) {
    std::vector<uint8_t> b(92, 0);
    TPictureRecord r{};
    // 0x00014400 is 82944, the largest record size.
    r.Length = 0x00014400;
    r.Time = {2006, 7, 3, 5, 9, 0, 3};
    r.RecordingKey = 0xCAFEBABE;
    r.PictureRateIndex = 4;
    r.Flags = 0x11;
    r.Width = 720;
    r.Height = 576;
    r.AudioRateCode = 2;
    r.AudioChannelCode = 2;
    r.write(b.data());
    TPictureSelectFields select{};
    select.PictureSelect = 0x55;
    select.PictureSelectTable[3] = 0x66;
    // The select fields go over the same buffer after the record, touching only bytes 64 to 91.
    select.write(b.data());
    EXPECT_EQ(u32At(b, 8), 82944u);
    EXPECT_EQ(u16At(b, 12), 2006);
    EXPECT_EQ(b[12 + 7], 3);
    EXPECT_EQ(u32At(b, 24), 0xCAFEBABEu);
    EXPECT_EQ(b[31], 4);
    EXPECT_EQ(b[34], 0x11);
    EXPECT_EQ(u16At(b, 36), 720);
    EXPECT_EQ(u16At(b, 38), 576);
    EXPECT_EQ(b[44], 2);
    EXPECT_EQ(b[45], 2);
    EXPECT_EQ(u32At(b, 68), 0x55u);
    // Table entries are 4 bytes from 76, so entry 3 is at 88.
    EXPECT_EQ(u32At(b, 76 + 12), 0x66u);
}

}  // namespace
