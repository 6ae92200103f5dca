// The channel-code readers on hand-made pictures: the type 1 reader step by
// step, uniform pictures over every type and width, and the boundaries of the
// bit limits, stop counts, dark limits and coordinate sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MuxTestPictures.h"
#include "display/MuxReaders.h"
#include "display/QImagePixelSource.h"

using namespace display;
using namespace muxtest;

namespace {

int channelAfter(int muxType, const QImage& picture, const MuxReaderProfile& profile) {
    int channel = kUntouched;
    DecodeMuxChannel(muxType, picture, profile, channel);
    return channel;
}

// ---- Type 1, step by step, on a 720-wide picture of the main form.

// Search rows 3 and 4 hold 31 and exactly 15 dark pixels of columns 130-160,
// row 5 holds 14, so the search ends at S = 5; the cells are rows 9 to 12 of
// columns 42-82, with 21, 21, 20 and 20 dark pixels.
QImage type01Example() {
    QImage picture = whitePicture(720);
    paint(picture, {{130, 3, 160, 3}, {130, 4, 144, 4}, {130, 5, 143, 5},
                    {42, 9, 62, 9}, {42, 10, 62, 10}, {42, 11, 61, 11}, {42, 12, 61, 12}});
    return picture;
}

TEST(MuxType01, WorkedExampleStepByStep) {
    const QImage picture = type01Example();
    const MuxReaderRow& reader = *muxReaderForType(1);
    EXPECT_EQ(reader.name, "DecodeMuxType01");

    const MuxCodeReading reading = readMuxCode(reader, QImagePixelSource(picture), kMainFormMuxProfile);
    ASSERT_TRUE(reading.markRow.has_value());
    EXPECT_EQ(*reading.markRow, 5);
    EXPECT_EQ(reading.darkCounts[0], 21);
    EXPECT_EQ(reading.darkCounts[1], 21);
    EXPECT_EQ(reading.darkCounts[2], 20);
    EXPECT_EQ(reading.darkCounts[3], 20);
    // Bits 0, 0, 1, 1 (a row with at most 20 dark pixels is 1).
    EXPECT_EQ(reading.code, 12);
    EXPECT_EQ(channelAfter(1, picture, kMainFormMuxProfile), 1);
}

TEST(MuxType01, EveryRowOfTheStripDarkPutsTheMarkRowAfterTheStrip) {
    QImage picture = whitePicture(720);
    paint(picture, {0, 0, 719, 39});
    const MuxCodeReading reading =
        readMuxCode(*muxReaderForType(1), QImagePixelSource(picture), kMainFormMuxProfile);
    EXPECT_EQ(reading.markRow, 12);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(reading.darkCounts[k], 41) << "cell " << k;  // rows 16 to 19
    EXPECT_EQ(reading.code, 0);
}

TEST(MuxType01, OnlyFourCodesNameACamera) {
    for (const int width : {720, 704}) {
        for (int code = 0; code < 16; ++code) {
            QImage picture = whitePicture(width);
            paintMuxCode(picture, 1, 5, code);
            const int expected = code == 9 ? 3 : code == 11 ? 2 : code == 12 ? 1 : code == 14 ? 0 : kUntouched;
            EXPECT_EQ(channelAfter(1, picture, kMainFormMuxProfile), expected) << "width " << width << " code " << code;
        }
    }
}

// ---- Uniform pictures over every type, width and profile.

struct UniformCase {
    int muxType;
    int allWhite;  // also a picture with no pixel at all
    int topRowsDark;
};

// kUntouched: the reader leaves the channel as it was.
const UniformCase kUniformCases[] = {
    {1, kUntouched, kUntouched}, {2, 0, 15}, {3, 0, 15}, {4, -2, 12}, {5, 0, 15}, {6, 15, 0}, {7, 15, 0},
    {8, 15, 0}, {9, 15, 0}, {10, 0, 15}, {11, 0, 15}, {12, 0, 15}, {13, 3, 0}, {14, 15, 0}, {15, 15, 0},
    {16, 15, 0}, {17, 0, 15}, {18, kUntouched, kUntouched}, {19, kUntouched, kUntouched}, {20, 15, 0},
    {21, 0, 15}, {22, 15, 0}, {23, 15, 0}, {24, 15, 0}, {25, 15, 0}, {26, 0, 15}, {27, 0, 15}, {28, 0, 15},
    {29, 15, 0},
};

TEST(MuxUniformPictures, EveryTypeOnEveryWidth) {
    static_assert(std::size(kUniformCases) == kHighestMuxType);
    for (const int width : {720, 704, 352}) {
        const QImage white = whitePicture(width);
        QImage topDark = whitePicture(width, 64);
        paint(topDark, {0, 0, width - 1, 39});
        for (const MuxReaderProfile& profile : {kMainFormMuxProfile, kExportMuxProfile}) {
            for (const UniformCase& c : kUniformCases) {
                SCOPED_TRACE("type " + std::to_string(c.muxType) + " width " + std::to_string(width) +
                             " dark limit " + std::to_string(profile.DarkLimit));
                EXPECT_EQ(channelAfter(c.muxType, white, profile), c.allWhite);
                EXPECT_EQ(channelAfter(c.muxType, QImage(), profile), c.allWhite);
                EXPECT_EQ(channelAfter(c.muxType, topDark, profile), c.topRowsDark);
            }
        }
    }
}

TEST(MuxDispatch, TypesOutsideOneToTwentyNineReadNothing) {
    QImage picture = whitePicture(720);
    paint(picture, {0, 0, 719, 39});
    for (const int muxType : {0, -1, 30, 1000}) {
        CountingPixelSource source(picture);
        int channel = kUntouched;
        DecodeMuxChannel(muxType, source, kMainFormMuxProfile, channel);
        EXPECT_EQ(source.reads(), 0) << muxType;
        EXPECT_EQ(channel, kUntouched) << muxType;
    }
    CountingPixelSource source(picture);
    int channel = kUntouched;
    DecodeMuxChannel(29, source, kMainFormMuxProfile, channel);
    EXPECT_GT(source.reads(), 0);
}

TEST(MuxDispatch, EachTypeRunsItsFamilysReader) {
    const char* const readerOfType[kHighestMuxType + 1] = {
        nullptr,           "DecodeMuxType01", "DecodeMuxType02", "DecodeMuxType02", "DecodeMuxType04",
        "DecodeMuxType05", "DecodeMuxType06", "DecodeMuxType06", "DecodeMuxType08", "DecodeMuxType08",
        "DecodeMuxType10", "DecodeMuxType11", "DecodeMuxType11", "DecodeMuxType13", "DecodeMuxType14",
        "DecodeMuxType15", "DecodeMuxType15", "DecodeMuxType17", "DecodeMuxType18", "DecodeMuxType18",
        "DecodeMuxType20", "DecodeMuxType21", "DecodeMuxType22", "DecodeMuxType22", "DecodeMuxType24",
        "DecodeMuxType25", "DecodeMuxType26", "DecodeMuxType26", "DecodeMuxType02", "DecodeMuxType29",
    };
    for (int muxType = 1; muxType <= kHighestMuxType; ++muxType) {
        ASSERT_NE(muxReaderForType(muxType), nullptr) << muxType;
        EXPECT_EQ(muxReaderForType(muxType)->name, readerOfType[muxType]) << muxType;
    }
}

// ---- Boundaries, one picture each.

struct BoundaryCase {
    const char* what;
    int muxType;
    int width;
    MuxReaderProfile profile;
    std::vector<PaintedRect> rects;
    int expected;
};

const QColor kJustDark50{49, 49, 49};
const QColor kJustDark128{127, 127, 127};

const std::vector<BoundaryCase>& boundaryCases() {
    static const std::vector<BoundaryCase> cases{
        // Type 2, FullWidthSet: cell 0 is columns 136-160 of rows 8-15; bit 1 above 96 dark pixels.
        {.what = "dark count exactly the limit",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 147, 15}},
         .expected = 0},
        {.what = "dark count one above the limit",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 147, 15}, {148, 8, 148, 8}},
         .expected = 1},
        // Type 1: S = 3 on a white strip, cell 0 is row 7; bit 1 at most 20 dark pixels.
        {.what = "at most the limit: exactly",
         .muxType = 1,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{42, 7, 61, 7}},
         .expected = kUntouched},
        {.what = "at most the limit: one more",
         .muxType = 1,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{42, 7, 62, 7}},
         .expected = 0},
        // Type 1 stops below 15: a row with exactly 15 goes on to row 4 (cells 8-11, all light).
        {.what = "stop count exactly",
         .muxType = 1,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{130, 3, 144, 3}, {42, 7, 82, 7}},
         .expected = kUntouched},
        {.what = "stop count one less",
         .muxType = 1,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{130, 3, 143, 3}, {42, 7, 82, 7}},
         .expected = 0},
        // Every component must be below the dark limit.
        {.what = "below 50 in all three",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 160, 15, kJustDark50}},
         .expected = 1},
        {.what = "red at 50",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 160, 15, QColor(50, 0, 0)}},
         .expected = 0},
        {.what = "green at 50",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 160, 15, QColor(0, 50, 0)}},
         .expected = 0},
        {.what = "blue at 50",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 160, 15, QColor(0, 0, 50)}},
         .expected = 0},
        {.what = "below 128 in all three",
         .muxType = 2,
         .width = 720,
         .profile = kExportMuxProfile,
         .rects = {{136, 8, 160, 15, kJustDark128}},
         .expected = 1},
        {.what = "red at 128",
         .muxType = 2,
         .width = 720,
         .profile = kExportMuxProfile,
         .rects = {{136, 8, 160, 15, QColor(128, 0, 0)}},
         .expected = 0},
        {.what = "green at 128",
         .muxType = 2,
         .width = 720,
         .profile = kExportMuxProfile,
         .rects = {{136, 8, 160, 15, QColor(0, 128, 0)}},
         .expected = 0},
        {.what = "blue at 128",
         .muxType = 2,
         .width = 720,
         .profile = kExportMuxProfile,
         .rects = {{136, 8, 160, 15, QColor(0, 0, 128)}},
         .expected = 0},
        // Type 5 keeps 128 in the main form's profile too (cell 0: columns 180-230, rows 4-6).
        {.what = "fixed limit 128 in the main form",
         .muxType = 5,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{180, 4, 230, 6, kJustDark128}},
         .expected = 8},
        {.what = "fixed limit 128 reached",
         .muxType = 5,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{180, 4, 230, 6, QColor(128, 128, 128)}},
         .expected = 0},
        // Column 160 belongs to cells 0 and 1 of type 2: 89 dark pixels each plus its 8 make 97 in both.
        {.what = "shared column counted in both cells",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 146, 15}, {147, 8, 147, 8}, {160, 8, 160, 15}, {161, 8, 171, 15}, {172, 8, 172, 8}},
         .expected = 3},
        {.what = "without the shared column",
         .muxType = 2,
         .width = 720,
         .profile = kMainFormMuxProfile,
         .rects = {{136, 8, 146, 15}, {147, 8, 147, 8}, {161, 8, 171, 15}, {172, 8, 172, 8}},
         .expected = 0},
        // Types 15/16, HalfWidthSet, 352 wide: cell 3 is columns 333-355 of rows 2-4 (S = 0); 30 dark
        // pixels keep it at most 33, the 12 reads beyond the width must not add to them.
        {.what = "reads beyond the width are white",
         .muxType = 15,
         .width = 352,
         .profile = kMainFormMuxProfile,
         .rects = {{342, 2, 351, 4}},
         .expected = 15},
        {.what = "the same cell over the limit",
         .muxType = 15,
         .width = 352,
         .profile = kMainFormMuxProfile,
         .rects = {{340, 2, 351, 4}},
         .expected = 14},
        // Types 6/7, HalfWidthSet: 7 dark pixels of the 11 in search row 3; the cells of row 4 dark.
        {.what = "7 dark ends the main form's half-width search",
         .muxType = 6,
         .width = 704,
         .profile = kMainFormMuxProfile,
         .rects = {{52, 3, 58, 3}, {213, 4, 237, 4}},
         .expected = 15},
        {.what = "7 dark does not end the export's half-width search",
         .muxType = 7,
         .width = 704,
         .profile = kExportMuxProfile,
         .rects = {{52, 3, 58, 3}, {213, 4, 237, 4}},
         .expected = 0},
        {.what = "FullWidthSet keeps stop count 10 on the export side",
         .muxType = 6,
         .width = 720,
         .profile = kExportMuxProfile,
         .rects = {{104, 3, 110, 3}, {427, 4, 479, 4}},
         .expected = 15},
    };
    return cases;
}

