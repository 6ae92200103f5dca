/*
 * Adapts the Tessel decoder's C functions to the Mpeg4Codec interface; makeTesselCodec is the only
 * way to obtain it.
 */
#include "display/Mpeg4Codec.h"

#include "decoders/tessel/Tessel.h"

namespace display {
namespace {

// Fails the build if the shared constant drifts from Tessel's own error code.
static_assert(kMpeg4OutputSizeRefused == TESSEL_ERR_OUTPUT_SIZE);

class TesselCodec final : public Mpeg4Codec {
public:
    int create() override { return GetXvidDecoder(); }
    int decode(int handle, std::span<const uint8_t> entry, uint8_t* output, int height, int width) override {
        // The null test is passed on, so the decoder is told when there is no output to fill.
        return DecodeMpeg4Ex(handle, entry.data(), output, uint32_t(entry.size()), output == nullptr, height, width);
    }
    void release(int handle) override { DeleteXvidDecoder(handle); }
};

}  // namespace

std::unique_ptr<Mpeg4Codec> makeTesselCodec() { return std::make_unique<TesselCodec>(); }

}  // namespace display
