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
    int width;
    const char* fill;
    std::vector<const char*> rectangles;  // "x0,y0 x1,y1", both corners inclusive
    MuxReaderProfile profile;
    int expected;
};

const std::vector<OutsidePainted>& outsidePaintedCases() {
    static const std::vector<OutsidePainted> cases{
        {"type 2, cells 0 and 2", 2, 720, "black", {"136,8 160,15", "184,8 208,15"}, kMainFormMuxProfile, 5},
        {"type 28, half width, cells 1 and 3", 28, 704, "black", {"80,8 92,15", "104,8 116,15"},
         kMainFormMuxProfile, 10},
        {"type 3, mid-grey, export side", 3, 720, "rgb(100,100,100)", {"136,8 160,15", "184,8 208,15"},
         kExportMuxProfile, 5},
        {"type 3, mid-grey, live view", 3, 720, "rgb(100,100,100)", {"136,8 160,15", "184,8 208,15"},
         kMainFormMuxProfile, 0},
        {"type 1, S = 5, row 11 dark: code 11", 1, 720, "black", {"130,3 160,4", "42,11 82,11"},
         kMainFormMuxProfile, 2},
        {"type 4, S = 1, code 8", 4, 720, "black", {"10,0 20,0", "140,1 160,1"}, kMainFormMuxProfile, 15},
        {"type 7, half width, S = 5, code 6", 7, 704, "black", {"52,3 62,4", "213,5 219,5", "231,5 237,5"},
         kExportMuxProfile, 6},
        {"type 12, S = 4, code 9", 12, 720, "black", {"100,3 129,3", "94,7 201,19", "415,7 522,19"},
         kExportMuxProfile, 9},
        {"type 13, S = 5, code 2", 13, 720, "black", {"70,4 100,4", "210,5 270,9"}, kExportMuxProfile, 2},
        {"type 14, S = 6, rows 7 and 10 dark", 14, 720, "black", {"132,4 142,5", "150,7 180,7", "150,10 180,10"},
         kExportMuxProfile, 6},
        {"type 16, 352 wide, S = 3, code 5", 16, 352, "black", {"20,0 35,2", "267,5 289,7", "311,5 333,7"},
         kMainFormMuxProfile, 5},
        {"type 19, S = 2, code 4", 19, 720, "black", {"20,0 30,1", "374,7 544,7", "578,7 646,7"},
         kMainFormMuxProfile, 9},
        {"type 24, half width, S = 1, code 12", 24, 704, "black", {"20,0 35,0", "281,1 313,1"},
         kExportMuxProfile, 12},
        {"type 5, cells 0 and 3", 5, 720, "black", {"180,4 230,6", "330,4 380,6"}, kMainFormMuxProfile, 9},
        {"type 9, half width, S = 10, code 3", 9, 704, "black", {"58,8 67,9", "220,10 232,10"},
         kExportMuxProfile, 3},
        {"type 10, S = 12, code 6", 10, 720, "black", {"70,11 79,11", "250,12 350,15"}, kExportMuxProfile, 6},
        {"type 17, half width, S = 3, code 1", 17, 704, "black", {"10,1 20,2", "214,10 241,10"},
         kExportMuxProfile, 1},
        {"type 20, S = 9, code 5", 20, 720, "black", {"130,8 140,8", "454,9 467,9", "480,9 493,9"},
         kMainFormMuxProfile, 5},
        {"type 21, half width, S = 6, code 12", 21, 704, "black", {"6,4 9,5", "83,6 97,9"}, kExportMuxProfile, 12},
        {"type 23, S = 1, code 9", 23, 720, "black", {"100,0 120,0", "519,1 581,1"}, kMainFormMuxProfile, 9},
        {"type 25, half width, S = 13, code 10", 25, 704, "black", {"12,12 17,12", "18,13 25,13", "32,13 39,13"},
         kExportMuxProfile, 10},
        {"type 27, S = 17, code 7", 27, 720, "black", {"20,14 30,16", "146,17 188,20"}, kMainFormMuxProfile, 7},
        // Type 29 is read over rows 1 and 2.
        {"type 29, cells 1 and 3 dark", 29, 720, "black", {"211,1 338,2", "465,1 592,2"}, kMainFormMuxProfile, 10},
        {"type 29, half width, cells 0 and 2 dark", 29, 704, "black", {"42,1 106,2", "170,1 234,2"},
         kMainFormMuxProfile, 5},
        {"type 29, only row 1 dark reads light", 29, 720, "black", {"84,1 592,1"}, kMainFormMuxProfile, 15},
    };
    return cases;
}

QImage paintWithImageMagick(const QString& folder, int index, const OutsidePainted& c) {
    QStringList arguments{"-size", QString("%1x48").arg(c.width), "xc:white", "+antialias", "-stroke", "none",
                          "-fill", c.fill};
    for (const char* rectangle : c.rectangles) arguments << "-draw" << QString("rectangle %1").arg(rectangle);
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

TEST(MuxOutsidePainter, ImageMagickRectanglesReadAsTheirCodes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int index = 0;
    for (const OutsidePainted& c : outsidePaintedCases()) {
        const QImage picture = paintWithImageMagick(folder.path(), index++, c);
        ASSERT_EQ(picture.width(), c.width) << c.what;
        int channel = kUntouched;
        DecodeMuxChannel(c.muxType, picture, c.profile, channel);
        EXPECT_EQ(channel, c.expected) << c.what;
    }
}

}  // namespace
