// Damaged and hostile bytes: cut-off pictures at every marker, corrupt
// segments, bad codes in the entropy data, and many random mutations. Each
// must give null or a bitmap, never a crash or a stray read (the test runs
// under AddressSanitizer and UndefinedBehaviorSanitizer in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "DecoderHarness.h"
#include "LoadedBitmap.h"
#include "PictureMaker.h"
#include "StreamBuilder.h"
#include "TakenRows.h"
#include "pictor.h"

namespace pictor_test {
namespace {

// Reading every byte of the bitmap lets the sanitizers see any byte that
// lies outside its block.
unsigned touchAll(const PictorBitmap& bitmap)
{
    unsigned sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(bitmap.stride) * bitmap.height; ++i) sum += bitmap.pixels[i];
    return sum;
}

std::vector<uint8_t> picture(int width, int height, int components, int h, int v, bool progressive, int restart,
                             JpegColour colour = JpegColour::automatic)
{
    EncodeOptions o;
    o.lumaH = h;
    o.lumaV = v;
    o.progressive = progressive;
    o.restartInterval = restart;
    o.colour = colour;
    return encodeJpeg(makeScene(width, height, components, 21), o);
}

struct Sample {
    const char* name;
    std::vector<uint8_t> jpeg;
};

std::vector<Sample> samples()
{
    return {
        {"baseline420Restarts", picture(72, 40, 3, 2, 2, false, 3)},
        {"baseline422", picture(50, 24, 3, 2, 1, false, 0)},
        {"grey", picture(40, 24, 1, 1, 1, false, 0)},
        {"progressive420", picture(72, 40, 3, 2, 2, true, 0)},
        {"progressiveRestarts", picture(40, 40, 3, 2, 1, true, 2)},
        {"ycck", picture(24, 24, 4, 2, 2, false, 0, JpegColour::ycck)},
    };
}

TEST(DamagedInput, TruncationAtEveryMarkerAndEverywhereBetween)
{
    for (const Sample& sample : samples()) {
        const std::vector<uint8_t>& jpeg = sample.jpeg;
        std::vector<size_t> cuts;
        for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && jpeg[i + 1] != 0x00 && jpeg[i + 1] != 0xFF) {
                for (size_t offset : {0, 1, 2, 3, 4, 5}) cuts.push_back(i + offset);
            }
        }
        for (size_t i = 0; i < jpeg.size(); i += 7) cuts.push_back(i);
        const size_t scanData = firstScanData(jpeg);
        for (const size_t cut : cuts) {
            if (cut >= jpeg.size()) continue;
            const std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + static_cast<long>(cut));
            const Bitmap bitmap = load(truncated);
            if (cut < scanData) continue;  // may be refused before the scan
            // Cut inside the picture's data: the picture as far as it went.
            ASSERT_TRUE(bitmap) << sample.name << " cut at " << cut;
            EXPECT_EQ(bitmap->damaged, 1) << sample.name << " cut at " << cut;
            touchAll(*bitmap);
        }
    }
}

// The MCUs of a picture in the order they are sent, as PictorDecodeRows
// handed over its rows: the ones that are black, checking that every other
// one is libjpeg-turbo's decoding of the same bytes, when there is one. Rows
// not handed over count as black.
struct McuGrid {
    int width;
    int height;
    int mcuWidth;
    int mcuHeight;
    int perRow() const { return (width + mcuWidth - 1) / mcuWidth; }
    int rows() const { return (height + mcuHeight - 1) / mcuHeight; }
    int count() const { return perRow() * rows(); }
};

// Which MCUs shown must be libjpeg-turbo's: all of them, or those with no
// black MCU beside them. libjpeg-turbo goes on decoding the restart
// intervals behind the end of a scan's data from zero bits, where PICTOR
// shows black or what the scans before gave: the chroma it invents there
// reaches the edges of the MCUs beside.
enum class Compared { all, notBesideBlack };

bool besideBlack(const McuGrid& grid, const std::vector<bool>& isBlack, int mcu)
{
    const int row = mcu / grid.perRow();
    const int column = mcu % grid.perRow();
    for (int r = std::max(0, row - 1); r <= std::min(grid.rows() - 1, row + 1); ++r) {
        for (int c = std::max(0, column - 1); c <= std::min(grid.perRow() - 1, column + 1); ++c) {
            if (isBlack[size_t(r * grid.perRow() + c)]) return true;
        }
    }
    return false;
}

