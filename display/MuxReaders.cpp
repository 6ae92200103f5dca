// The one scheme that every channel-code reader follows: pick the coordinate
// set by the picture's width, search the mark row, count the dark pixels of
// each cell, turn the counts into bits and a code, and the code into a channel.
#include "display/MuxReaders.h"

#include <QImage>
#include <algorithm>

#include "display/QImagePixelSource.h"

namespace display {
namespace {

int resolve(ProfileOr number, int profileValue) { return number.fromProfile ? profileValue : number.fixed; }

// Dark means all three components below the limit, so a coloured block is
// never taken for a dark one.
bool isDark(PixelRgb pixel, int darkLimit) {
    return pixel.red < darkLimit && pixel.green < darkLimit && pixel.blue < darkLimit;
}

int countDark(const PixelSource& picture, int firstColumn, int lastColumn, int firstRow, int lastRow,
              int darkLimit) {
    int count = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (isDark(picture.pixel(column, row), darkLimit)) ++count;
        }
    }
    return count;
}

// Readers with a search strip place their cells from the mark row: the first
// strip row with fewer dark pixels than the stop count, or the row after the
// strip when every row has as many or more.
int findMarkRow(const PixelSource& picture, const MuxSearchStrip& strip, int stopBelow, int darkLimit) {
    for (int row = strip.firstRow; row <= strip.lastRow; ++row) {
        if (countDark(picture, strip.firstColumn, strip.lastColumn, row, row, darkLimit) < stopBelow) return row;
    }
    return strip.lastRow + 1;
}

int cellDarkCount(const PixelSource& picture, const MuxCellLayout& cells, int cell, int rowBase, int darkLimit) {
    const int columnShift = cell * cells.columnStep;
    const int rowShift = rowBase + cell * cells.rowStep;
    return countDark(picture, cells.firstColumn + columnShift, cells.lastColumn + columnShift,
                     cells.firstRow + rowShift, cells.lastRow + rowShift, darkLimit);
}

bool bitOf(const MuxCellLayout& cells, int darkCount) {
    return cells.bitOneWhen == BitOneWhen::DarkCountAbove ? darkCount > cells.bitLimit
                                                          : darkCount <= cells.bitLimit;
}

void applyChannelRule(const MuxReaderRow& reader, int code, int& channel) {
    switch (reader.channelRule) {
    case ChannelRule::StoreCode:
        channel = code;
        return;
    case ChannelRule::CodeList: {
        const auto listed = std::find_if(reader.codeList.begin(), reader.codeList.end(),
                                         [code](const CodeChannel& entry) { return entry.code == code; });
        if (listed != reader.codeList.end()) channel = listed->channel;
        return;
    }
    case ChannelRule::CodeTable4:
        // The table's -1 (no camera) becomes -2 by the same subtraction.
        if (code >= 0 && code < static_cast<int>(MuxCodeTable4.size())) channel = MuxCodeTable4[code] - 1;
        return;
    }
}

}  // namespace

MuxCodeReading readMuxCode(const MuxReaderRow& reader, const PixelSource& picture, const MuxReaderProfile& profile) {
    const MuxCoordinateRow& set = muxCoordinatesFor(reader.id, picture.width());
    const int darkLimit = resolve(reader.darkLimit, profile.DarkLimit);

    MuxCodeReading reading;
    if (set.search) {
        reading.markRow = findMarkRow(picture, *set.search, resolve(set.search->stopBelow, profile.SearchStop67),
                                      darkLimit);
    }
    const int rowBase = set.cells.rowsFrom == CellRowsFrom::MarkRow ? reading.markRow.value_or(0) : 0;
    const int cellCount = std::clamp(reader.cellCount, 0, kMaxMuxCells);
    for (int cell = 0; cell < cellCount; ++cell) {
        reading.darkCounts[cell] = cellDarkCount(picture, set.cells, cell, rowBase, darkLimit);
        if (bitOf(set.cells, reading.darkCounts[cell])) reading.code += reader.weights[cell];
    }
    return reading;
}

void DecodeMuxChannel(int muxType, const PixelSource& picture, const MuxReaderProfile& profile, int& channel) {
    const MuxReaderRow* reader = muxReaderForType(muxType);
    if (reader == nullptr) return;
    applyChannelRule(*reader, readMuxCode(*reader, picture, profile).code, channel);
}

void DecodeMuxChannel(int muxType, const QImage& picture, const MuxReaderProfile& profile, int& channel) {
    DecodeMuxChannel(muxType, QImagePixelSource(picture), profile, channel);
}

}  // namespace display
