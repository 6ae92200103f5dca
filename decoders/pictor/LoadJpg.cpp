// The library's entry: LoadJPG decodes one picture into a new bitmap that the
// caller owns, and PictorReleaseBitmap gives it back; PictorDecodeRows hands
// the same picture's rows to the caller one by one.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "CmykFix.h"
#include "JpegStreamDecoder.h"
#include "RecycledMemory.h"
#include "pictor.h"
#include "simd/Simd.h"

namespace pictor {

namespace {

// The bitmap's header and its pixels share one block: first what the
// library needs to give the block back, then the caller's PictorBitmap, then
// the pixels on their own cache line.
struct BlockHeader {
    size_t capacity;
};
constexpr size_t kBitmapOffset = 16;
constexpr size_t kPixelOffset = 64;
static_assert(sizeof(BlockHeader) <= kBitmapOffset);
static_assert(kBitmapOffset + sizeof(PictorBitmap) <= kPixelOffset);

struct OutputFormat {
    int channels;
    int destinationColour;
};

// LoadJPG's pixels: four-component pictures are decoded as C, M, Y, K and
// made B, G, R afterwards, with K kept.
bool outputFormatFor(int components, OutputFormat& format)
{
    switch (components) {
    case 1:
    case 3:
        format = {3, kColourBgr};
        return true;
    case 4:
        format = {4, kColourCmyk};
        return true;
    default:
        return false;
    }
}

uint64_t strideOf(int width, int channels)
{
    return (static_cast<uint64_t>(width) * static_cast<uint64_t>(channels) + 3) & ~uint64_t{3};
}

struct PictureHeader {
    int width = 0;
    int height = 0;
    OutputFormat format{};
};

// The header pass and the checks that refuse a picture before anything is
// allocated for it, the same for a bitmap and for a row sink.
bool readAcceptedHeader(CJpegStreamDecoder& decoder, const uint8_t* data, size_t size, PictureHeader& header)
{
    decoder.SetSource(data, size);
    int components = 0;
    int colour = 0;
    int samplingClass = 0;
    if (decoder.ReadHeader(header.width, header.height, components, colour, samplingClass) != kOk) return false;
    if (!outputFormatFor(components, header.format) || header.width <= 0 || header.height <= 0) return false;
    // Sampling the decoder has no path for would give a bitmap it never
    // wrote.
    if (samplingClass == kSamplingOther) return false;
    // Checked in 64 bits.
    return strideOf(header.width, header.format.channels) * static_cast<uint64_t>(header.height) <=
           PICTOR_MAX_OUTPUT_BYTES;
}

// A picture whose colour has no way into the destination would show nothing.
bool destinationAccepted(const CJpegStreamDecoder& decoder, int32_t setCode)
{
    return setCode == kOk && (!decoder.reachedScan() || decoder.conversionAvailable());
}

PictorBitmap* allocateBitmap(size_t pixelBytes)
{
    size_t capacity = 0;
    auto* block = static_cast<unsigned char*>(takeBlock(BlockKind::bitmap, kPixelOffset + pixelBytes, capacity));
    if (block == nullptr) return nullptr;
    new (block) BlockHeader{capacity};
    PictorBitmap* bitmap = new (block + kBitmapOffset) PictorBitmap{};
    bitmap->pixels = block + kPixelOffset;
    return bitmap;
}

// Every byte the decode pass did not write becomes zero: rows it never
// reached and the padding behind each row.
void clearUnwritten(PictorBitmap& bitmap, int rowsWritten, size_t rowBytes)
{
    const size_t stride = static_cast<size_t>(bitmap.stride);
    const size_t padding = stride - rowBytes;
    if (padding > 0) {
        for (int row = 0; row < rowsWritten; ++row) std::memset(bitmap.pixels + row * stride + rowBytes, 0, padding);
    }
    if (rowsWritten < bitmap.height) {
        std::memset(bitmap.pixels + static_cast<size_t>(rowsWritten) * stride, 0,
                    static_cast<size_t>(bitmap.height - rowsWritten) * stride);
    }
}

PictorBitmap* decodePicture(const uint8_t* data, size_t size)
{
    CJpegStreamDecoder decoder;
    PictureHeader header;
    if (!readAcceptedHeader(decoder, data, size, header)) return nullptr;
    const int width = header.width;
    const int height = header.height;
    const OutputFormat format = header.format;
    const uint64_t rowBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(format.channels);
    const uint64_t stride = strideOf(width, format.channels);
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);

