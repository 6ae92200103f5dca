// Pictures painted by ImageMagick from rectangles worked out by hand, so the
// readers are checked against an outside painter and not only against the
// painter that walks their own tables.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "MuxTestPictures.h"
#include "display/MuxReaders.h"

using namespace display;
using namespace muxtest;

namespace {

struct OutsidePainted {
    const char* what;
    int muxType;
    int width = 720;
    const char* fill = "black";
    std::vector<const char*> rectangles;  // "x0,y0 x1,y1", both corners inclusive, or one pixel "x,y"
    MuxReaderProfile profile = kMainFormMuxProfile;
    int expected;
};

const std::vector<OutsidePainted>& outsidePaintedCases() {
    static const std::vector<OutsidePainted> cases{
        {.what = "type 2, cells 0 and 2", .muxType = 2, .rectangles = {"136,8 160,15", "184,8 208,15"}, .expected = 5},
        {.what = "type 28, half width, cells 1 and 3", .muxType = 28, .width = 704,
         .rectangles = {"80,8 92,15", "104,8 116,15"}, .expected = 10},
        {.what = "type 3, mid-grey, export side", .muxType = 3, .fill = "rgb(100,100,100)",
         .rectangles = {"136,8 160,15", "184,8 208,15"}, .profile = kExportMuxProfile, .expected = 5},
        {.what = "type 3, mid-grey, live view", .muxType = 3, .fill = "rgb(100,100,100)",
         .rectangles = {"136,8 160,15", "184,8 208,15"}, .expected = 0},
        {.what = "type 1, S = 5, row 11 dark: code 11", .muxType = 1, .rectangles = {"130,3 160,4", "42,11 82,11"},
         .expected = 2},
        {.what = "type 4, S = 1, code 8", .muxType = 4, .rectangles = {"10,0 20,0", "140,1 160,1"}, .expected = 15},
        {.what = "type 7, half width, S = 5, code 6", .muxType = 7, .width = 704,
         .rectangles = {"52,3 62,4", "213,5 219,5", "231,5 237,5"}, .profile = kExportMuxProfile, .expected = 6},
        {.what = "type 12, S = 4, code 9", .muxType = 12, .rectangles = {"100,3 129,3", "94,7 201,19", "415,7 522,19"},
         .profile = kExportMuxProfile, .expected = 9},
        {.what = "type 13, S = 5, code 2", .muxType = 13, .rectangles = {"70,4 100,4", "210,5 270,9"},
         .profile = kExportMuxProfile, .expected = 2},
        {.what = "type 14, S = 6, rows 7 and 10 dark", .muxType = 14,
         .rectangles = {"132,4 142,5", "150,7 180,7", "150,10 180,10"}, .profile = kExportMuxProfile, .expected = 6},
        {.what = "type 16, 352 wide, S = 3, code 5", .muxType = 16, .width = 352,
         .rectangles = {"20,0 35,2", "267,5 289,7", "311,5 333,7"}, .expected = 5},
        {.what = "type 19, S = 2, code 4", .muxType = 19, .rectangles = {"20,0 30,1", "374,7 544,7", "578,7 646,7"},
         .expected = 9},
        {.what = "type 24, half width, S = 1, code 12", .muxType = 24, .width = 704,
         .rectangles = {"20,0 35,0", "281,1 313,1"}, .profile = kExportMuxProfile, .expected = 12},
        {.what = "type 5, cells 0 and 3", .muxType = 5, .rectangles = {"180,4 230,6", "330,4 380,6"}, .expected = 9},
        {.what = "type 9, half width, S = 10, code 3", .muxType = 9, .width = 704,
         .rectangles = {"58,8 67,9", "220,10 232,10"}, .profile = kExportMuxProfile, .expected = 3},
        {.what = "type 10, S = 12, code 6", .muxType = 10, .rectangles = {"70,11 79,11", "250,12 350,15"},
         .profile = kExportMuxProfile, .expected = 6},
        {.what = "type 17, half width, S = 3, code 1", .muxType = 17, .width = 704,
         .rectangles = {"10,1 20,2", "214,10 241,10"}, .profile = kExportMuxProfile, .expected = 1},
        {.what = "type 20, S = 9, code 5", .muxType = 20, .rectangles = {"130,8 140,8", "454,9 467,9", "480,9 493,9"},
         .expected = 5},
        {.what = "type 21, half width, S = 6, code 12", .muxType = 21, .width = 704,
         .rectangles = {"6,4 9,5", "83,6 97,9"}, .profile = kExportMuxProfile, .expected = 12},
        {.what = "type 23, S = 1, code 9", .muxType = 23, .rectangles = {"100,0 120,0", "519,1 581,1"}, .expected = 9},
        {.what = "type 25, half width, S = 13, code 10", .muxType = 25, .width = 704,
         .rectangles = {"12,12 17,12", "18,13 25,13", "32,13 39,13"}, .profile = kExportMuxProfile, .expected = 10},
        {.what = "type 27, S = 17, code 7", .muxType = 27, .rectangles = {"20,14 30,16", "146,17 188,20"},
         .expected = 7},
        // Type 29 is read over rows 1 and 2.
        {.what = "type 29, cells 1 and 3 dark", .muxType = 29, .rectangles = {"211,1 338,2", "465,1 592,2"},
         .expected = 10},
        {.what = "type 29, half width, cells 0 and 2 dark", .muxType = 29, .width = 704,
         .rectangles = {"42,1 106,2", "170,1 234,2"}, .expected = 5},
        {.what = "type 29, only row 1 dark reads light", .muxType = 29, .rectangles = {"84,1 592,1"}, .expected = 15},
    };
    return cases;
}

// Marks on the edges of what a reader reads, so that a search strip, a cell,
// a step or a bit limit one column or row off reads another code:
// - strip: the strip's rows above the mark row S hold exactly the stop count,
//   at its left edge and then at its right edge; row S holds one less, with a
//   dark pixel just outside the strip on either side;
// - darkCells: one dark pixel more than the bit limit in each, among them the
//   cell's first two and last two columns and its first and last rows;
// - lightCells: with the columns they share with a dark neighbour, exactly the
//   bit limit in each;
// - outside: pixels that no cell reads, next to a light cell: past the first
//   or the last cell, or in the row above or below the cells' rows.
struct EdgeMarked {
    const char* what;
    int muxType;
    int width = 720;
    std::vector<const char*> strip = {};  // none for a reader without a strip
    std::vector<const char*> darkCells;
    std::vector<const char*> lightCells;
    std::vector<const char*> outside;
    MuxReaderProfile profile = kMainFormMuxProfile;
    int expected;
};

const std::vector<EdgeMarked>& edgeMarkedCases() {
    static const std::vector<EdgeMarked> cases{
        // Strip 115-135 of rows 8-12, stop below 10. Cells 440+13k to 453+13k of row S; at most 6 dark reads 1.
        {.what = "type 9, S = 10, cells 0 and 2 dark: code 5",
         .muxType = 9,
         .strip = {"115,8 124,8", "126,9 135,9", "115,10 123,10", "114,10", "136,10"},
         .darkCells = {"440,10 441,10", "445,10 447,10", "452,10 453,10", "466,10 467,10", "471,10 473,10",
                       "478,10 479,10"},
         .lightCells = {"458,10 461,10", "484,10 488,10"},
         .outside = {"493,10", "460,9", "460,11"},
         .expected = 5},
        // Strip 40-70 of rows 0-13, stop below 15. Cells 534+43k to 577+43k of rows S+2 to S+4; at most 64 dark
        // reads 1.
        {.what = "type 16, S = 2, cells 0 and 2 dark over rows 4 to 6: code 5",
         .muxType = 16,
         .strip = {"40,0 54,0", "56,1 70,1", "40,2 53,2", "39,2", "71,2"},
         .darkCells = {"534,4 577,4", "534,6 554,6", "620,6 663,6", "643,4 663,4"},
         .lightCells = {"585,4 608,4", "580,5 617,5", "670,4 693,4", "666,5 703,5"},
         .outside = {"707,5", "600,3", "600,7"},
         .expected = 5},
        // Strip 10-20 of rows 1-4, stop below 5. Cells 273+54k to 327+54k of row S+7; more than 27 dark reads 1.
        {.what = "type 17, S = 3, cells 0 and 2 dark in row 10: code 10",
         .muxType = 17,
         .strip = {"10,1 14,1", "16,2 20,2", "10,3 13,3", "9,3", "21,3"},
         .darkCells = {"273,10 274,10", "290,10 313,10", "326,10 327,10", "381,10 382,10", "395,10 418,10",
                       "434,10 435,10"},
         .lightCells = {"340,10 364,10", "450,10 475,10"},
         .outside = {"490,10", "350,9", "350,11"},
         .profile = kExportMuxProfile, .expected = 10},
        // Strip 22-28 of rows 4-8, stop below 4. Cells 146+14k to 160+14k of rows S to S+3; more than 21 dark reads
        // 1; weights 1, 2, 4, 8.
        {.what = "type 21, S = 6, cells 0 and 2 dark over rows 6 to 9: code 5",
         .muxType = 21,
         .strip = {"22,4 25,4", "25,5 28,5", "22,6 24,6", "21,6", "29,6"},
         .darkCells = {"146,6 160,6", "146,9 152,9", "182,6 188,6", "174,9 188,9"},
         .lightCells = {"167,6", "163,7 171,8", "191,7 199,8", "195,9"},
         .outside = {"203,7", "167,5", "167,10"},
         .expected = 5},
        // Strip 40-70 of rows 0-3, stop below 15. Cells 497+31k to 528+31k of row S; at most 15 dark reads 1.
        {.what = "type 24, S = 2, cells 1 and 3 dark: code 10",
         .muxType = 24,
         .strip = {"40,0 54,0", "56,1 70,1", "40,2 53,2", "39,2", "71,2"},
         .darkCells = {"528,2 529,2", "537,2 548,2", "558,2 559,2", "590,2 591,2", "600,2 611,2", "620,2 621,2"},
         .lightCells = {"505,2 518,2", "568,2 580,2"},
         .outside = {"496,2", "510,1", "510,3"},
         .profile = kExportMuxProfile, .expected = 10},
        // Strip 30-40 of rows 12-15, stop below 10. Cells 43+14k to 57+14k of row S; at most 7 dark reads 1; weights
        // 1, 2, 4, 8.
        {.what = "type 25, S = 14, cells 0 and 2 dark: code 10",
         .muxType = 25,
         .strip = {"30,12 39,12", "31,13 40,13", "30,14 38,14", "29,14", "41,14"},
         .darkCells = {"43,14 44,14", "48,14 51,14", "56,14 57,14", "71,14 72,14", "76,14 79,14", "84,14 85,14"},
         .lightCells = {"61,14 65,14", "89,14 94,14"},
         .outside = {"100,14", "63,13", "63,15"},
         .expected = 10},
        // Half width from here on. Strip 65-80 of rows 3-11, stop below 7. Columns 21-41 for every cell, row S+4+k;
        // at most 10 dark reads 1; weights 1, 2, 4, 8.
        {.what = "type 1, half width, S = 5, rows 10 and 11 dark: code 9, channel 3",
         .muxType = 1, .width = 704,
         .strip = {"65,3 71,3", "74,4 80,4", "65,5 70,5", "64,5", "81,5"},
         .darkCells = {"21,10 22,10", "28,10 34,10", "40,10 41,10", "21,11 22,11", "28,11 34,11", "40,11 41,11"},
         .lightCells = {"26,9 35,9", "26,12 35,12"},
         .outside = {"20,9", "42,9", "20,12", "42,12", "30,8", "30,13"},
         .expected = 3},
        // Strip 5-10 of rows 0-2, stop below 5. Cells 60+10k to 70+10k of row S; more than 5 dark reads 1; weights
        // 16, 8, 4, 2, 1.
        {.what = "type 4, half width, S = 2, cells 0, 2 and 4 dark: code 21, camera 7",
         .muxType = 4, .width = 704,
         .strip = {"5,0 9,0", "6,1 10,1", "5,2 8,2", "4,2", "11,2"},
         .darkCells = {"60,2 61,2", "64,2 65,2", "69,2 70,2", "80,2 81,2", "84,2 85,2", "89,2 90,2", "100,2 101,2",
                       "104,2 105,2", "109,2 110,2"},
         .lightCells = {"74,2 76,2", "94,2 96,2"},
         .outside = {"75,1", "75,3"},
         .profile = kExportMuxProfile, .expected = 6},
        // No strip. Cells 90+25k to 115+25k of rows 4-6; more than 50 dark reads 1.
        {.what = "type 5, 352 wide, cells 0 and 2 dark over rows 4 to 6: code 10",
         .muxType = 5, .width = 352,
         .darkCells = {"90,4 115,4", "90,6 114,6", "141,4 165,4", "140,6 165,6"},
         .lightCells = {"118,4 130,4", "117,5 138,5", "118,6 130,6", "168,4 180,4", "167,5 188,5", "168,6 180,6"},
         .outside = {"191,5", "125,3", "125,7"},
         .expected = 10},
        // Strip 60-69 of rows 11-15, stop below 10: the rows above S are dark across it. Cells 100+25k to 125+25k of
        // rows S to S+3; more than 37 dark reads 1.
        {.what = "type 10, half width, S = 13, cells 1 and 3 dark over rows 13 to 16: code 5",
         .muxType = 10, .width = 704,
         .strip = {"60,11 69,12", "60,13 68,13", "59,13", "70,13"},
         .darkCells = {"125,13 150,13", "125,16 136,16", "189,13 200,13", "175,16 200,16"},
         .lightCells = {"110,13 112,13", "105,14 120,15", "160,13 162,13", "155,14 170,15"},
         .outside = {"99,14", "110,12", "110,17"},
         .expected = 5},
        // Strip 50-65 of rows 3-9, stop below 15. Cells 47+54k to 100+54k of rows S+3 to S+15, no column shared;
        // more than 324 dark reads 1.
        {.what = "type 11, half width, S = 5, cells 0 and 2 dark over rows 8 to 20: code 10",
         .muxType = 11, .width = 704,
         .strip = {"50,3 64,3", "51,4 65,4", "50,5 63,5", "49,5", "66,5"},
         .darkCells = {"47,8 70,20", "99,8 100,8", "99,20 100,20", "75,14 83,14", "155,8 156,8", "155,20 156,20",
                       "185,8 208,20", "165,14 173,14"},
         .lightCells = {"110,8 136,19", "220,8 246,19"},
         .outside = {"263,10", "120,7", "120,21"},
         .profile = kExportMuxProfile, .expected = 10},
        // Strip 35-50 of rows 4-7, stop below 15. Cells 105+30k to 135+30k of rows S to S+4; at most 75 dark reads
        // 1; weights 1, 2. One picture for each cell dark.
        {.what = "type 13, 352 wide, S = 6, cell 0 dark: code 2",
         .muxType = 13, .width = 352,
         .strip = {"35,4 49,4", "36,5 50,5", "35,6 48,6", "34,6", "51,6"},
         .darkCells = {"105,6 135,6", "110,8 124,8", "105,10 134,10"},
         .lightCells = {"145,6 155,6", "140,7 160,9"},
         .outside = {"166,8", "150,5", "150,11"},
         .expected = 2},
        {.what = "type 13, 352 wide, S = 6, cell 1 dark: code 1",
         .muxType = 13, .width = 352,
         .strip = {"35,4 49,4", "36,5 50,5", "35,6 48,6", "34,6", "51,6"},
         .darkCells = {"136,6 165,6", "145,8 159,8", "135,10 165,10"},
         .lightCells = {"115,6 125,6", "110,7 130,9"},
         .outside = {"104,8", "120,5", "120,11"},
         .expected = 1},
        // Strip 62-68 of rows 4-7, stop below 3. Columns 70-90 for every cell, row S+1+k; at most 10 dark reads 1;
        // weights 1, 2, 4, 8.
        {.what = "type 14, half width, S = 6, rows 7 and 9 dark: code 10",
         .muxType = 14, .width = 704,
         .strip = {"62,4 64,4", "66,5 68,5", "62,6 63,6", "61,6", "69,6"},
         .darkCells = {"70,7 71,7", "77,7 83,7", "89,7 90,7", "70,9 71,9", "77,9 83,9", "89,9 90,9"},
         .lightCells = {"75,8 84,8", "75,10 84,10"},
         .outside = {"69,8", "91,8", "69,10", "91,10"},
         .expected = 10},
        // Strip 10-20 of rows 0-3, stop below 10. Cells 182+17k to 199+17k of row S+5; at most 8 dark reads 1;
        // weights 128 down to 1.
        {.what = "type 18, half width, S = 2, cells 1 and 4 dark in row 7: code 183, channel 2",
         .muxType = 18, .width = 704,
         .strip = {"10,0 19,0", "11,1 20,1", "10,2 18,2", "9,2", "21,2"},
         .darkCells = {"199,7 200,7", "205,7 209,7", "215,7 216,7", "250,7 251,7", "256,7 260,7", "266,7 267,7"},
         .lightCells = {"185,7 191,7", "221,7 227,7", "238,7 244,7", "272,7 278,7", "289,7 296,7", "306,7 313,7"},
         .outside = {"181,7", "319,7", "240,6", "240,8"},
         .expected = 2},
        // Strip 61-71 of rows 8-12, stop below 5. Cells 223+7k to 230+7k of row S; at most 3 dark reads 1.
        {.what = "type 20, half width, S = 10, cells 1 and 3 dark: code 10",
         .muxType = 20, .width = 704,
         .strip = {"61,8 65,8", "67,9 71,9", "61,10 64,10", "60,10", "72,10"},
         .darkCells = {"230,10 231,10", "236,10 237,10", "244,10 245,10", "250,10 251,10"},
         .lightCells = {"225,10 226,10", "240,10"},
         .outside = {"222,10", "225,9", "225,11"},
         .profile = kExportMuxProfile, .expected = 10},
        // Strip 50-60 of rows 0-1, stop below 5: neither row ends the search, so S is 2, and row 2 holds the stop
        // count as well. Cells 244+16k to 260+16k of row S; at most 8 dark reads 1.
        {.what = "type 22, 352 wide, S = 2 after the strip, cells 0 and 2 dark: code 5",
         .muxType = 22, .width = 352,
         .strip = {"50,0 54,0", "56,1 60,1", "50,2 54,2"},
         .darkCells = {"244,2 245,2", "250,2 254,2", "259,2 260,2", "276,2 277,2", "282,2 286,2", "291,2 292,2"},
         .lightCells = {"265,2 270,2", "297,2 303,2"},
         .outside = {"309,2", "267,1", "267,3"},
         .expected = 5},
        // Strip 7-11 of rows 14-16, stop below 2: no row ends the search, so S is 17, and row 17 holds the stop
        // count as well. Cells 69+7k to 76+7k of rows S to S+3; more than 10 dark reads 1; weights 1, 2, 4, 8.
        {.what = "type 26, half width, S = 17 after the strip, cells 1 and 3 dark: code 10",
         .muxType = 26, .width = 704,
         .strip = {"7,14 8,14", "10,15 11,15", "7,16 8,16", "10,17 11,17"},
         .darkCells = {"76,17 83,17", "78,20 80,20", "92,17 94,17", "90,20 97,20"},
         .lightCells = {"70,18 73,19", "71,20", "85,18 88,19"},
         .outside = {"68,18", "86,16", "86,21"},
         .profile = kExportMuxProfile, .expected = 10},
    };
    return cases;
}

std::vector<OutsidePainted> painted(const std::vector<EdgeMarked>& marked) {
    std::vector<OutsidePainted> cases;
    for (const EdgeMarked& m : marked) {
        std::vector<const char*> rectangles = m.strip;
        for (const auto* part : {&m.darkCells, &m.lightCells, &m.outside}) {
            rectangles.insert(rectangles.end(), part->begin(), part->end());
        }
        cases.push_back({.what = m.what, .muxType = m.muxType, .width = m.width, .rectangles = rectangles,
                         .profile = m.profile, .expected = m.expected});
    }
    return cases;
}

QImage paintWithImageMagick(const QString& folder, int index, const OutsidePainted& c) {
    QStringList arguments{"-size", QString("%1x48").arg(c.width), "xc:white", "+antialias", "-stroke", "none",
                          "-fill", c.fill};
    for (const char* rectangle : c.rectangles) {
        const QString corners = QString::fromLatin1(rectangle);
        arguments << "-draw" << (corners.contains(' ') ? "rectangle " + corners : "point " + corners);
    }
    const QString path = QString("%1/painted%2.png").arg(folder).arg(index);
    arguments << "-type" << "TrueColor" << "PNG24:" + path;

    QProcess convert;
    convert.start(QStringLiteral(QUILLON_IMAGEMAGICK_CONVERT), arguments);
    if (!convert.waitForFinished(30000) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0) {
        ADD_FAILURE() << "ImageMagick convert failed: " << convert.readAllStandardError().toStdString();
        return {};
    }
    return QImage(path);
}

void expectPaintedCodes(const std::vector<OutsidePainted>& cases) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int index = 0;
    for (const OutsidePainted& c : cases) {
        const QImage picture = paintWithImageMagick(folder.path(), index++, c);
        ASSERT_EQ(picture.width(), c.width) << c.what;
        int channel = kUntouched;
        DecodeMuxChannel(c.muxType, picture, c.profile, channel);
        EXPECT_EQ(channel, c.expected) << c.what;
    }
}

TEST(MuxOutsidePainter, ImageMagickRectanglesReadAsTheirCodes) { expectPaintedCodes(outsidePaintedCases()); }

TEST(MuxOutsidePainter, MarksOnTheEdgesOfStripsAndCellsReadAsTheirCodes) {
    expectPaintedCodes(painted(edgeMarkedCases()));
}

}  // namespace
