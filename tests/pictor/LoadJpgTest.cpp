// LoadJPG, the library's C entry: bitmap sizes and strides, the output
// formats by component count, the refusals, the limit on the output size,
// whole recorder picture records, and that no bitmap ever shows pixels of
// another picture. PictorDecodeRows hands over the same pixels row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <thread>

#include "LoadedBitmap.h"
#include "PictureMaker.h"
#include "StreamBuilder.h"
#include "TakenRows.h"
#include "pictor.h"

namespace pictor_test {
namespace {

// h and v are the luma sampling factors, for example 2, 2 for 4:2:0; quality defaults to 75.
EncodeOptions sampling(int h, int v, int quality = 75)
{
    EncodeOptions o;
    o.lumaH = h;
    o.lumaV = v;
    o.quality = quality;
    return o;
}

// The bitmap's rows without their padding.
std::vector<uint8_t> rowsOf(const PictorBitmap& bitmap)
{
    // A 401-pixel row at 24 bits is 1203 bytes. rowsOf drops the stride's padding so that bitmaps
    // compare with libjpeg's packed rows.
    const size_t rowBytes = static_cast<size_t>(bitmap.width) * (bitmap.bitsPerPixel / 8);
    std::vector<uint8_t> rows;
    for (int y = 0; y < bitmap.height; ++y) {
        const uint8_t* row = bitmap.pixels + static_cast<size_t>(y) * bitmap.stride;
        rows.insert(rows.end(), row, row + rowBytes);
    }
    return rows;
}

bool allZero(const PictorBitmap& bitmap)
{
    const uint8_t* p = bitmap.pixels;
    // Checks the padding bytes as well, all stride * height of them.
    return std::all_of(p, p + static_cast<size_t>(bitmap.stride) * bitmap.height, [](uint8_t b) { return b == 0; });
}

TEST(LoadJpg, RecorderPictureGivesATopDownBgrBitmapEqualToLibjpegs)
{
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(720, 576, 3, 1), sampling(2, 2));
    const Bitmap bitmap = load(jpeg);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 720);
    EXPECT_EQ(bitmap->height, 576);
    EXPECT_EQ(bitmap->bitsPerPixel, 24);
    // 720 x 3 = 2160 is already a multiple of 4, so this bitmap has no padding.
    EXPECT_EQ(bitmap->stride, 2160);
    EXPECT_EQ(bitmap->damaged, 0);
    EXPECT_EQ(rowsOf(*bitmap), decodeWithLibjpeg(jpeg).pixels);
}

TEST(LoadJpg, GreyPictureHasEqualBlueGreenAndRed)
{
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(352, 288, 1, 2), sampling(1, 1));
    const Bitmap bitmap = load(jpeg);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitsPerPixel, 24);
    // 352 x 3 = 1056 is a multiple of 4.
    EXPECT_EQ(bitmap->stride, 1056);
    const std::vector<uint8_t> rows = rowsOf(*bitmap);
    for (size_t i = 0; i < rows.size(); i += 3) {
        ASSERT_EQ(rows[i], rows[i + 1]);
        ASSERT_EQ(rows[i], rows[i + 2]);
    }
    EXPECT_EQ(rows, decodeWithLibjpeg(jpeg).pixels);
}

TEST(LoadJpg, RowsArePaddedToFourBytesWithZeros)
{
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(401, 30, 3, 3), sampling(2, 1));
    const Bitmap bitmap = load(jpeg);
    ASSERT_TRUE(bitmap);
    // 401 x 3 = 1203 rounds up to 1204, so byte 1203 of each row is the single pad byte.
    EXPECT_EQ(bitmap->stride, 1204);
    for (int y = 0; y < bitmap->height; ++y) EXPECT_EQ(bitmap->pixels[y * 1204 + 1203], 0) << "row " << y;
    EXPECT_EQ(rowsOf(*bitmap), decodeWithLibjpeg(jpeg).pixels);
}