std::vector<int> blackMcus(const McuGrid& grid, const TakenRows& taken, const Decoded* reference,
                           Compared compared = Compared::all)
{
    std::vector<bool> isBlack(size_t(grid.count()), true);
    std::vector<bool> likeReference(size_t(grid.count()), true);
    for (int mcu = 0; mcu < grid.count(); ++mcu) {
        const int top = mcu / grid.perRow() * grid.mcuHeight;
        const int left = mcu % grid.perRow() * grid.mcuWidth;
        for (int y = top; y < std::min(grid.height, top + grid.mcuHeight); ++y) {
            const auto row = taken.rows.find(y);
            for (int x = left; x < std::min(grid.width, left + grid.mcuWidth); ++x) {
                for (int channel = 0; channel < 3 && row != taken.rows.end(); ++channel) {
                    const uint8_t ours = row->second[4 * x + channel];
                    if (ours != 0) isBlack[size_t(mcu)] = false;
                    if (reference != nullptr && ours != reference->pixels[(y * grid.width + x) * 3 + channel]) {
                        likeReference[size_t(mcu)] = false;
                    }
                }
            }
        }
    }
    std::vector<int> black;
    for (int mcu = 0; mcu < grid.count(); ++mcu) {
        if (isBlack[size_t(mcu)]) {
            black.push_back(mcu);
            continue;
        }
        const bool checked = compared == Compared::all || !besideBlack(grid, isBlack, mcu);
        EXPECT_TRUE(likeReference[size_t(mcu)] || !checked) << "MCU " << mcu << " differs from libjpeg-turbo's";
    }
    return black;
}

// LoadJPG's bitmap holds the rows handed over and is black below them.
void expectBitmapOfTheRows(const std::vector<uint8_t>& jpeg, const TakenRows& taken)
{
    const Bitmap bitmap = load(jpeg);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->damaged, 1);
    for (int y = 0; y < bitmap->height; ++y) {
        const auto row = taken.rows.find(y);
        for (int x = 0; x < bitmap->width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const uint8_t expected = row != taken.rows.end() ? row->second[4 * x + channel] : 0;
                ASSERT_EQ(bitmap->pixels[y * bitmap->stride + x * 3 + channel], expected) << x << "," << y;
            }
        }
    }
}

// A sequential picture cut short shows what its data reached and nothing
// else: the MCUs from the cut on are black and the others libjpeg-turbo's,
// the rows below the last reached MCU row are never handed over and are
// black in the bitmap, and the bitmap says it is damaged.
TEST(DamagedInput, CutPictureShowsOnlyWhatItsDataReached)
{
    struct Cut {
        const char* name;
        int components;
        int h;
        int v;
        int restart;
        double at;  // where in the scan data the picture ends
    };
    const Cut cuts[] = {
        {.name = "half420", .components = 3, .h = 2, .v = 2, .restart = 0, .at = 0.5},
        {.name = "early422", .components = 3, .h = 2, .v = 1, .restart = 0, .at = 0.2},
        {.name = "late444Restarts", .components = 3, .h = 1, .v = 1, .restart = 2, .at = 0.8},
        {.name = "greyHalf", .components = 1, .h = 1, .v = 1, .restart = 0, .at = 0.5},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const McuGrid grid{.width = 96, .height = 64, .mcuWidth = 8 * cut.h, .mcuHeight = 8 * cut.v};
        const std::vector<uint8_t> jpeg =
            picture(grid.width, grid.height, cut.components, cut.h, cut.v, false, cut.restart);
        const size_t data = firstScanData(jpeg);
        const std::vector<uint8_t> cutShort(jpeg.begin(),
                                            jpeg.begin() + static_cast<long>(data + (jpeg.size() - data) * cut.at));
        const Decoded reference = decodeWithLibjpeg(cutShort);
        ASSERT_TRUE(reference.ok);
        TakenRows taken;
        const int reached = decodeRows(cutShort, taken);
        ASSERT_GT(reached, 0);
        ASSERT_LT(reached, grid.height);
        ASSERT_EQ(taken.rows.size(), size_t(reached)) << "the rows handed over are the rows reached";
        ASSERT_EQ(taken.rows.rbegin()->first, reached - 1);

        const std::vector<int> black = blackMcus(grid, taken, &reference);
        ASSERT_FALSE(black.empty());
        const int firstBlack = black.front();
        ASSERT_GT(firstBlack, 0) << "the data before the cut is shown";
        EXPECT_EQ(black.size(), size_t(grid.count() - firstBlack)) << "black from the cut on";
        EXPECT_EQ(reached, std::min(grid.height, ((firstBlack - 1) / grid.perRow() + 1) * grid.mcuHeight))
            << "rows reached end with the MCU row of the last MCU shown";
        expectBitmapOfTheRows(cutShort, taken);
    }
}

