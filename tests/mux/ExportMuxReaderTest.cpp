// The export side's reader instances: own picture, own channel, export profile.
#include <gtest/gtest.h>

#include "MuxTestPictures.h"
#include "export/ExportMuxReader.h"

using exporting::ExportMuxReader;
using namespace muxtest;

namespace {

TEST(ExportMuxReader, ReturnsAndKeepsTheChannelTheReaderLeaves) {
    ExportMuxReader dialog;
    EXPECT_EQ(dialog.muxChannel(), 0);

    QImage picture = whitePicture(720);
    paintMuxCode(picture, 1, 5, 12);  // type 1, code 12: channel 1
    dialog.setWorkBitmap(picture);
    EXPECT_EQ(dialog.DecodeMuxChannel(1), 1);

    // A code that names no camera leaves the previous channel, and that is what returns.
    dialog.setWorkBitmap(whitePicture(720));
    EXPECT_EQ(dialog.DecodeMuxChannel(1), 1);
    EXPECT_EQ(dialog.muxChannel(), 1);

    // No type and unknown types read nothing and keep the channel.
    EXPECT_EQ(dialog.DecodeMuxChannel(0), 0);
    EXPECT_EQ(dialog.DecodeMuxChannel(30), -1);
    EXPECT_EQ(dialog.DecodeMuxChannel(-1), -1);
    EXPECT_EQ(dialog.muxChannel(), 1);
}

TEST(ExportMuxReader, InstancesKeepTheirOwnPictureAndChannel) {
    ExportMuxReader dialog;
    ExportMuxReader worker;
    QImage camera6 = whitePicture(704);
    paintMuxCode(camera6, 2, 0, 6, kMidGrey);
    worker.setWorkBitmap(camera6);
    dialog.setWorkBitmap(whitePicture(704));

    worker.DecodeMuxChannel(2);
    EXPECT_EQ(worker.muxChannel(), 6);  // mid-grey is dark on the export side
    EXPECT_EQ(dialog.muxChannel(), 0);
    EXPECT_EQ(dialog.DecodeMuxChannel(4), -2);
    EXPECT_EQ(worker.muxChannel(), 6);
}

}  // namespace
