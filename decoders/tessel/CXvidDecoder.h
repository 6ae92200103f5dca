// One MPEG-4 decoder over an xvidcore instance. It decodes frame by frame into
// caller memory as 24-bit B, G, R rows stored bottom-up, at the picture size of
// the last sequence header the stream carried.
#pragma once

#include <cstdint>
#include <vector>

#include "decoders/tessel/Tessel.h"
#include "decoders/tessel/TesselApi.h"

class TESSEL_API CXvidDecoder {
public:
    CXvidDecoder();
    ~CXvidDecoder();

    // One codec instance has one owner: a copy would destroy it twice.
    CXvidDecoder(const CXvidDecoder&) = delete;
    CXvidDecoder& operator=(const CXvidDecoder&) = delete;

    // Decodes one frame into output (rows of width() * 3 bytes, height() rows).
    // Returns the bytes of bitstream the codec used or its negative error;
    // 0 without a codec instance; TESSEL_ERR_INPUT for input it cannot take;
    // TESSEL_ERR_LAYER_SIZE for a sequence header that announces a picture
    // beyond TESSEL_MAX_WIDTH x TESSEL_MAX_HEIGHT, or no size that can be read.
    int Decode(const unsigned char* bitstream, unsigned char* output, uint32_t length);
    // The same; nothing is written when noOutput is not 0 or output is null.
    int Decode(const unsigned char* bitstream, unsigned char* output, uint32_t length, int noOutput);

    // True when Decode can take the bytes: a bitstream pointer where the
    // length says there are bytes, and a length the codec can take.
    static bool takesInput(const unsigned char* bitstream, uint32_t length);

    bool hasCodec() const { return codecHandle_ != nullptr; }
    int createResult() const { return createResult_; }
    // Picture size from the last sequence header decoded; 0 until then.
    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    // True when the last decode produced a picture (whether or not it was written).
    bool lastDecodeGavePicture() const { return lastFrameType_ > 0; }

private:
    int create();
    int destroy();

    void* codecHandle_ = nullptr;
    int lastFrameType_ = 0;  // the codec's frame type of the last decode: -1 sequence header, 0 nothing
    int createResult_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 24;
    // The codec's bit reader fetches whole words ahead of its position, so each
    // frame is decoded from a copy with zero bytes behind it rather than from
    // the caller's buffer.
    std::vector<unsigned char> paddedBitstream_;
};