// The rows from the top down to the last MCU row that shows an MCU not in
// black: the rows a decoder that shows only what the data reached reaches.
int rowsOfShownMcus(const McuGrid& grid, const std::vector<int>& black)
{
    std::vector<bool> isBlack(size_t(grid.count()), false);
    for (const int mcu : black) isBlack[size_t(mcu)] = true;
    for (int mcu = grid.count() - 1; mcu >= 0; --mcu) {
        if (!isBlack[size_t(mcu)]) return std::min(grid.height, (mcu / grid.perRow() + 1) * grid.mcuHeight);
    }
    return 0;
}

// A progressive picture cut anywhere in its scans shows what they reached
// and nothing made up: every MCU is black or libjpeg-turbo's decoding of the
// same bytes (which is grey where no scan reached), the rows handed over end
// with the last MCU row that shows something, and LoadJPG's bitmap holds
// those rows and black below. Cut in the first scan, which brings the DC of
// every block, the picture shows up to the cut and is black from there on;
// cut behind it, every MCU row shows.
TEST(DamagedInput, CutProgressivePictureShowsOnlyWhatItsScansReached)
{
    struct Sampling {
        const char* name;
        int components;
        int h;
        int v;
        int restart = 0;
        // Behind the cut libjpeg-turbo invents what the restart intervals
        // hold (Compared): its picture is the judge only of a cut in the
        // first scan, away from the black.
        bool judgedInFirstScanOnly = false;
    };
    const Sampling samplings[] = {
        {.name = "420", .components = 3, .h = 2, .v = 2},
        {.name = "422", .components = 3, .h = 2, .v = 1},
        {.name = "444", .components = 3, .h = 1, .v = 1},
        {.name = "grey", .components = 1, .h = 1, .v = 1},
        {.name = "420Restarts", .components = 3, .h = 2, .v = 2, .restart = 3, .judgedInFirstScanOnly = true},
    };
    for (const Sampling& sampling : samplings) {
        // Neither side a whole number of MCUs.
        const McuGrid grid{.width = 100, .height = 60, .mcuWidth = 8 * sampling.h, .mcuHeight = 8 * sampling.v};
        const std::vector<uint8_t> jpeg =
            picture(grid.width, grid.height, sampling.components, sampling.h, sampling.v, true, sampling.restart);
        const size_t firstScanEnds = firstScanEnd(jpeg);
        int cutsInFirstScan = 0;
        for (size_t cut = firstScanData(jpeg) + 1; cut < jpeg.size(); cut += 5) {
            SCOPED_TRACE(std::string(sampling.name) + " cut at " + std::to_string(cut));
            const std::vector<uint8_t> cutShort(jpeg.begin(), jpeg.begin() + static_cast<long>(cut));
            // libjpeg-turbo gives up on a picture cut inside a segment
            // between scans.
            const Decoded reference = decodeWithLibjpeg(cutShort);
            TakenRows taken;
            const int reached = decodeRows(cutShort, taken);
            ASSERT_GE(reached, 0);
            ASSERT_EQ(taken.rows.size(), size_t(reached)) << "the rows handed over are the rows reached";
            if (reached > 0) {
                ASSERT_EQ(taken.rows.rbegin()->first, reached - 1);
            }

            const bool judged = reference.ok && (!sampling.judgedInFirstScanOnly || cut < firstScanEnds);
            const std::vector<int> black =
                blackMcus(grid, taken, judged ? &reference : nullptr,
                          sampling.judgedInFirstScanOnly ? Compared::notBesideBlack : Compared::all);
            EXPECT_EQ(reached, rowsOfShownMcus(grid, black));
            if (cut < firstScanEnds) {
                ++cutsInFirstScan;
                const int firstBlack = black.empty() ? grid.count() : black.front();
                EXPECT_EQ(black.size(), size_t(grid.count() - firstBlack)) << "black from the cut on";
            } else {
                EXPECT_EQ(reached, grid.height);
            }
            expectBitmapOfTheRows(cutShort, taken);
        }
        EXPECT_GT(cutsInFirstScan, 5) << sampling.name;
    }
}

