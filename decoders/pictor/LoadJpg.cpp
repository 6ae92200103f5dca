// The library's entry: LoadJPG decodes one picture into a new bitmap that the
// caller owns, and PictorReleaseBitmap gives it back.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "CmykFix.h"
#include "JpegStreamDecoder.h"
#include "RecycledMemory.h"
#include "pictor.h"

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
    decoder.SetSource(data, size);
    int width = 0;
    int height = 0;
    int components = 0;
    int colour = 0;
    int samplingClass = 0;
    if (decoder.ReadHeader(width, height, components, colour, samplingClass) != kOk) return nullptr;
    OutputFormat format;
    if (!outputFormatFor(components, format) || width <= 0 || height <= 0) return nullptr;
    // Sampling the decoder has no path for would give a bitmap it never
    // wrote.
    if (samplingClass == kSamplingOther) return nullptr;

    // Checked in 64 bits before anything is allocated.
    const uint64_t rowBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(format.channels);
    const uint64_t stride = (rowBytes + 3) & ~uint64_t{3};
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
    if (pixelBytes > PICTOR_MAX_OUTPUT_BYTES) return nullptr;

    std::unique_ptr<PictorBitmap, decltype(&PictorReleaseBitmap)> bitmap(
        allocateBitmap(static_cast<size_t>(pixelBytes)), PictorReleaseBitmap);
    if (!bitmap) return nullptr;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = format.channels * 8;
    bitmap->stride = static_cast<int>(stride);
    const bool accepted = decoder.SetDestination(bitmap->pixels, static_cast<size_t>(pixelBytes), width,
                                                 static_cast<int>(stride), height, format.channels,
                                                 format.destinationColour) == kOk;
    // A picture whose colour has no way into the bitmap would show nothing.
    if (!accepted || (decoder.reachedScan() && !decoder.conversionAvailable())) return nullptr;
    // Damaged or cut-short data still gives the picture as far as it went.
    decoder.ReadData();
    clearUnwritten(*bitmap, decoder.rowsWritten(), static_cast<size_t>(rowBytes));
    if (format.channels == 4) FixCmykToBgr(bitmap->pixels, width, height);
    bitmap->damaged = decoder.damaged() ? 1 : 0;
    return bitmap.release();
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

extern "C" PICTOR_EXPORT void PictorReleaseBitmap(PictorBitmap* bitmap)
{
    if (bitmap == nullptr) return;
    unsigned char* block = reinterpret_cast<unsigned char*>(bitmap) - pictor::kBitmapOffset;
    const size_t capacity = reinterpret_cast<pictor::BlockHeader*>(block)->capacity;
    pictor::giveBackBlock(pictor::BlockKind::bitmap, block, capacity);
}
