// The stretch's gather of a row: the vector routine takes each target pixel
// from its source column exactly as the plain one does, for shrinking and
// enlarging columns, rows narrower than a block and windows at the row's
// end, and reads nothing beyond the source row (the sanitizer build sees a
// read past it).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/NearestColumns.h"

namespace {

// The columns of a stretch of `from` source pixels from `left` on into `to` target pixels.
std::vector<int> stretchColumns(int left, int from, int to) {
    std::vector<int> columns(size_t(to), 0);
    for (int x = 0; x < to; ++x) columns[size_t(x)] = left + int(int64_t(x) * from / to);
    return columns;
}

TEST(NearestColumns, VectorGatherTakesEachPixelFromItsColumn) {
    struct Case {
        const char* name;
        int sourceWidth;
        int left;
        int from;
        int to;
    };
    const Case cases[] = {
        {"recorderPictureIntoThePictureArea", 720, 0, 720, 493},
        {"sameSize", 720, 0, 720, 720},
        {"enlarged", 352, 0, 352, 704},
        {"enlargedPart", 100, 37, 20, 171},
        {"halved", 704, 0, 704, 352},
        {"shrunkMoreThanAWindowHolds", 720, 0, 720, 250},
        {"windowAtTheRowsEnd", 40, 30, 10, 19},
        {"narrowerThanAWindow", 12, 0, 12, 29},
        {"narrowerThanABlock", 720, 100, 5, 5},
        {"onePixel", 1, 0, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QRgb> in(size_t(c.sourceWidth));
        for (size_t x = 0; x < in.size(); ++x) in[x] = QRgb(0x00102030u + uint32_t(x) * 0x00010305u);
        const std::vector<int> columns = stretchColumns(c.left, c.from, c.to);
        const display::NearestColumns gather(columns, c.sourceWidth);
        std::vector<QRgb> vector(columns.size());
        std::vector<QRgb> plain(columns.size());
        gather.gatherOpaque(in.data(), vector.data());
        gather.gatherOpaquePlain(in.data(), plain.data());
        for (size_t i = 0; i < columns.size(); ++i) {
            ASSERT_EQ(plain[i], in[size_t(columns[i])] | 0xFF000000u) << i;
            ASSERT_EQ(vector[i], plain[i]) << i;
        }
        // Up to twice smaller every whole block of eight is the vector routine's; beyond, none is.
        if (display::vectorGatherAvailable()) {
            const bool vectors = c.sourceWidth >= 16 && c.from <= 2 * c.to;
            EXPECT_EQ(gather.vectorPixels(), vectors ? columns.size() / 8 * 8 : 0);
        }
    }
}

}  // namespace