    std::unique_ptr<PictorBitmap, decltype(&PictorReleaseBitmap)> bitmap(
        allocateBitmap(static_cast<size_t>(pixelBytes)), PictorReleaseBitmap);
    if (!bitmap) return nullptr;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = format.channels * 8;
    bitmap->stride = static_cast<int>(stride);
    const int32_t set = decoder.SetDestination(bitmap->pixels, static_cast<size_t>(pixelBytes), width,
                                               static_cast<int>(stride), height, format.channels,
                                               format.destinationColour);
    if (!destinationAccepted(decoder, set)) return nullptr;
    // Damaged or cut-short data still gives the picture as far as it went.
    decoder.ReadData();
    clearUnwritten(*bitmap, decoder.rowsWritten(), static_cast<size_t>(rowBytes));
    if (format.channels == 4) FixCmykToBgr(bitmap->pixels, width, height);
    bitmap->damaged = decoder.damaged() ? 1 : 0;
    return bitmap.release();
}

// The caller's sink behind the decoder's: four-component rows are made
// B, G, R as LoadJPG makes them, and every fourth byte 255.
class CallerRows final : public RowSink {
public:
    CallerRows(const PictorRowSink& sink, int width, bool fourComponents)
        : sink_(sink), width_(width), fourComponents_(fourComponents)
    {
    }

    bool wants(int row) override { return sink_.wants(sink_.context, row) != 0; }

    void take(int row, uint8_t* pixels) override
    {
        if (fourComponents_) {
            FixCmykToBgr(pixels, width_, 1);
            for (int x = 0; x < width_; ++x) pixels[4 * x + 3] = 255;
        }
        sink_.take(sink_.context, row, pixels);
    }

private:
    const PictorRowSink& sink_;
    int width_;
    bool fourComponents_;
};

int decodeRows(const uint8_t* data, size_t size, const PictorRowSink& sink)
{
    CJpegStreamDecoder decoder;
    PictureHeader header;
    if (!readAcceptedHeader(decoder, data, size, header)) return -1;
    const bool fourComponents = header.format.channels == 4;
    CallerRows rows(sink, header.width, fourComponents);
    const int32_t set =
        decoder.SetRowSink(&rows, header.width, header.height, 4, fourComponents ? kColourCmyk : kColourBgrx);
    if (!destinationAccepted(decoder, set)) return -1;
    sink.begin(sink.context, header.width, header.height);
    // Damaged or cut-short data still gives the rows it reached.
    decoder.ReadData();
    return decoder.rowsWritten();
}

}  // namespace

}  // namespace pictor

extern "C" PICTOR_EXPORT PictorBitmap* LoadJPG(void* deviceContext, const void* data, int length)
{
    (void)deviceContext;
    if (data == nullptr || length <= 0) return nullptr;
    try {
        return pictor::decodePicture(static_cast<const uint8_t*>(data), static_cast<size_t>(length));
    } catch (...) {
        // Only allocation failures throw; nothing may cross the C boundary.
        return nullptr;
    }
}

extern "C" PICTOR_EXPORT int PictorDecodeRows(const void* data, int length, const PictorRowSink* sink)
{
    if (data == nullptr || length <= 0 || sink == nullptr || sink->begin == nullptr || sink->wants == nullptr ||
        sink->take == nullptr) {
        return -1;
    }
    try {
        return pictor::decodeRows(static_cast<const uint8_t*>(data), static_cast<size_t>(length), *sink);
    } catch (...) {
        return -1;
    }
}

extern "C" PICTOR_EXPORT int PictorVectorRoutines(void) { return pictor::simd::hasAvx2() ? 1 : 0; }

extern "C" PICTOR_EXPORT void PictorReleaseBitmap(PictorBitmap* bitmap)
{
    if (bitmap == nullptr) return;
    unsigned char* block = reinterpret_cast<unsigned char*>(bitmap) - pictor::kBitmapOffset;
    const size_t capacity = reinterpret_cast<pictor::BlockHeader*>(block)->capacity;
    pictor::giveBackBlock(pictor::BlockKind::bitmap, block, capacity);
}
