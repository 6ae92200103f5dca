// Runs PICTOR's decoder class over a picture the way LoadJPG does, with
// the choice of plain or vector routines, and collects what tests look at.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "JpegStreamDecoder.h"

namespace pictor_test {

class CoefficientCollector : public pictor::CoefficientObserver {
public:
    void onBlockRow(int component, int blockRow, const int16_t* blocks, int blockCount) override
    {
        rows[{component, blockRow}].assign(blocks, blocks + static_cast<size_t>(blockCount) * 64);
    }
    std::map<std::pair<int, int>, std::vector<int16_t>> rows;
};

struct HarnessResult {
    int32_t headerCode = 0;
    int32_t dataCode = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    int rowsWritten = 0;
    bool damaged = false;
    bool vectorOutput = false;
    std::vector<uint8_t> pixels;  // rows width * channels apart
};

// B, G, R as LoadJPG gives them, or with an opaque fourth byte as the row
// sink gives them.
enum class Pixels { threeBytes, fourBytes };

inline HarnessResult decodeWithPictor(const std::vector<uint8_t>& jpeg, bool allowVectors,
                                      pictor::CoefficientObserver* observer = nullptr,
                                      Pixels pixels = Pixels::threeBytes)
{
    HarnessResult result;
    pictor::CJpegStreamDecoder decoder;
    decoder.setVectorRoutinesAllowed(allowVectors);
    decoder.setCoefficientObserver(observer);
    decoder.SetSource(jpeg.data(), jpeg.size());
    int components = 0;
    int colour = 0;
    int samplingClass = 0;
    result.headerCode = decoder.ReadHeader(result.width, result.height, components, colour, samplingClass);
    if (result.headerCode != pictor::kOk) return result;
    const bool fourBytes = components == 4 || pixels == Pixels::fourBytes;
    result.channels = fourBytes ? 4 : 3;
    const int destinationColour =
        components == 4 ? pictor::kColourCmyk : fourBytes ? pictor::kColourBgrx : pictor::kColourBgr;
    const int stride = result.width * result.channels;
    result.pixels.assign(static_cast<size_t>(stride) * result.height, 0);
    decoder.SetDestination(result.pixels.data(), result.pixels.size(), result.width, stride, result.height,
                           result.channels, destinationColour);
    result.dataCode = decoder.ReadData();
    result.rowsWritten = decoder.rowsWritten();
    result.damaged = decoder.damaged();
    result.vectorOutput = decoder.usedVectorOutput();
    return result;
}

}  // namespace pictor_test
