// Field by field, little-endian, the header in front of each decoded picture.
#include "decoders/tessel/BitmapFileHeader.h"

#include <cstdint>

#include "decoders/tessel/Tessel.h"

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint16_t kBitsPerPixel = 24;

void putLe16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void putLe32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

void writeBitmapFileHeader(unsigned char* out, int width, int height) {
    // 64-bit arithmetic: the sizes wrap to 32 bits as the fields hold them,
    // never through a signed overflow.
    const uint32_t imageBytes = static_cast<uint32_t>(int64_t(width) * int64_t(height) * 3);
    putLe16(out + 0, 0x4D42);  // "BM"
    putLe32(out + 2, TESSEL_BITMAP_HEADER_BYTES + imageBytes);
    putLe16(out + 6, 0);
    putLe16(out + 8, 0);
    putLe32(out + 10, TESSEL_BITMAP_HEADER_BYTES);
    putLe32(out + 14, kInfoHeaderBytes);
    putLe32(out + 18, static_cast<uint32_t>(width));
    putLe32(out + 22, static_cast<uint32_t>(height));
    putLe16(out + 26, 1);  // planes
    putLe16(out + 28, kBitsPerPixel);
    putLe32(out + 30, 0);  // uncompressed
    putLe32(out + 34, imageBytes);
    putLe32(out + 38, 0);  // resolution
    putLe32(out + 42, 0);
    putLe32(out + 46, 0);  // colours used
    putLe32(out + 50, 0);  // important colours
}