// C, M, Y, K as libjpeg decodes them, turned into B, G, R, K.
std::vector<uint8_t> cmykAsBgrk(const std::vector<uint8_t>& cmyk)
{
    std::vector<uint8_t> out(cmyk.size());
    for (size_t i = 0; i < cmyk.size(); i += 4) {
        const unsigned c = cmyk[i], m = cmyk[i + 1], y = cmyk[i + 2], k = cmyk[i + 3];
        // Blue comes from Y, green from M and red from C, each scaled by K. With y = k = 255,
        // (65025 + 1) >> 8 = 254, which is why a white CMYK picture reads 254 below.
        out[i] = static_cast<uint8_t>((y * k + 1) >> 8);
        out[i + 1] = static_cast<uint8_t>((m * k + 1) >> 8);
        out[i + 2] = static_cast<uint8_t>((c * k + 1) >> 8);
        out[i + 3] = static_cast<uint8_t>(k);
    }
    return out;
}

TEST(LoadJpg, FourComponentPicturesGiveBgrkBitmaps)
{
    for (const JpegColour colour : {JpegColour::cmyk, JpegColour::ycck}) {
        EncodeOptions options = sampling(2, 2);
        options.colour = colour;
        const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(97, 41, 4, 4), options);
        const Bitmap bitmap = load(jpeg);
        ASSERT_TRUE(bitmap) << static_cast<int>(colour);
        EXPECT_EQ(bitmap->bitsPerPixel, 32);
        // 97 x 4 = 388 bytes; 32-bit rows are always whole multiples of 4, so they never need
        // padding.
        EXPECT_EQ(bitmap->stride, 97 * 4);
        EXPECT_EQ(rowsOf(*bitmap), cmykAsBgrk(decodeWithLibjpeg(jpeg).pixels)) << static_cast<int>(colour);
    }
}

TEST(LoadJpg, CmykFixOfWhiteAndOfNoBlack)
{
    // A flat picture whose inks are all 255 decodes to 255 everywhere.
    Scene white{16, 8, 4, std::vector<uint8_t>(16 * 8 * 4, 255)};
    EncodeOptions options = sampling(1, 1, 100);
    options.colour = JpegColour::cmyk;
    const Bitmap bitmap = load(encodeJpeg(white, options));
    ASSERT_TRUE(bitmap);
    // By the scaling in cmykAsBgrk, 255 ink scaled by 255 black gives 254 in each of B, G and R,
    // while K stays 255.
    EXPECT_EQ(bitmap->pixels[0], 254);
    EXPECT_EQ(bitmap->pixels[1], 254);
    EXPECT_EQ(bitmap->pixels[2], 254);
    EXPECT_EQ(bitmap->pixels[3], 255);
}

struct RefusalCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

// DecodeRows.RefusalsAndPicturesWithoutRows reuses this list, so a case added here must also give
// -1 there. Some limit cases rest on OutputLimitIsInclusive's bound of 6144 x 1024 bytes: for
// example, 2048 x 1025 grey needs 6144 x 1025 bytes, and 1537 x 1024 at 32 bits needs 6148 x 1024.
std::vector<RefusalCase> refusals()
{
    return {
        {"twoComponents",
         StreamBuilder().soi().dqt(0).dht(0).dht(0x10).sof(0xC0, 8, 8, {{1, 1, 1, 0}, {2, 1, 1, 0}})
             .sos({{1, 0}, {2, 0}}).raw({0, 0}).eoi().bytes},
        {"notAJpeg", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}},
        {"noFrameBeforeEoi", StreamBuilder().soi().dqt(0).eoi().bytes},
        {"zeroWidth", StreamBuilder().soi().sof(0xC0, 0, 8, {{1, 1, 1, 0}}).eoi().bytes},
        {"zeroHeight", StreamBuilder().soi().sof(0xC0, 8, 0, {{1, 1, 1, 0}}).eoi().bytes},
        {"overTheOutputLimit", StreamBuilder().soi().sof(0xC0, 2048, 1025, {{1, 1, 1, 0}}).eoi().bytes},
        {"hugeDimensions", StreamBuilder().soi().sof(0xC0, 65535, 65535, {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}}).eoi().bytes},
        {"fourComponentsOverTheLimit",
         StreamBuilder().soi().sof(0xC0, 1537, 1024, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}}).eoi().bytes},
        {"fourComponentsWithoutAdobe",
         StreamBuilder().soi().dqt(0).dht(0).dht(0x10)
             .sof(0xC0, 8, 8, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}})
             .sos({{1, 0}, {2, 0}, {3, 0}, {4, 0}}).raw({0, 0}).eoi().bytes},
        {"threeComponentsCalledYcck",
         StreamBuilder().soi().adobe(2).dqt(0).dht(0).dht(0x10)
             .sof(0xC0, 8, 8, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}}).sos({{1, 0}, {2, 0}, {3, 0}}).raw({0, 0})
             .eoi().bytes},
        {"dataEndsBeforeTheScan", StreamBuilder().greyHeader().bytes},
    };
}