// A progressive frame header that claims far more than its scans hold: the
// rows end where the first scan's data did.
TEST(DamagedInput, ProgressiveHeaderLargerThanItsDataShowsOnlyTheDataRows)
{
    std::vector<uint8_t> jpeg = picture(96, 64, 3, 1, 1, true, 0);
    // The frame's height and width, ten times over.
    size_t sof = 0;
    while (sof + 1 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC2)) ++sof;
    ASSERT_LT(sof + 9, jpeg.size());
    const McuGrid grid{.width = 960, .height = 640, .mcuWidth = 8, .mcuHeight = 8};
    jpeg[sof + 5] = uint8_t(grid.height >> 8);
    jpeg[sof + 6] = uint8_t(grid.height & 0xFF);
    jpeg[sof + 7] = uint8_t(grid.width >> 8);
    jpeg[sof + 8] = uint8_t(grid.width & 0xFF);
    const Decoded reference = decodeWithLibjpeg(jpeg);
    ASSERT_TRUE(reference.ok);
    TakenRows taken;
    const int reached = decodeRows(jpeg, taken);
    // The first scan carries the DC of the 96 x 64 picture's 96 blocks: a
    // row of the claimed frame's 120 blocks at most.
    EXPECT_GT(reached, 0);
    EXPECT_LE(reached, 8);
    EXPECT_EQ(reached, rowsOfShownMcus(grid, blackMcus(grid, taken, &reference)));
    expectBitmapOfTheRows(jpeg, taken);
}

// A block that the zero bits behind a cut decode into nonsense (here a run
// past the end of the band, as a real table's all-zero code may give) is
// made up all the same: black, not the coefficients it took before the
// nonsense.
TEST(DamagedInput, ProgressiveBlockCutIntoNonsenseIsBlack)
{
    const McuGrid grid{.width = 16, .height = 8, .mcuWidth = 8, .mcuHeight = 8};
    // AC table: code 00 a one-step run then a coefficient of one bit, code
    // 01 the end of the band.
    std::vector<uint8_t> acTable(19, 0);
    acTable[0] = 0x10;
    acTable[2] = 2;
    acTable[17] = 0x11;
    acTable[18] = 0x00;
    StreamBuilder b;
    b.soi().dqt(0x00).dht(0x00).segment(0xC4, acTable).sof(0xC2, grid.width, grid.height, {{1, 1, 1, 0}});
    // Both DC differences 0, padded with ones.
    b.sos({{1, 0x00}}, 0, 0, 0).raw({0x3F});
    // Block 0: +1 twice and the end of the band (001 001 01); block 1 lies
    // behind the data's end, where zero bits run it past 63.
    b.sos({{1, 0x00}}, 1, 63, 0).raw({0x25});
    TakenRows taken;
    EXPECT_EQ(decodeRows(b.bytes, taken), grid.height);
    const Decoded reference = decodeWithLibjpeg(b.bytes);
    ASSERT_TRUE(reference.ok);
    EXPECT_EQ(blackMcus(grid, taken, &reference), std::vector<int>{1});
    expectBitmapOfTheRows(b.bytes, taken);
}

// A restart interval whose data is missing (its restart marker follows the
// one before at once) is black; the intervals behind it are shown again.
TEST(DamagedInput, MissingRestartIntervalIsBlackAndTheRestIsShown)
{
    const McuGrid grid{.width = 96, .height = 64, .mcuWidth = 16, .mcuHeight = 16};
    const std::vector<uint8_t> jpeg = picture(grid.width, grid.height, 3, 2, 2, false, grid.perRow());
    // Restart markers FF D0 to FF D7 end the intervals; the third interval
    // (MCU row 2) lies between the second marker and the third.
    std::vector<size_t> markers;
    for (size_t i = firstScanData(jpeg); i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) markers.push_back(i);
    }
    ASSERT_GE(markers.size(), 3u);
    std::vector<uint8_t> holed(jpeg.begin(), jpeg.begin() + static_cast<long>(markers[1] + 2));
    holed.insert(holed.end(), jpeg.begin() + static_cast<long>(markers[2]), jpeg.end());
    const Decoded reference = decodeWithLibjpeg(holed);
    ASSERT_TRUE(reference.ok);
    TakenRows taken;
    EXPECT_EQ(decodeRows(holed, taken), grid.height);
    EXPECT_EQ(taken.rows.size(), size_t(grid.height));
    const std::vector<int> black = blackMcus(grid, taken, &reference);
    std::vector<int> rowTwo;
    for (int mcu = 2 * grid.perRow(); mcu < 3 * grid.perRow(); ++mcu) rowTwo.push_back(mcu);
    EXPECT_EQ(black, rowTwo);
    expectBitmapOfTheRows(holed, taken);
}

