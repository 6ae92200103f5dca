// Handles as a fresh process sees them through Tessel's C interface. This
// program holds one test only, since the first handle of the process is 1.
#include <gtest/gtest.h>

#include <vector>

#include "decoders/tessel/Tessel.h"

TEST(TesselHandles, CountFromOneNeverReuseAndReportLiveDecoders) {
    EXPECT_EQ(GetXvidDecoder(), 1);
    EXPECT_EQ(GetXvidDecoder(), 2);
    EXPECT_EQ(DeleteXvidDecoder(1), 1);
    EXPECT_EQ(GetXvidDecoder(), 3);

    // Handles that name nothing: never given out, already deleted, the -1 the
    // main form passes when it never decoded. They decode nothing, write
    // nothing and leave the live decoders alone.
    std::vector<unsigned char> output(64, 0x5A);
    const unsigned char frame[] = {0x00, 0x00, 0x01, 0xB6, 0x10, 0x20};
    for (int handle : {1, 7, 0, -1}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(DecodeMpeg4(handle, frame, output.data(), sizeof frame, false), 0);
        EXPECT_EQ(DeleteXvidDecoder(handle), 2);
    }
    EXPECT_EQ(output, std::vector<unsigned char>(64, 0x5A));

    EXPECT_EQ(DeleteXvidDecoder(2), 1);
    EXPECT_EQ(DeleteXvidDecoder(3), 0);
    EXPECT_EQ(GetXvidDecoder(), 4);
    EXPECT_EQ(DeleteXvidDecoder(4), 0);
}