TEST(LoadJpg, RefusedPicturesGiveNull)
{
    for (const RefusalCase& c : refusals()) EXPECT_EQ(load(c.bytes), nullptr) << c.name;
    // FF D8 is an SOI marker alone; with a size of zero or below, it must still be refused.
    const uint8_t soi[] = {0xFF, 0xD8};
    EXPECT_EQ(LoadJPG(nullptr, nullptr, 100), nullptr);
    EXPECT_EQ(LoadJPG(nullptr, soi, 0), nullptr);
    EXPECT_EQ(LoadJPG(nullptr, soi, -5), nullptr);
    // Releasing null must be harmless.
    PictorReleaseBitmap(nullptr);
}

TEST(LoadJpg, OutputLimitIsInclusive)
{
    // 2048 x 1024 at 24 bits and 1536 x 1024 at 32 bits fill the limit
    // exactly; a frame without scans gives a bitmap of its size, all zero.
    const Bitmap grey = load(StreamBuilder().soi().sof(0xC0, 2048, 1024, {{1, 1, 1, 0}}).eoi().bytes);
    ASSERT_TRUE(grey);
    // A stride of 2048 x 3 = 6144 over 1024 rows reaches the limit exactly, and it is still
    // accepted.
    EXPECT_EQ(static_cast<long>(grey->stride) * grey->height, PICTOR_MAX_OUTPUT_BYTES);
    EXPECT_TRUE(allZero(*grey));
    const Bitmap four = load(
        StreamBuilder().soi().sof(0xC0, 1536, 1024, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}}).eoi().bytes);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->bitsPerPixel, 32);
}

TEST(LoadJpg, WholePictureRecordDecodesLikeTheBareJpeg)
{
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(352, 288, 3, 5), sampling(2, 2));
    // SOI, 64 bytes of recorder fields (with stuffed-looking FF 00 and fill
    // bytes among them), the JPEG after its own SOI, then zeros up to the
    // end of the last 512-byte sector.
    std::vector<uint8_t> record{0xFF, 0xD8};
    for (int i = 0; i < 64; ++i) record.push_back(static_cast<uint8_t>(i * 37));
    record[10] = 0xFF;
    record[11] = 0x00;
    record[20] = 0xFF;
    record[21] = 0xFF;
    record[22] = 0x00;
    record.insert(record.end(), jpeg.begin() + 2, jpeg.end());
    // Rounds up to a whole 512-byte sector and then adds one more, so 1000 bytes become 1536 and
    // 1024 bytes also become 1536.
    record.resize((record.size() + 511) / 512 * 512 + 512, 0);
    const Bitmap fromRecord = load(record);
    const Bitmap fromJpeg = load(jpeg);
    ASSERT_TRUE(fromRecord);
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(rowsOf(*fromRecord), rowsOf(*fromJpeg));
    // Neither the recorder fields nor the zero sectors may count as damage.
    EXPECT_EQ(fromRecord->damaged, 0);
}

TEST(LoadJpg, RestartMarkerWithAnUnexpectedIndexIsTakenLikeTheExpectedOne)
{
    EncodeOptions options = sampling(2, 2);
    options.restartInterval = 2;
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(160, 64, 3, 6), options);
    std::vector<uint8_t> renumbered = jpeg;
    int changed = 0;
    for (size_t i = 0; i + 1 < renumbered.size(); ++i) {
        // Every RST0 to RST7 marker becomes RST5, so most of them now carry an index out of turn.
        if (renumbered[i] == 0xFF && renumbered[i + 1] >= 0xD0 && renumbered[i + 1] <= 0xD7) {
            renumbered[i + 1] = 0xD5;
            ++changed;
        }
    }
    // 160 x 64 at 4:2:0 is 40 MCUs; with a marker after every two MCUs, that gives 19 markers.
    ASSERT_GT(changed, 3);
    const Bitmap original = load(jpeg);
    const Bitmap altered = load(renumbered);
    ASSERT_TRUE(original);
    ASSERT_TRUE(altered);
    EXPECT_EQ(rowsOf(*altered), rowsOf(*original));
    EXPECT_EQ(original->damaged, 0);
    // The pixels must match the original, yet damaged must be set.
    EXPECT_EQ(altered->damaged, 1) << "an index out of turn means lost data";
}

