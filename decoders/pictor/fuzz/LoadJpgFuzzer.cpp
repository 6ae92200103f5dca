// libFuzzer target over LoadJPG: any bytes up to the size of the largest
// recorder picture record; every pixel of a returned bitmap is read so that
// the sanitizers see a bitmap that is smaller than it claims.
#include <cstddef>
#include <cstdint>

#include "pictor.h"

namespace {

constexpr size_t kLargestInput = 82944;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kLargestInput) return -1;
    PictorBitmap* bitmap = LoadJPG(nullptr, data, static_cast<int>(size));
    if (bitmap == nullptr) return 0;
    volatile unsigned sum = 0;
    const size_t bytes = static_cast<size_t>(bitmap->stride) * static_cast<size_t>(bitmap->height);
    for (size_t i = 0; i < bytes; ++i) sum = sum + bitmap->pixels[i];
    PictorReleaseBitmap(bitmap);
    return 0;
}
