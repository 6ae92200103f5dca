// LoadJPG's result held so that the bitmap is released whatever a test does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pictor.h"

namespace pictor_test {

struct BitmapDeleter {
    void operator()(PictorBitmap* bitmap) const { PictorReleaseBitmap(bitmap); }
};
using Bitmap = std::unique_ptr<PictorBitmap, BitmapDeleter>;

inline Bitmap load(const std::vector<uint8_t>& bytes)
{
    return Bitmap(LoadJPG(nullptr, bytes.data(), static_cast<int>(bytes.size())));
}

}  // namespace pictor_test