TEST(LoadJpg, ProgressivePictureWithoutItsLastScansStillGivesABitmap)
{
    EncodeOptions options = sampling(2, 2);
    options.progressive = true;
    std::vector<uint8_t> jpeg = encodeJpeg(makeScene(200, 120, 3, 8), options);
    // Cut the data just after the third scan header's data begins.
    int scans = 0;
    size_t cut = 0;
    for (size_t i = 0; i + 1 < jpeg.size() && cut == 0; ++i) {
        // The loop stops once cut is set; the count rises only at FF DA pairs.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && ++scans == 3) cut = i + 20;
    }
    ASSERT_GT(cut, 0u);
    jpeg.resize(cut);
    const Bitmap bitmap = load(jpeg);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->damaged, 1);
    // The scans that did arrive must have put some non-zero pixels into the bitmap.
    EXPECT_FALSE(allZero(*bitmap));
}

TEST(LoadJpg, NoBitmapShowsPixelsOfAnEarlierPicture)
{
    // A bright picture first, then pictures that write little or nothing:
    // what they do not write must be zero, not the bright picture.
    Scene bright{320, 240, 3, std::vector<uint8_t>(320 * 240 * 3, 250)};
    const Bitmap first = load(encodeJpeg(bright, sampling(2, 2)));
    ASSERT_TRUE(first);

    const Bitmap frameOnly = load(StreamBuilder().soi().sof(0xC0, 320, 240, {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}}).eoi().bytes);
    ASSERT_TRUE(frameOnly);
    // frameOnly has the same size as the bright picture, so any leftover of the bright picture
    // would show here as non-zero bytes.
    EXPECT_TRUE(allZero(*frameOnly));

    const std::vector<uint8_t> second = encodeJpeg(makeScene(64, 48, 3, 9), sampling(2, 2));
    const Bitmap small = load(second);
    ASSERT_TRUE(small);
    EXPECT_EQ(rowsOf(*small), decodeWithLibjpeg(second).pixels);
}

TEST(LoadJpg, ReleasedBitmapsAreReusedWithoutStalePixels)
{
    Scene bright{320, 240, 3, std::vector<uint8_t>(320 * 240 * 3, 250)};
    // The returned Bitmap is a temporary and is released at the end of this statement.
    load(encodeJpeg(bright, sampling(2, 2)));  // released at once, its block kept
    const Bitmap frameOnly = load(StreamBuilder().soi().sof(0xC0, 101, 77, {{1, 1, 1, 0}}).eoi().bytes);
    ASSERT_TRUE(frameOnly);
    // 101 x 3 = 303 rounds up to 304, so the padding is checked as well.
    EXPECT_EQ(frameOnly->stride, 304);
    EXPECT_TRUE(allZero(*frameOnly));
}