TEST(DamagedInput, CorruptSegmentsAndSamplingInARealPicture)
{
    const std::vector<uint8_t> jpeg = picture(48, 32, 3, 2, 2, false, 0);
    auto find = [&](int marker) {
        for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
        }
        return size_t{0};
    };
    const size_t sof = find(0xC0);
    const size_t dht = find(0xC4);
    const size_t dqt = find(0xDB);
    const size_t sos = find(0xDA);
    ASSERT_TRUE(sof && dht && dqt && sos);
    struct Patch {
        const char* name;
        size_t at;
        uint8_t value;
        bool refused;  // null expected, else a bitmap (perhaps damaged)
    };
    const Patch patches[] = {
        {"lumaSampled0x2", sof + 11, 0x02, true},
        {"lumaSampled3x3", sof + 11, 0x33, true},
        {"chromaSampled2x2", sof + 14, 0x22, true},
        {"componentCount5", sof + 9, 5, true},
        {"heightZero", sof + 6, 0, true},
        {"heightHuge", sof + 5, 0xFF, true},
        {"widthWideButWithinTheLimit", sof + 7, 0xFF, false},
        {"quantTableId9", sof + 12, 9, true},
        {"huffmanTableId7", dht + 4, 0x07, true},
        {"huffmanCountsHuge", dht + 5, 0xFF, true},
        {"quantTableId5", dqt + 4, 0x05, true},
        {"scanTableId6", sos + 6, 0x66, true},
        {"scanComponentUnknown", sos + 5, 0x77, true},
        {"scanAcTableMissing", sos + 6, 0x02, false},
        {"spectralEndBeyond63", sos + 11, 200, false},
    };
    for (const Patch& patch : patches) {
        std::vector<uint8_t> bytes = jpeg;
        bytes[patch.at] = patch.value;
        const Bitmap bitmap = load(bytes);
        EXPECT_EQ(bitmap == nullptr, patch.refused) << patch.name;
        if (bitmap) touchAll(*bitmap);
    }
}

TEST(DamagedInput, BadHuffmanCodesInTheDataGiveADamagedPicture)
{
    std::vector<uint8_t> jpeg = picture(64, 48, 3, 2, 2, false, 0);
    const size_t start = firstScanData(jpeg) + 40;
    // All one bits are no code of any table.
    for (size_t i = start; i + 1 < jpeg.size() - 2 && i < start + 60; i += 2) {
        jpeg[i] = 0xFF;
        jpeg[i + 1] = 0x00;
    }
    const Bitmap bitmap = load(jpeg);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->damaged, 1);
    touchAll(*bitmap);
}

TEST(DamagedInput, LargeFrameWithAlmostNoDataIsDecodedFromZeros)
{
    // The biggest grey frame the limit allows, with two bytes of data.
    StreamBuilder b;
    b.greyHeader(2048, 1024).greyScan().eoi();
    const Bitmap bitmap = load(b.bytes);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->damaged, 1);
    EXPECT_EQ(bitmap->pixels[0], 128) << "flat blocks of DC 0";
}

TEST(DamagedInput, ManyScansAreCutShort)
{
    // A progressive frame followed by far more scans than any picture has.
    StreamBuilder b;
    b.soi().dqt(0).dht(0).dht(0x10).sof(0xC2, 8, 8, {{1, 1, 1, 0}});
    for (int i = 0; i < 2000; ++i) b.sos({{1, 0x00}}, 0, 0, 0).raw({0x00});
    b.eoi();
    const Bitmap bitmap = load(b.bytes);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->damaged, 1);
}

TEST(DamagedInput, RandomMutationsNeverCrash)
{
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (const Sample& sample : samples()) {
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> bytes = sample.jpeg;
            const int changes = 1 + static_cast<int>(next() % 8);
            for (int c = 0; c < changes; ++c) {
                const size_t at = next() % bytes.size();
                switch (next() % 4) {
                case 0: bytes[at] = static_cast<uint8_t>(next()); break;
                case 1: bytes[at] ^= static_cast<uint8_t>(1u << (next() % 8)); break;
                case 2: bytes[at] = 0xFF; break;
                default: bytes.resize(at + 1); break;
                }
            }
            const Bitmap bitmap = load(bytes);
            if (bitmap) touchAll(*bitmap);
        }
    }
}

}  // namespace
}  // namespace pictor_test
