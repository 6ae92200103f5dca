// Positions of the scroll bar as blocks, items and sector addresses, over
// block headers built by hand (offsets written out, not through the records).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "shell/PicturePosition.h"

namespace {

using shell::AudioRule;
using shell::PicturePlace;

// Writes v little-endian, the low byte at at and the high byte at at + 1, so 0x0104 becomes 04 01;
// nothing checks at + 1 against the 2048 bytes.
void put16(std::array<uint8_t, 2048>& h, size_t at, uint16_t v) {
    h[at] = uint8_t(v);
    h[at + 1] = uint8_t(v >> 8);
}

// Writes v little-endian over four bytes, byte i taking bits 8i to 8i + 7, so 300 becomes 2C 01 00
// 00.
void put32(std::array<uint8_t, 2048>& h, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Item i of a default header at sector offset 4 + 10 i.
std::array<uint8_t, 2048> defaultHeader(uint32_t items, bool audio) {
    std::array<uint8_t, 2048> h{};
    put32(h, 20, items);
    h[24] = audio ? 1 : 0;
    // Default items are 6 bytes apart from byte 34, each beginning with a 16-bit offset; all 300
    // slots are filled whatever the count says, the last at 34 + 6 × 299 = 1828.
    for (uint32_t i = 0; i < 300; ++i) put16(h, 34 + 6 * i, uint16_t(4 + 10 * i));
    return h;
}

// Item i of a wide header at sector offset 4 + 10 i, skip flag on the odd ones.
std::array<uint8_t, 2048> wideHeader(uint32_t items) {
    std::array<uint8_t, 2048> h{};
    put32(h, 20, items);
    // A wide item is 8 bytes from byte 48: skip flag, channel, then a 16-bit offset; 48 + 8 × 250
    // = 2048, so 250 items fill the header exactly.
    for (uint32_t i = 0; i < 250; ++i) {
        h[48 + 8 * i] = i % 2;
        h[48 + 8 * i + 1] = uint8_t(i % 8);
        put16(h, 48 + 8 * i + 2, uint16_t(4 + 10 * i));
    }
    return h;
}

// Fields a case leaves out take these defaults; the table's designated initializers must keep this
// declaration order.
struct PlaceCase {
    const char* name;
    uint32_t position;
    bool wide = false;
    uint32_t items = 300;
    bool audio = false;
    AudioRule rule = AudioRule::Ignore;
    int32_t block;
    uint32_t item;
};

// The expectations fit item = position % 300 × items / 300 rounded down (250 for wide): 299 × 150
// / 300 = 149.5 gives 149, and position 300 starts block 1 at item 0.
TEST(PicturePosition, PositionsSpreadOverTheItemsOfTheirBlock) {
    const PlaceCase cases[] = {
        {.name = "the last position of block 0", .position = 299, .items = 150, .block = 0, .item = 149},
        {.name = "the first position of block 1", .position = 300, .items = 150, .block = 1, .item = 0},
        {.name = "an audio part moves item 0 to 1", .position = 300, .items = 150, .audio = true,
         .rule = AudioRule::Apply, .block = 1, .item = 1},
        {.name = "without the rule item 0 stays", .position = 300, .items = 150, .audio = true, .block = 1,
         .item = 0},
        {.name = "the rule needs an audio part", .position = 300, .items = 150, .rule = AudioRule::Apply,
         .block = 1, .item = 0},
        {.name = "a block of one item has no picture behind its audio", .position = 300, .items = 1, .audio = true,
         .rule = AudioRule::Apply, .block = 1, .item = 0},
        {.name = "the last wide position of block 0", .position = 249, .wide = true, .items = 250, .block = 0,
         .item = 249},
        {.name = "the first wide position of block 1", .position = 250, .wide = true, .items = 250, .block = 1,
         .item = 0},
        {.name = "an empty block", .position = 299, .items = 0, .block = 0, .item = 0},
        {.name = "a count beyond a header's room is an empty block", .position = 299, .items = 400, .block = 0,
         .item = 0},
        {.name = "a wide count beyond 250 is an empty block", .position = 249, .wide = true, .items = 251,
         .block = 0, .item = 0},
        {.name = "a full block", .position = 150, .items = 300, .block = 0, .item = 150},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = c.wide ? wideHeader(c.items) : defaultHeader(c.items, c.audio);
        const PicturePlace place =
            shell::placePicture(c.position, c.wide ? shell::kWideBlocks : shell::kDefaultBlocks, header, 1000, c.rule);
        EXPECT_EQ(place.block, c.block);
        EXPECT_EQ(place.item, c.item);
        // Every block reuses the same header, so the address is the base plus block × 4096 plus
        // the item's written offset: block 1, item 1 gives 1000 + 4096 + 14 = 5110.
        EXPECT_EQ(place.address, 1000 + uint32_t(c.block) * 4096 + 4 + 10 * c.item);
    }
}

TEST(PicturePosition, AddressesAreUnsigned32BitSectors) {
    auto wide = wideHeader(10);
    // -8 is stored as 0xFFF8 in item 0's offset; read signed, item 0 of block 2 lies at 1000 +
    // 8192 − 8 = 9184.
    put16(wide, 48 + 2, uint16_t(int16_t(-8)));  // a wide offset is signed
    EXPECT_EQ(shell::itemAddress(shell::kWideBlocks, wide, 1000, 2, 0), 1000u + 2 * 4096 - 8);
    const auto plain = defaultHeader(10, false);
    // 0xFFFFF000 + 4096 wraps to 0 in 32 bits, leaving item 0's offset of 4.
    EXPECT_EQ(shell::itemAddress(shell::kDefaultBlocks, plain, 0xFFFFF000u, 1, 0), 4u);
}

TEST(PicturePosition, AShortHeaderReadsAsEmpty) {
    // Thirty bytes end before the first default slot at 34 and before wide item 0 at 48; the span
    // given to hasAudioPart stops short of the audio byte at 24; the place falls back to the base
    // sector 7.
    const std::array<uint8_t, 30> shortHeader{};
    EXPECT_EQ(shell::itemCountOf(shell::kDefaultBlocks, shortHeader), 0u);
    EXPECT_FALSE(shell::hasAudioPart(std::span<const uint8_t>(shortHeader).first(20)));
    EXPECT_TRUE(shell::isSkipItem(shortHeader, 0));
    EXPECT_EQ(shell::placePicture(10, shell::kDefaultBlocks, shortHeader, 7).address, 7u);
}

TEST(PicturePosition, WideItemsCarrySkipFlagAndChannel) {
    const auto wide = wideHeader(10);
    // Odd items carry the skip flag and item i's channel is i % 8, so item 5 is a skip on channel
    // 5.
    EXPECT_FALSE(shell::isSkipItem(wide, 4));
    EXPECT_TRUE(shell::isSkipItem(wide, 5));
    EXPECT_EQ(shell::itemChannel(wide, 5), 5);
    EXPECT_TRUE(shell::isSkipItem(wide, 250));  // beyond the header
}

}  // namespace