TEST(LoadJpg, CallsOnSeveralThreadsDecodeIndependently)
{
    std::vector<std::vector<uint8_t>> jpegs;
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 4; ++i) {
        // Widths are 160, 176, 192 and 208, and samplings alternate between 4:2:0 and 4:2:2.
        jpegs.push_back(encodeJpeg(makeScene(160 + 16 * i, 96, 3, 30 + i), sampling(2, 2 - i % 2)));
        expected.push_back(decodeWithLibjpeg(jpegs.back()).pixels);
    }
    std::vector<int> mismatches(jpegs.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < jpegs.size(); ++t) {
        // Each thread captures t by value and writes only its own slot of mismatches; jpegs and
        // expected are only read.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const Bitmap bitmap = load(jpegs[t]);
                if (!bitmap || rowsOf(*bitmap) != expected[t]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < jpegs.size(); ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// LoadJPG's B, G and R with 255 in the fourth byte (in place of K for
// four-component pictures), on whichever routines the processor takes.
TEST(DecodeRows, RowsCarryLoadJpgsPixels)
{
    struct Case {
        const char* name;
        int width;
        int height;
        int components;
        EncodeOptions options;
    };
    EncodeOptions progressive = sampling(2, 2);
    progressive.progressive = true;
    EncodeOptions cmyk = sampling(2, 2);
    cmyk.colour = JpegColour::cmyk;
    EncodeOptions ycck = sampling(2, 1);
    ycck.colour = JpegColour::ycck;
    const Case cases[] = {
        {"recorder420", 720, 64, 3, sampling(2, 2)}, {"odd422", 401, 33, 3, sampling(2, 1)},
        {"full444", 97, 41, 3, sampling(1, 1)},      {"grey", 65, 17, 1, sampling(1, 1)},
        {"progressive420", 200, 120, 3, progressive}, {"cmyk", 97, 41, 4, cmyk},
        {"ycck", 50, 30, 4, ycck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(c.width, c.height, c.components, 6), c.options);
        const Bitmap bitmap = load(jpeg);
        ASSERT_TRUE(bitmap);
        TakenRows taken;
        // The return is the picture's height, and the sink's begin is heard exactly once.
        EXPECT_EQ(decodeRows(jpeg, taken), c.height);
        EXPECT_EQ(taken.beginCalls, 1);
        ASSERT_EQ(taken.width, c.width);
        ASSERT_EQ(taken.height, c.height);
        ASSERT_EQ(taken.rows.size(), size_t(c.height));
        // This is 3 or 4 bytes per pixel in LoadJPG's bitmap. For four-component pictures, its K
        // byte is not compared, since the row's fourth byte must be 255.
        const int bytes = bitmap->bitsPerPixel / 8;
        for (int y = 0; y < c.height; ++y) {
            const uint8_t* expected = bitmap->pixels + static_cast<size_t>(y) * bitmap->stride;
            const std::vector<uint8_t>& row = taken.rows[y];
            for (int x = 0; x < c.width; ++x) {
                for (int channel = 0; channel < 3; ++channel) {
                    // Rows handed over have 4 bytes per pixel whatever the component count.
                    ASSERT_EQ(row[4 * x + channel], expected[bytes * x + channel]) << x << "," << y;
                }
                ASSERT_EQ(row[4 * x + 3], 255) << x << "," << y;
            }
        }
    }
}

TEST(DecodeRows, OnlyTheWantedRowsAreHandedOverOnce)
{
    // v = 1 and v = 2 give MCU rows 8 and 16 pixels tall, so wanted rows fall at different places
    // inside an MCU row.
    for (const int v : {1, 2}) {
        const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(64, 50, 3, 2), sampling(2, v));
        TakenRows taken;
        // Of 50 rows, 1, 4, up to 49 are wanted, 17 in all. handOvers is read in ascending row
        // order.
        taken.wanted = [](int row) { return row % 3 == 1; };
        // The return is still the picture's height, not the count of rows handed over.
        EXPECT_EQ(decodeRows(jpeg, taken), 50);
        std::vector<int> rows;
        for (const auto& [row, count] : taken.handOvers) {
            rows.push_back(row);
            EXPECT_EQ(count, 1) << row;
        }
        std::vector<int> expected;
        for (int row = 1; row < 50; row += 3) expected.push_back(row);
        EXPECT_EQ(rows, expected) << v;
    }
}

// LoadJPG's refusals give -1 before the sink hears of the picture; a frame
// whose data ends before its scan gives its size and no row, all black in
// LoadJPG's bitmap.
TEST(DecodeRows, RefusalsAndPicturesWithoutRows)
{
    for (const RefusalCase& c : refusals()) {
        TakenRows taken;
        EXPECT_EQ(decodeRows(c.bytes, taken), -1) << c.name;
        EXPECT_EQ(taken.beginCalls, 0) << c.name;
    }
    const std::vector<uint8_t> noScan = StreamBuilder().soi().sof(0xC0, 40, 20, {{1, 1, 1, 0}}).eoi().bytes;
    ASSERT_TRUE(load(noScan));
    TakenRows taken;
    // The frame has no scan, so the sink hears its size but gets 0 rows.
    EXPECT_EQ(decodeRows(noScan, taken), 0);
    EXPECT_EQ(taken.beginCalls, 1);
    EXPECT_TRUE(taken.rows.empty());

    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(16, 16, 3, 1), sampling(1, 1));
    // A sink with every member null is refused, as are a null sink and null data.
    PictorRowSink incomplete{nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(PictorDecodeRows(jpeg.data(), static_cast<int>(jpeg.size()), &incomplete), -1);
    EXPECT_EQ(PictorDecodeRows(jpeg.data(), static_cast<int>(jpeg.size()), nullptr), -1);
    EXPECT_EQ(PictorDecodeRows(nullptr, 100, nullptr), -1);
}

}  // namespace
}  // namespace pictor_test