TEST(MuxBoundaries, LimitsCountsAndPositions) {
    for (const BoundaryCase& c : boundaryCases()) {
        QImage picture = whitePicture(c.width);
        paint(picture, c.rects);
        EXPECT_EQ(channelAfter(c.muxType, picture, c.profile), c.expected) << c.what;
    }
}

// Mid-grey codes are dark to the export side and light to the live view for
// the readers whose dark limit comes from the profile.
TEST(MuxBoundaries, MidGreyCodesAreDarkOnlyOnTheExportSide) {
    struct GreyCase {
        int muxType;
        int code;
        int exportChannel;
        int liveChannel;  // the live view sees a white picture
    };
    const GreyCase cases[] = {
        {.muxType = 1, .code = 9, .exportChannel = 3, .liveChannel = kUntouched},
        {.muxType = 2, .code = 6, .exportChannel = 6, .liveChannel = 0},
        {.muxType = 3, .code = 6, .exportChannel = 6, .liveChannel = 0},
        {.muxType = 28, .code = 6, .exportChannel = 6, .liveChannel = 0},
        {.muxType = 6, .code = 10, .exportChannel = 10, .liveChannel = 15},
        {.muxType = 7, .code = 10, .exportChannel = 10, .liveChannel = 15},
    };
    for (const int width : {720, 704}) {
        for (const GreyCase& c : cases) {
            QImage picture = whitePicture(width);
            paintMuxCode(picture, c.muxType, firstSearchRow(c.muxType, width) + 2, c.code, kMidGrey);
            SCOPED_TRACE("type " + std::to_string(c.muxType) + " width " + std::to_string(width));
            EXPECT_EQ(channelAfter(c.muxType, picture, kExportMuxProfile), c.exportChannel);
            EXPECT_EQ(channelAfter(c.muxType, picture, kMainFormMuxProfile), c.liveChannel);
        }
    }
}

}  // namespace
