// The xvidcore side of Tessel: library initialisation, one decoder instance
// per object, and the decode request with its output description.
#include "decoders/tessel/CXvidDecoder.h"

#include <xvid.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <span>

#include "decoders/tessel/VideoObjectLayer.h"

namespace {

// Zero bytes behind each copied frame: more than the bit reader's read-ahead
// of two 32-bit words past its position.
constexpr size_t kBitstreamPadding = 64;
constexpr uint32_t kMaxBitstreamLength = uint32_t(INT_MAX) - kBitstreamPadding;

// B, G, R bytes with the rows flipped, so the first row in memory is the
// picture's bottom row, as bitmap files store them.
constexpr int kBottomUpBgr = XVID_CSP_BGR | XVID_CSP_VFLIP;

// Initialising sets the codec's process-wide function tables; doing it once
// keeps a new decoder from rewriting them while another one decodes.
void initialiseCodecLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        xvid_gbl_init_t init{};
        init.version = XVID_VERSION;
        init.cpu_flags = 0;
        init.debug = 0;
        xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
    });
}

}  // namespace

CXvidDecoder::CXvidDecoder() { createResult_ = create(); }

CXvidDecoder::~CXvidDecoder() { destroy(); }

int CXvidDecoder::create() {
    initialiseCodecLibrary();
    xvid_dec_create_t request{};
    request.version = XVID_VERSION;
    request.width = 0;  // the stream's sequence header sets the size
    request.height = 0;
    const int result = xvid_decore(nullptr, XVID_DEC_CREATE, &request, nullptr);
    codecHandle_ = result >= 0 ? request.handle : nullptr;
    return result;
}

int CXvidDecoder::destroy() {
    if (codecHandle_ == nullptr) return 0;
    const int result = xvid_decore(codecHandle_, XVID_DEC_DESTROY, nullptr, nullptr);
    codecHandle_ = nullptr;
    return result;
}

int CXvidDecoder::Decode(const unsigned char* bitstream, unsigned char* output, uint32_t length) {
    return Decode(bitstream, output, length, 0);
}

bool CXvidDecoder::takesInput(const unsigned char* bitstream, uint32_t length) {
    return (bitstream != nullptr || length == 0) && length <= kMaxBitstreamLength;
}

int CXvidDecoder::Decode(const unsigned char* bitstream, unsigned char* output, uint32_t length, int noOutput) {
    if (codecHandle_ == nullptr) return 0;
    if (!takesInput(bitstream, length)) return TESSEL_ERR_INPUT;
    // The codec would make its buffers for any size a header announces.
    if (length != 0 && tessel::firstLayerBeyond({bitstream, length}, {TESSEL_MAX_WIDTH, TESSEL_MAX_HEIGHT}))
        return TESSEL_ERR_LAYER_SIZE;

    paddedBitstream_.resize(size_t(length) + kBitstreamPadding);
    if (length != 0) std::memcpy(paddedBitstream_.data(), bitstream, length);
    std::memset(paddedBitstream_.data() + length, 0, kBitstreamPadding);

    const bool writePicture = noOutput == 0 && output != nullptr;
    xvid_dec_frame_t frame{};
    frame.version = XVID_VERSION;
    frame.general = XVID_LOWDELAY;
    frame.bitstream = paddedBitstream_.data();
    frame.length = int(length);
    frame.output.csp = writePicture ? kBottomUpBgr : XVID_CSP_NULL;
    frame.output.plane[0] = writePicture ? output : nullptr;
    frame.output.stride[0] = width_ * bitsPerPixel_ / 8;

    xvid_dec_stats_t statistics{};
    statistics.version = XVID_VERSION;
    const int result = xvid_decore(codecHandle_, XVID_DEC_DECODE, &frame, &statistics);
    lastFrameType_ = statistics.type;
    if (statistics.type == XVID_TYPE_VOL) {
        width_ = statistics.data.vol.width;
        height_ = statistics.data.vol.height;
    }
    return result;
}
