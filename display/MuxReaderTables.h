// The numbers of the multiplexer channel-code readers. Every device family
// stamps its camera number in its own place and way; the readers differ only
// in these rows, which one scheme (MuxReaders.cpp) walks. Three tables hold
// them, one row per reader in each: what a reader makes of its cells
// (kMuxReaders), and where its search strip and cells lie on a picture exactly
// 720 wide (FullWidthSet) or of any other width (HalfWidthSet).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace display {

// One reader per device family, named after the lowest type it serves.
enum class MuxReaderId : uint8_t {
    DecodeMuxType01, DecodeMuxType02, DecodeMuxType04, DecodeMuxType05, DecodeMuxType06,
    DecodeMuxType08, DecodeMuxType10, DecodeMuxType11, DecodeMuxType13, DecodeMuxType14,
    DecodeMuxType15, DecodeMuxType17, DecodeMuxType18, DecodeMuxType20, DecodeMuxType21,
    DecodeMuxType22, DecodeMuxType24, DecodeMuxType25, DecodeMuxType26, DecodeMuxType29,
};
inline constexpr int kMuxReaderCount = 20;
inline constexpr int kHighestMuxType = 29;
inline constexpr int kMaxMuxCells = 8;
// Only a picture of exactly this width is read with FullWidthSet.
inline constexpr int kFullWidthPixels = 720;

// A number fixed by the table, or the one the reader profile supplies for it.
struct ProfileOr {
    int fixed = 0;
    bool fromProfile = false;
};
constexpr ProfileOr fixedNumber(int n) { return {n, false}; }
inline constexpr ProfileOr kFromProfile{0, true};

enum class ChannelRule : uint8_t {
    StoreCode,    // the code is the channel
    CodeList,     // a listed code gives its channel; any other leaves the channel as it was
    CodeTable4,   // MuxCodeTable4's camera at the code, minus 1 (-2 for no camera)
};

struct CodeChannel {
    int code;
    int channel;
};

struct MuxReaderRow {
    MuxReaderId id;
    std::string_view name;
    ProfileOr darkLimit;  // from the profile: its DarkLimit
    int cellCount;
    std::array<int, kMaxMuxCells> weights;  // cell 0 first
    ChannelRule channelRule;
    std::span<const CodeChannel> codeList;  // ChannelRule::CodeList only
};

// Rows searched from the first down; the first row whose dark count over the
// columns is below stopBelow is the mark row, otherwise the row after the strip.
struct MuxSearchStrip {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
    ProfileOr stopBelow;  // from the profile: its SearchStop67
};

enum class CellRowsFrom : uint8_t { PictureTop, MarkRow };
enum class BitOneWhen : uint8_t { DarkCountAbove, DarkCountAtMost };

// Cell k spans columns firstColumn + k*columnStep to lastColumn + k*columnStep
// and rows base + firstRow + k*rowStep to base + lastRow + k*rowStep, all
// inclusive; base is 0 or the mark row. A column shared by neighbouring cells
// counts in both.
struct MuxCellLayout {
    int firstColumn;
    int lastColumn;
    int columnStep;
    CellRowsFrom rowsFrom;
    int firstRow;
    int lastRow;
    int rowStep;
    BitOneWhen bitOneWhen;
    int bitLimit;
};

struct MuxCoordinateRow {
    MuxReaderId id;
    std::optional<MuxSearchStrip> search;
    MuxCellLayout cells;
};

extern const std::array<MuxReaderRow, kMuxReaderCount> kMuxReaders;
extern const std::array<MuxCoordinateRow, kMuxReaderCount> FullWidthSet;
extern const std::array<MuxCoordinateRow, kMuxReaderCount> HalfWidthSet;

// Camera 1 to 16, or -1 for none, by the 5-bit code of type 4.
extern const std::array<int32_t, 32> MuxCodeTable4;

// The reader of a multiplexer type; nullptr for 0, negative types and types
// above 29.
const MuxReaderRow* muxReaderForType(int muxType);

const MuxCoordinateRow& muxCoordinatesFor(MuxReaderId reader, int pictureWidth);

}  // namespace display
