// One colour component of the frame: what the frame and scan headers said of
// it, and where its coefficients and samples live while it is decoded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pictor {

struct CJpegComponent {
    // From the frame header.
    int id = 0;
    int index = 0;
    int H = 0;
    int V = 0;
    int quantTableId = 0;
    // 2 when the component is stored at half the picture's resolution in that
    // direction, else 1.
    int horizontalScale = 1;
    int verticalScale = 1;

    // From the last scan header that named the component.
    int dcTableId = 0;
    int acTableId = 0;

    // Progressive decoding: 1 once an AC scan brought its last bit.
    int acDone = 0;
    int16_t dcPredictor = 0;

    // Geometry derived from the frame (set when buffers are set up).
    int sampleWidth = 0;     // samples per row actually in the picture
    int sampleHeight = 0;    // rows actually in the picture
    int widthInBlocks = 0;   // blocks a non-interleaved scan visits per row
    int heightInBlocks = 0;  // block rows a non-interleaved scan visits
    int blocksPerLine = 0;   // blocks per row in the coefficient grid (MCU padded)

    // Coefficients: blocks of 64 in the order of ZigZag.h, row after row of
    // blocksPerLine blocks. One MCU row for sequential pictures, the whole
    // picture for progressive ones.
    int16_t* coefficients = nullptr;
    // Sequential pictures: one byte per block of the MCU row, non-zero when
    // the block carries AC coefficients.
    uint8_t* blockHasAc = nullptr;
    // Progressive pictures: for every block, bit k set when its k-th AC
    // coefficient in the order they are sent is non-zero.
    uint64_t* nonZeroAc = nullptr;
    // Progressive pictures: for every block, what the data did for it
    // (BlockReach in JpegStreamDecoder.h).
    uint8_t* blockReach = nullptr;

    // Samples at stored resolution for one MCU row. Row 0 begins at
    // samples; column 0 is the first sample and the byte before it is a
    // margin that repeats it, as is the byte behind the last real sample.
    uint8_t* samples = nullptr;
    ptrdiff_t sampleStride = 0;
    // The last sample row of the previous MCU row, with the same margins.
    uint8_t* previousRow = nullptr;
};

}  // namespace pictor
