// libFuzzer target over LoadJPG and PictorDecodeRows: any bytes up to the size
// of the largest recorder picture record. Every pixel of a returned bitmap,
// and every pixel of every row handed to the row sink, is read so that the
// sanitizers see a bitmap or a row that is smaller than it claims; the rows
// the sink is given must be rows of the picture it was told of, only those
// it wanted (every row for some inputs, every third for others), and above
// the count of rows the data reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pictor.h"

namespace {

constexpr size_t kLargestInput = 82944;

struct RowCheck {
    int width = -1;
    int height = -1;
    int wantedEvery = 1;
    int lastRowTaken = -1;
    volatile unsigned sum = 0;
};

void begin(void* context, int width, int height) {
    auto& check = *static_cast<RowCheck*>(context);
    if (check.width != -1 || width <= 0 || height <= 0) std::abort();
    check.width = width;
    check.height = height;
}

int wants(void* context, int row) {
    const auto& check = *static_cast<const RowCheck*>(context);
    if (row < 0 || row >= check.height) std::abort();
    return row % check.wantedEvery == 0 ? 1 : 0;
}

void take(void* context, int row, const unsigned char* pixels) {
    auto& check = *static_cast<RowCheck*>(context);
    if (row < 0 || row >= check.height || row % check.wantedEvery != 0) std::abort();
    if (row > check.lastRowTaken) check.lastRowTaken = row;
    const size_t bytes = static_cast<size_t>(check.width) * 4;
    for (size_t i = 0; i < bytes; ++i) check.sum = check.sum + pixels[i];
}

void decodeRows(const uint8_t* data, size_t size) {
    RowCheck check;
    check.wantedEvery = size % 2 == 0 ? 1 : 3;
    const PictorRowSink sink{&check, &begin, &wants, &take};
    const int reached = PictorDecodeRows(data, static_cast<int>(size), &sink);
    if (reached > check.height || check.lastRowTaken >= (reached > 0 ? reached : 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kLargestInput) return -1;
    decodeRows(data, size);
    PictorBitmap* bitmap = LoadJPG(nullptr, data, static_cast<int>(size));
    if (bitmap == nullptr) return 0;
    volatile unsigned sum = 0;
    const size_t bytes = static_cast<size_t>(bitmap->stride) * static_cast<size_t>(bitmap->height);
    for (size_t i = 0; i < bytes; ++i) sum = sum + bitmap->pixels[i];
    PictorReleaseBitmap(bitmap);
    return 0;
}
