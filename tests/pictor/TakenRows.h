// What PictorDecodeRows hands a caller's sink, kept for tests to look at.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pictor.h"

namespace pictor_test {

// What PictorDecodeRows handed over: the size, and each row it took, as
// often as it was handed over.
struct TakenRows {
    int beginCalls = 0;
    int width = 0;
    int height = 0;
    std::map<int, std::vector<uint8_t>> rows;
    std::map<int, int> handOvers;
    bool (*wanted)(int row) = [](int) { return true; };
};

inline int decodeRows(const std::vector<uint8_t>& jpeg, TakenRows& taken)
{
    PictorRowSink sink{&taken,
                       [](void* context, int width, int height) {
                           auto& t = *static_cast<TakenRows*>(context);
                           ++t.beginCalls;
                           t.width = width;
                           t.height = height;
                       },
                       [](void* context, int row) { return static_cast<TakenRows*>(context)->wanted(row) ? 1 : 0; },
                       [](void* context, int row, const unsigned char* pixels) {
                           auto& t = *static_cast<TakenRows*>(context);
                           t.rows[row].assign(pixels, pixels + static_cast<size_t>(t.width) * 4);
                           ++t.handOvers[row];
                       }};
    return PictorDecodeRows(jpeg.data(), static_cast<int>(jpeg.size()), &sink);
}

}  // namespace pictor_test
