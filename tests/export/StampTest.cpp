// The date and time stamper: its text, its drawing and the bitmap-file path,
// whose output Python reads back on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/stages/StampBitmapFile.h"
#include "export/stages/StampImage.h"
#include "storage/records/Le.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/storage/ScratchDir.h"

using namespace exporting;
using namespace exporttest;

namespace {

// dayFirst 0 formats month first, as the text test below shows.
constexpr StampTime kMarch25 = {
    .year = 2006, .month = 3, .day = 25, .hour = 14, .minute = 5, .second = 9, .dayFirst = 0};

// A 24-bit bitmap file of the picture, rows from the bottom padded to 4 bytes.
std::vector<uint8_t> bitmapFile(const Picture& p) {
    // Each row is width * 3 bytes rounded up to a multiple of 4; a width of 351 gives 1053 rounded
    // to 1056.
    const size_t rowBytes = (size_t(p.width) * 3 + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header that precede the pixels.
    std::vector<uint8_t> file(54 + rowBytes * size_t(p.height));
    file[0] = 'B';
    file[1] = 'M';
    // BMP header fields: file size at 2, pixel offset at 10, info header size at 14, width at 18,
    // height at 22 (positive means rows from the bottom), planes at 26, bits per pixel at 28,
    // pixel data size at 34.
    records::putLe32(&file[2], uint32_t(file.size()));
    records::putLe32(&file[10], 54);
    records::putLe32(&file[14], 40);
    records::putLe32(&file[18], uint32_t(p.width));
    records::putLe32(&file[22], uint32_t(p.height));
    records::putLe16(&file[26], 1);
    records::putLe16(&file[28], 24);
    records::putLe32(&file[34], uint32_t(rowBytes * size_t(p.height)));
    // The source is BGRX, 4 bytes a pixel with rows from the top. Each row y lands in file row
    // height - 1 - y, and the fourth byte is dropped.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int k = 0; k < 3; ++k)
                file[54 + size_t(p.height - 1 - y) * rowBytes + size_t(x) * 3 + size_t(k)] =
                    p.bgrx[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + size_t(k)];
    return file;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

TEST(Stamp, TextReadsMonthFirstOrDayFirst) {
    StampTime dayFirst = kMarch25;
    dayFirst.dayFirst = 1;
    EXPECT_EQ(stampText(kMarch25), "03/25/2006 14:05:09");
    EXPECT_EQ(stampText(dayFirst), "25/03/2006 14:05:09");
}

struct StampFileCase {
    const char* name;
    int sourceWidth, sourceHeight;
    int targetWidth, targetHeight;
    uint8_t dayFirst = 0;
    friend void PrintTo(const StampFileCase& c, std::ostream* out) { *out << c.name; }
};

class StampFile : public ::testing::TestWithParam<StampFileCase> {};

TEST_P(StampFile, ScalesStampsAndReadsBackInPython) {
    const StampFileCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.file("in.bmp"), bitmapFile(photoLike(c.sourceWidth, c.sourceHeight, 5)));
    StampTime time = kMarch25;
    time.dayFirst = c.dayFirst;
    // StampBitmapFile returns 0 on success; the refusal test below shows -1 for failures.
    ASSERT_EQ(StampBitmapFile(dir.file("in.bmp"), dir.file("out.bmp"), c.targetWidth, c.targetHeight, time), 0);
    // The stamp text holds only digits, slashes, colons and a space, so the single quotes keep it
    // one argument to the script.
    const ToolRun check =
        runTool(std::string("python3 ") + QUILLON_STAMP_CHECK_SCRIPT + " " + quoted(dir.file("in.bmp")) + " " +
                quoted(dir.file("out.bmp")) + " '" + stampText(time) + "'");
    // On failure the script's own output and errors are printed with the test.
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

// The third case has an odd width, so its rows need padding: 351 * 3 = 1053 bytes, padded to 1056.
INSTANTIATE_TEST_SUITE_P(Stamper, StampFile,
                         ::testing::Values(StampFileCase{.name = "ntsc_704x480_to_352x224_month_first",
                                                         .sourceWidth = 704,
                                                         .sourceHeight = 480,
                                                         .targetWidth = 352,
                                                         .targetHeight = 224},
                                           StampFileCase{.name = "same_size_copies_every_pixel_day_first",
                                                         .sourceWidth = 352,
                                                         .sourceHeight = 288,
                                                         .targetWidth = 352,
                                                         .targetHeight = 288,
                                                         .dayFirst = 1},
                                           StampFileCase{.name = "odd_source_width_padded_rows_scaled_up",
                                                         .sourceWidth = 351,
                                                         .sourceHeight = 271,
                                                         .targetWidth = 704,
                                                         .targetHeight = 544}),
                         [](const auto& info) { return std::string(info.param.name); });

// A decoded picture handed over in memory, 32-bit with rows from the top,
// comes out at the same size with rows from the bottom, every pixel outside
// the stamp as it was, and the stamp's 19 cells no further right.
TEST(Stamp, ADecodedPictureInMemoryKeepsEveryPixelOutsideTheStamp) {
    const Picture picture = photoLike(352, 272, 9);
    const std::vector<uint8_t> out = StampImage(picture.view(), 352, 272, kMarch25);
    ASSERT_EQ(out.size(), size_t(352) * 272 * 4);
    int changed = 0;
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 352; ++x) {
            const uint8_t* in = &picture.bgrx[(size_t(y) * 352 + size_t(x)) * 4];
            // The output has rows from the bottom, so source row y is found at output row 271 - y.
            const uint8_t* stamped = &out[(size_t(271 - y) * 352 + size_t(x)) * 4];
            // The stamp box is 19 cells of 12 pixels from x = 8, so x runs to 236, and 16 rows
            // from y = 8; "03/25/2006 14:05:09" has 19 characters.
            const bool inStamp = x >= 8 && x < 8 + 19 * 12 && y >= 8 && y < 24;
            // The fourth byte of every output pixel is zero.
            EXPECT_EQ(stamped[3], 0);
            // Only pixels whose blue, green and red differ count as changed, and each of them must
            // lie inside the stamp box.
            if (std::equal(in, in + 3, stamped)) continue;
            EXPECT_TRUE(inStamp) << "pixel (" << x << ", " << y << ")";
            ++changed;
        }
    EXPECT_GT(changed, 0);
    // A zero width, or a side above kMaxStampSide, gives an empty result.
    EXPECT_TRUE(StampImage(picture.view(), 0, 272, kMarch25).empty());
    EXPECT_TRUE(StampImage(picture.view(), 352, kMaxStampSide + 1, kMarch25).empty());
}

TEST(Stamp, RefusesSourcesThatAreNo24BitBitmapAndWritesNothing) {
    const std::vector<uint8_t> good = bitmapFile(photoLike(64, 48, 1));
    // Copies the good file and overwrites bytes from the given offset, so each case breaks exactly
    // one field.
    const auto changed = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + long(offset));
        return file;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {.name = "no BM", .file = changed(0, {'P', 'K'})},
        {.name = "32-bit", .file = changed(28, {32, 0})},
        {.name = "8-bit", .file = changed(28, {8, 0})},
        {.name = "pixels cut short", .file = std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {.name = "header shorter than its file header says",
         .file = std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {.name = "pixel offset inside the info header", .file = changed(10, {20, 0, 0, 0})},
        {.name = "pixel offset far past any header", .file = changed(10, {0, 0, 0, 1})},
        {.name = "rows from the top", .file = changed(22, {0xD0, 0xFF, 0xFF, 0xFF})},
        {.name = "a width of a million", .file = changed(18, {0x40, 0x42, 0x0F, 0})},
        {.name = "only a file header", .file = std::vector<uint8_t>(good.begin(), good.begin() + 14)},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        writeFile(dir.file("in.bmp"), c.file);
        // Every broken file must give -1 and leave no out.bmp behind.
        EXPECT_EQ(StampBitmapFile(dir.file("in.bmp"), dir.file("out.bmp"), 32, 24, kMarch25), -1) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp"))) << c.name;
    }
    EXPECT_EQ(StampBitmapFile(dir.file("missing.bmp"), dir.file("out.bmp"), 32, 24, kMarch25), -1);
    writeFile(dir.file("in.bmp"), good);
    // A target width of 0 is refused, as is an output path in a folder that does not exist.
    EXPECT_EQ(StampBitmapFile(dir.file("in.bmp"), dir.file("out.bmp"), 0, 24, kMarch25), -1);
    EXPECT_EQ(StampBitmapFile(dir.file("in.bmp"), dir.file("no/out.bmp"), 32, 24, kMarch25), -1);
}

// Grey pixels, 200 x 40, rows from the bottom.
std::vector<uint8_t> greyCanvas() { return std::vector<uint8_t>(200 * 40 * 4, 0x80); }

// Counts pixels in [x0, x1) by [y0, y1), with y from the top, whose first byte is no longer 0x80.
// The canvas has rows from the bottom, so y is read from row 39 - y.
int changedPixelsIn(const std::vector<uint8_t>& canvas, int x0, int x1, int y0, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) changed += canvas[(size_t(39 - y) * 200 + size_t(x)) * 4] != 0x80;
    return changed;
}

TEST(Stamp, CharactersWithoutAGlyphKeepTheirCellAndTheirColumns) {
    std::vector<uint8_t> canvas = greyCanvas();
    // Cells are 12 pixels wide from x = 10: '1' covers 10 to 21, ' ' 22 to 33, 'x' 34 to 45 and
    // '2' 46 to 57. The space and the 'x' draw nothing but still take up their cells.
    EXPECT_EQ(DrawStampText(10, 4, "1 x2", canvas.data(), 200, 40), 0);
    EXPECT_GT(changedPixelsIn(canvas, 10, 22, 4, 20), 0);
    EXPECT_EQ(changedPixelsIn(canvas, 22, 46, 0, 40), 0);
    EXPECT_GT(changedPixelsIn(canvas, 46, 58, 4, 20), 0);
    // Nothing outside the rows of the text.
    EXPECT_EQ(changedPixelsIn(canvas, 0, 200, 0, 4) + changedPixelsIn(canvas, 0, 200, 20, 40), 0);
}

// "88:88" is 5 cells, 60 pixels wide and 16 high. At x = 190 it runs past the 200-pixel width, at
// y = 30 past the 40 rows, and at negative positions starts outside the canvas. Each case must
// still return 0 and draw its visible part.
TEST(Stamp, TextRunningOffThePictureIsCutAtItsEdges) {
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {.name = "past the right edge", .x = 190, .y = 8},
        {.name = "past the bottom", .x = 8, .y = 30},
        {.name = "left of and above the picture", .x = -20, .y = -10},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> canvas = greyCanvas();
        EXPECT_EQ(DrawStampText(c.x, c.y, "88:88", canvas.data(), 200, 40), 0) << c.name;
        EXPECT_GT(changedPixelsIn(canvas, 0, 200, 0, 40), 0) << c.name;
    }
}

}  // namespace
