// The rows of the channel-code readers and the checks that keep them walkable.
#include "display/MuxReaderTables.h"

namespace display {
namespace {

using enum MuxReaderId;
using enum ChannelRule;
using enum CellRowsFrom;
using enum BitOneWhen;

// Code-to-channel pairs for the CodeList rule. Four cells weighing 1, 2, 4 and 8 give codes 0 to
// 15, of which only 9, 11, 12 and 14 appear here.
constexpr std::array<CodeChannel, 4> kType01Codes{{{9, 3}, {11, 2}, {12, 1}, {14, 0}}};

// Eight cells weighing 128 down to 1 give codes 0 to 255. Sixteen of them are listed, naming
// channels 0 to 15 once each.
constexpr std::array<CodeChannel, 16> kType18Codes{{
    {166, 0}, {178, 1}, {183, 2}, {226, 3}, {231, 4}, {243, 5}, {246, 6}, {162, 7},
    {167, 8}, {4, 9}, {7, 10}, {13, 11}, {14, 12}, {37, 13}, {38, 14}, {44, 15},
}};

// The dark limit of every reader that does not take it from the profile.
constexpr ProfileOr kLimit128 = fixedNumber(128);
// Cell weights with cell 0 first. codesFitChannelRules takes the sum of a reader's first cellCount
// weights as its highest code, which is 15 for these four. Slots past the cell count are
// zero-filled.
constexpr std::array<int, kMaxMuxCells> kAscending4{1, 2, 4, 8};
constexpr std::array<int, kMaxMuxCells> kDescending4{8, 4, 2, 1};

// Both overloads build a search strip. The first takes a ProfileOr, so a table row can pass
// kFromProfile as the stop count, as type 06's half-width row does.
constexpr std::optional<MuxSearchStrip> search(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                               ProfileOr stopBelow) {
    return MuxSearchStrip{firstRow, lastRow, firstColumn, lastColumn, stopBelow};
}
// A plain number is wrapped with fixedNumber, so most rows can write their stop count as a
// literal.
constexpr std::optional<MuxSearchStrip> search(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                               int stopBelow) {
    return search(firstRow, lastRow, firstColumn, lastColumn, fixedNumber(stopBelow));
}
// For readers whose cell rows count from PictureTop. stripsAndCellsAreOrdered rejects a MarkRow
// reader that has no strip.
constexpr std::optional<MuxSearchStrip> kNoSearch = std::nullopt;

}  // namespace

// Types 1, 2, 3, 28, 6 and 7 take their dark limit from the profile.
constexpr std::array<MuxReaderRow, kMuxReaderCount> kMuxReaders{{
    // reader          name               dark limit    cells  weights (cell 0 first)          channel rule
    {DecodeMuxType01, "DecodeMuxType01", kFromProfile, 4, kAscending4, CodeList, kType01Codes},
    {DecodeMuxType02, "DecodeMuxType02", kFromProfile, 4, kAscending4, StoreCode, {}},
    {DecodeMuxType04, "DecodeMuxType04", kLimit128, 5, {16, 8, 4, 2, 1}, CodeTable4, {}},
    {DecodeMuxType05, "DecodeMuxType05", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType06, "DecodeMuxType06", kFromProfile, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType08, "DecodeMuxType08", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType10, "DecodeMuxType10", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType11, "DecodeMuxType11", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType13, "DecodeMuxType13", kLimit128, 2, {1, 2}, StoreCode, {}},
    {DecodeMuxType14, "DecodeMuxType14", kLimit128, 4, kAscending4, StoreCode, {}},
    {DecodeMuxType15, "DecodeMuxType15", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType17, "DecodeMuxType17", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType18, "DecodeMuxType18", kLimit128, 8, {128, 64, 32, 16, 8, 4, 2, 1}, CodeList, kType18Codes},
    {DecodeMuxType20, "DecodeMuxType20", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType21, "DecodeMuxType21", kLimit128, 4, kAscending4, StoreCode, {}},
    {DecodeMuxType22, "DecodeMuxType22", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType24, "DecodeMuxType24", kLimit128, 4, kDescending4, StoreCode, {}},
    {DecodeMuxType25, "DecodeMuxType25", kLimit128, 4, kAscending4, StoreCode, {}},
    {DecodeMuxType26, "DecodeMuxType26", kLimit128, 4, kAscending4, StoreCode, {}},
    {DecodeMuxType29, "DecodeMuxType29", kLimit128, 4, kDescending4, StoreCode, {}},
}};

// Pictures exactly 720 wide.
constexpr std::array<MuxCoordinateRow, kMuxReaderCount> FullWidthSet{{
    // reader          search: rows, columns, stop below     cells: columns + step, rows from, rows + step, bit 1 when
    {DecodeMuxType01, search(3, 11, 130, 160, 15), {42, 82, 0, MarkRow, 4, 4, 1, DarkCountAtMost, 20}},
    {DecodeMuxType02, kNoSearch, {136, 160, 24, PictureTop, 8, 15, 0, DarkCountAbove, 96}},
    {DecodeMuxType04, search(0, 2, 10, 20, 10), {120, 140, 20, MarkRow, 0, 0, 0, DarkCountAbove, 10}},
    {DecodeMuxType05, kNoSearch, {180, 230, 50, PictureTop, 4, 6, 0, DarkCountAbove, 100}},
    {DecodeMuxType06, search(3, 7, 104, 124, 10), {427, 440, 13, MarkRow, 0, 0, 0, DarkCountAtMost, 6}},
    {DecodeMuxType08, search(8, 12, 115, 135, 10), {440, 453, 13, MarkRow, 0, 0, 0, DarkCountAtMost, 6}},
    {DecodeMuxType10, search(11, 15, 70, 79, 10), {200, 250, 50, MarkRow, 0, 3, 0, DarkCountAbove, 75}},
    {DecodeMuxType11, search(3, 9, 100, 129, 30), {94, 201, 107, MarkRow, 3, 15, 0, DarkCountAbove, 642}},
    {DecodeMuxType13, search(4, 7, 70, 100, 30), {210, 270, 60, MarkRow, 0, 4, 0, DarkCountAtMost, 150}},
    {DecodeMuxType14, search(4, 7, 132, 142, 5), {150, 180, 0, MarkRow, 1, 1, 1, DarkCountAtMost, 15}},
    {DecodeMuxType15, search(0, 13, 40, 70, 15), {534, 577, 43, MarkRow, 2, 4, 0, DarkCountAtMost, 64}},
    {DecodeMuxType17, search(1, 4, 10, 20, 5), {273, 327, 54, MarkRow, 7, 7, 0, DarkCountAbove, 27}},
    {DecodeMuxType18, search(0, 3, 20, 30, 10), {374, 408, 34, MarkRow, 5, 5, 0, DarkCountAtMost, 17}},
    {DecodeMuxType20, search(8, 12, 130, 140, 10), {454, 467, 13, MarkRow, 0, 0, 0, DarkCountAtMost, 6}},
    {DecodeMuxType21, search(4, 8, 22, 28, 4), {146, 160, 14, MarkRow, 0, 3, 0, DarkCountAbove, 21}},
    {DecodeMuxType22, search(0, 1, 100, 120, 10), {488, 519, 31, MarkRow, 0, 0, 0, DarkCountAtMost, 15}},
    {DecodeMuxType24, search(0, 3, 40, 70, 15), {497, 528, 31, MarkRow, 0, 0, 0, DarkCountAtMost, 15}},
    {DecodeMuxType25, search(12, 15, 30, 40, 10), {43, 57, 14, MarkRow, 0, 0, 0, DarkCountAtMost, 7}},
    {DecodeMuxType26, search(14, 17, 20, 30, 5), {146, 160, 14, MarkRow, 0, 3, 0, DarkCountAbove, 21}},
    // Type 29's limit of 254 only fits two rows of 128 pixels: its code band
    // is read over rows 1 and 2, so that a dark cell can give bit 0.
    {DecodeMuxType29, kNoSearch, {84, 211, 127, PictureTop, 1, 2, 0, DarkCountAtMost, 254}},
}};

// The recorder's half-width pictures: every width but 720.
constexpr std::array<MuxCoordinateRow, kMuxReaderCount> HalfWidthSet{{
    {DecodeMuxType01, search(3, 11, 65, 80, 7), {21, 41, 0, MarkRow, 4, 4, 1, DarkCountAtMost, 10}},
    {DecodeMuxType02, kNoSearch, {68, 80, 12, PictureTop, 8, 15, 0, DarkCountAbove, 48}},
    {DecodeMuxType04, search(0, 2, 5, 10, 5), {60, 70, 10, MarkRow, 0, 0, 0, DarkCountAbove, 5}},
    {DecodeMuxType05, kNoSearch, {90, 115, 25, PictureTop, 4, 6, 0, DarkCountAbove, 50}},
    {DecodeMuxType06, search(3, 7, 52, 62, kFromProfile), {213, 219, 6, MarkRow, 0, 0, 0, DarkCountAtMost, 3}},
    {DecodeMuxType08, search(8, 12, 58, 67, 5), {220, 226, 6, MarkRow, 0, 0, 0, DarkCountAtMost, 3}},
    {DecodeMuxType10, search(11, 15, 60, 69, 10), {100, 125, 25, MarkRow, 0, 3, 0, DarkCountAbove, 37}},
    {DecodeMuxType11, search(3, 9, 50, 65, 15), {47, 100, 54, MarkRow, 3, 15, 0, DarkCountAbove, 324}},
    {DecodeMuxType13, search(4, 7, 35, 50, 15), {105, 135, 30, MarkRow, 0, 4, 0, DarkCountAtMost, 75}},
    {DecodeMuxType14, search(4, 7, 62, 68, 3), {70, 90, 0, MarkRow, 1, 1, 1, DarkCountAtMost, 10}},
    {DecodeMuxType15, search(0, 13, 20, 35, 7), {267, 289, 22, MarkRow, 2, 4, 0, DarkCountAtMost, 33}},
    {DecodeMuxType17, search(1, 4, 10, 20, 5), {133, 160, 27, MarkRow, 7, 7, 0, DarkCountAbove, 13}},
    {DecodeMuxType18, search(0, 3, 10, 20, 10), {182, 199, 17, MarkRow, 5, 5, 0, DarkCountAtMost, 8}},
    {DecodeMuxType20, search(8, 12, 61, 71, 5), {223, 230, 7, MarkRow, 0, 0, 0, DarkCountAtMost, 3}},
    {DecodeMuxType21, search(4, 8, 6, 9, 2), {69, 76, 7, MarkRow, 0, 3, 0, DarkCountAbove, 10}},
    {DecodeMuxType22, search(0, 1, 50, 60, 5), {244, 260, 16, MarkRow, 0, 0, 0, DarkCountAtMost, 8}},
    {DecodeMuxType24, search(0, 3, 20, 35, 7), {249, 265, 16, MarkRow, 0, 0, 0, DarkCountAtMost, 8}},
    {DecodeMuxType25, search(12, 15, 12, 17, 5), {18, 25, 7, MarkRow, 0, 0, 0, DarkCountAtMost, 3}},
    {DecodeMuxType26, search(14, 16, 7, 11, 2), {69, 76, 7, MarkRow, 0, 3, 0, DarkCountAbove, 10}},
    // Rows 1 and 2 (130 pixels a cell) for the limit of 128, as in FullWidthSet.
    {DecodeMuxType29, kNoSearch, {42, 106, 64, PictureTop, 1, 2, 0, DarkCountAtMost, 128}},
}};

// Indexed by the code of the CodeTable4 reader. Type 04 has five cells weighing 16 down to 1, so
// its codes 0 to 31 reach every one of the 32 entries, a fit codesFitChannelRules checks.
constexpr std::array<int32_t, 32> MuxCodeTable4{
    -1, 2,  -1, 10, -1, 6, -1, 14, 16, -1, -1, 8,  -1, 4, -1, 12,
    -1, 3,  -1, 11, -1, 7, -1, 15, -1, 1,  -1, 9,  -1, 5, -1, 13,
};

namespace {

// MuxType 1 to 29, in order.
constexpr std::array<MuxReaderId, kHighestMuxType> kMuxDispatch{
    DecodeMuxType01, DecodeMuxType02, DecodeMuxType02, DecodeMuxType04, DecodeMuxType05,  //  1- 5
    DecodeMuxType06, DecodeMuxType06, DecodeMuxType08, DecodeMuxType08, DecodeMuxType10,  //  6-10
    DecodeMuxType11, DecodeMuxType11, DecodeMuxType13, DecodeMuxType14, DecodeMuxType15,  // 11-15
    DecodeMuxType15, DecodeMuxType17, DecodeMuxType18, DecodeMuxType18, DecodeMuxType20,  // 16-20
    DecodeMuxType21, DecodeMuxType22, DecodeMuxType22, DecodeMuxType24, DecodeMuxType25,  // 21-25
    DecodeMuxType26, DecodeMuxType26, DecodeMuxType02, DecodeMuxType29,                   // 26-29
};

// A reader's enum value is used directly as its row index in kMuxReaders, FullWidthSet and
// HalfWidthSet.
constexpr int indexOf(MuxReaderId reader) { return static_cast<int>(reader); }

// Holds only if row i of each of the three tables names reader i. That is what lets indexOf pick
// the right row, so reordering the enum or a table without the others fails here.
constexpr bool rowsFollowReaderOrder() {
    for (int i = 0; i < kMuxReaderCount; ++i) {
        if (indexOf(kMuxReaders[i].id) != i || indexOf(FullWidthSet[i].id) != i ||
            indexOf(HalfWidthSet[i].id) != i) {
            return false;
        }
    }
    return true;
}

// Each reader needs 1 to kMaxMuxCells cells. It must have a code list exactly when its rule is
// CodeList. Under CodeTable4 its highest code must index MuxCodeTable4; for type 04 that code is
// 16 + 8 + 4 + 2 + 1 = 31, below 32.
constexpr bool codesFitChannelRules() {
    for (const MuxReaderRow& reader : kMuxReaders) {
        if (reader.cellCount < 1 || reader.cellCount > kMaxMuxCells) return false;
        int highestCode = 0;
        // Only the weights of the cells in use count.
        for (int k = 0; k < reader.cellCount; ++k) highestCode += reader.weights[k];
        const bool hasList = !reader.codeList.empty();
        if (hasList != (reader.channelRule == CodeList)) return false;
        // Only CodeTable4 is held to the table's size; StoreCode codes are not bounded here.
        if (reader.channelRule == CodeTable4 && highestCode >= static_cast<int>(MuxCodeTable4.size())) return false;
    }
    return true;
}

// Every strip and cell range must run from first to last without reversing. Cells whose rows are
// counted from the mark row need a strip to find that row.
constexpr bool stripsAndCellsAreOrdered(const std::array<MuxCoordinateRow, kMuxReaderCount>& set) {
    for (const MuxCoordinateRow& row : set) {
        if (row.search && (row.search->firstRow > row.search->lastRow ||
                           row.search->firstColumn > row.search->lastColumn)) {
            return false;
        }
        if (row.cells.firstColumn > row.cells.lastColumn || row.cells.firstRow > row.cells.lastRow) return false;
        if (row.cells.rowsFrom == MarkRow && !row.search) return false;
    }
    return true;
}

// Checked at compile time, so a table edit that breaks one of these rules stops the build instead
// of misreading pictures at run time.
static_assert(rowsFollowReaderOrder(), "each table holds one row per reader, in MuxReaderId order");
static_assert(codesFitChannelRules());
static_assert(stripsAndCellsAreOrdered(FullWidthSet) && stripsAndCellsAreOrdered(HalfWidthSet));

}  // namespace

// Types 1 to 29 index kMuxDispatch at muxType - 1, and anything outside that range gives nullptr.
// Several types share a reader: type 28 reaches kMuxDispatch[27], which is DecodeMuxType02, the
// same reader as types 2 and 3.
const MuxReaderRow* muxReaderForType(int muxType) {
    if (muxType < 1 || muxType > kHighestMuxType) return nullptr;
    // Safe to index because rowsFollowReaderOrder guarantees the reader's row sits at its enum
    // value.
    return &kMuxReaders[indexOf(kMuxDispatch[muxType - 1])];
}

// Only a width of exactly kFullWidthPixels uses FullWidthSet. Every other width, including ones
// the recorder never writes, gets HalfWidthSet.
const MuxCoordinateRow& muxCoordinatesFor(MuxReaderId reader, int pictureWidth) {
    const auto& set = pictureWidth == kFullWidthPixels ? FullWidthSet : HalfWidthSet;
    // The returned reference points into a constant table, so it stays valid for the program's
    // life.
    return set[indexOf(reader)];
}

}  // namespace display
