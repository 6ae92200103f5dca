// Where a position of the scroll bar lies in an entry: P positions to each
// 2 MB block, the block's header spreading them over its items. The picture
// fetch, the paint and the row selections all place pictures by this.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace shell {

// The two item tables of block headers: 6-byte items with a u16 sector
// offset from byte 34 (default format, recording files), 8-byte items with a
// skip flag, a channel and an s16 offset from byte 48 (wide format).
enum class ItemTable { Default, Wide };

struct BlockLayout {
    ItemTable table = ItemTable::Default;
    uint32_t positionsPerBlock = 300;  // 250 on wide disks
};

inline constexpr BlockLayout kDefaultBlocks{ItemTable::Default, 300};
inline constexpr BlockLayout kWideBlocks{ItemTable::Wide, 250};
// NVR recording files: the wide items, under the 300 positions of every recording file.
inline constexpr BlockLayout kNvrFileBlocks{ItemTable::Wide, 300};

struct PicturePlace {
    int32_t block = 0;
    uint32_t item = 0;
    uint32_t address = 0;  // base + block x 4096 + the item's sector offset
};

// When the block's first item is its audio part, a picture at item 0 is taken from item 1.
enum class AudioRule { Ignore, Apply };

// The item a picture at the item is taken from under the audio rule: item 1
// for item 0 when the block's first item is its audio part and a picture
// follows it; any other item as it is. Every road that places a picture (the
// fetch, its audio step, the redraw, a selection's first picture) takes it
// from here, so that they agree on a block whose only item is its audio part.
uint32_t pictureItem(const BlockLayout& layout, std::span<const uint8_t> header, uint32_t item);

// Block position / P; item ((position mod P) x N) / P, with N the header's
// item count. An item count the header cannot hold (above 300, or 250 on
// wide blocks) counts as an empty block: every position is its item 0.
// The address is unsigned 32-bit arithmetic, base being the entry's first
// sector on a disk and 0 in a recording file.
PicturePlace placePicture(uint32_t position, const BlockLayout& layout, std::span<const uint8_t> header,
                          uint32_t base, AudioRule audio = AudioRule::Ignore);

// The sector address of an item of the header's block (base + block x 4096 + offset).
uint32_t itemAddress(const BlockLayout& layout, std::span<const uint8_t> header, uint32_t base, int32_t block,
                     uint32_t item);

// Fields of the header the fetch reads besides the items; 0 when the header is too short.
uint32_t itemCountOf(const BlockLayout& layout, std::span<const uint8_t> header);
bool hasAudioPart(std::span<const uint8_t> header);
// Wide items: the skip flag (picture items have 0) and the 0-based channel.
bool isSkipItem(std::span<const uint8_t> header, uint32_t item);
uint8_t itemChannel(std::span<const uint8_t> header, uint32_t item);

// The cameras of a split view of wide items, channels 1..8.
inline constexpr int kSplitChannels = 8;
// Wide items: for each channel (index 0 for channel 1) the picture item of
// the block nearest the given item: the last at or before it, or, where the
// channel has none there, the first after it; none for a channel the block
// does not hold.
std::array<std::optional<uint32_t>, kSplitChannels> nearestChannelItems(const BlockLayout& layout,
                                                                        std::span<const uint8_t> header,
                                                                        uint32_t item);

}  // namespace shell
