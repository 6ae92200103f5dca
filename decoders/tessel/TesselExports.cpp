// Tessel's C entry points over the library-wide handle registry.
#include <memory>

#include "decoders/tessel/BitmapFileHeader.h"
#include "decoders/tessel/DecoderRegistry.h"
#include "decoders/tessel/Tessel.h"
#include "decoders/tessel/VideoObjectLayer.h"

namespace {

// Never destroyed: decoders still registered when the library goes away are
// left alone rather than torn down in an unknown order at exit.
DecoderRegistry& registry() {
    static DecoderRegistry* const instance = new DecoderRegistry();
    return *instance;
}

// The picture goes into the caller's output only when the stream's picture
// size is the one the output was sized for. A sequence header always ends a
// decode call, so the size known before the call is the size of any picture
// the call produces; and a header of another size never reaches the codec,
// which would make its buffers for that size.
int decodeIntoSizedOutput(CXvidDecoder& decoder, const unsigned char* bitstream, unsigned char* picture,
                          uint32_t length, bool noOutput, int height, int width) {
    if (!decoder.hasCodec()) return 0;
    if (!CXvidDecoder::takesInput(bitstream, length)) return TESSEL_ERR_INPUT;
    if (length != 0 && tessel::firstForeignLayer({bitstream, length}, {width, height})) return TESSEL_ERR_LAYER_SIZE;
    const bool fits = decoder.width() == width && decoder.height() == height;
    const int result = decoder.Decode(bitstream, picture, length, noOutput || !fits);
    if (!noOutput && !fits && decoder.lastDecodeGavePicture()) return TESSEL_ERR_OUTPUT_SIZE;
    return result;
}

}  // namespace

extern "C" {

int GetXvidDecoder(void) { return registry().add(); }

int DecodeMpeg4(int handle, const unsigned char* bitstream, unsigned char* output, uint32_t length,
                bool noOutput) {
    const std::shared_ptr<CXvidDecoder> decoder = registry().find(handle);
    if (!decoder) return 0;
    return decoder->Decode(bitstream, output, length, noOutput ? 1 : 0);
}

int DecodeMpeg4Ex(int handle, const unsigned char* bitstream, unsigned char* output, uint32_t length,
                  bool noOutput, int height, int width) {
    unsigned char* picture = nullptr;
    if (output != nullptr) {
        writeBitmapFileHeader(output, width, height);
        picture = output + TESSEL_BITMAP_HEADER_BYTES;
    }
    const std::shared_ptr<CXvidDecoder> decoder = registry().find(handle);
    if (!decoder) return 0;
    return decodeIntoSizedOutput(*decoder, bitstream, picture, length, noOutput, height, width);
}

int DeleteXvidDecoder(int handle) { return registry().remove(handle); }

}  // extern "C"
