// The last stage of decoding: one output row from the components' sample
// rows, up-sampling the half-resolution chroma and converting the colour
// into the destination's pixels. A fused vector routine serves the common
// YCbCr pictures; every other picture takes the plain up-samplers and the
// colour table. The choice is made once, when the scan's buffers are set up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ColourConversion.h"
#include "ResultCode.h"

namespace pictor {

// Where the samples of one output row come from, per component: the stored
// row the output row lies in (near) and, for components halved vertically,
// the stored row on its other side (far). Rows carry the margins described
// in JpegComponent.h and may be read up to kRowSlack bytes past their end
// and 16 bytes in front of them.
struct RowSources {
    const uint8_t* near[kMaxComponents] = {};
    const uint8_t* far[kMaxComponents] = {};
};

// The vector routines that write one form of pixels (RowOutput.cpp).
struct VectorRows;

struct RowOutputSetup {
    int components = 0;
    int horizontalScale[kMaxComponents] = {};
    int verticalScale[kMaxComponents] = {};
    int storedWidth[kMaxComponents] = {};  // real samples in each stored row
    int pictureColour = 0;
    int destinationColour = 0;
    int destinationChannels = 0;
    int pictureWidth = 0;  // pixels in a row of the picture
    int width = 0;         // pixels written per row, at most pictureWidth
    bool allowSimd = true;
};

class RowOutput {
public:
    static constexpr size_t kRowSlack = 64;

    // Bytes of scratch that setUp needs for a picture that many pixels wide.
    static size_t scratchBytes(int pictureWidth);

    // kNotSupported when the colour pair has no conversion or the destination
    // does not take the conversion's pixels.
    int32_t setUp(const RowOutputSetup& setup, uint8_t* scratch);

    void emit(const RowSources& sources, uint8_t* out);

    // The stored rows the sources point at are about to change (a new MCU
    // row): what was worked out from them no longer holds.
    void forgetSourceRows();

    bool usesVectorPath() const { return path_ != Path::plain; }

private:
    enum class Path { plain, greyVector, ycc444Vector, ycc422Vector, ycc420Vector };

    // 4:2:0 chroma rows filtered across, each serving four output rows: the
    // last few of each chroma component, by the stored row they came from.
    static constexpr int kFilteredRows = 4;
    struct FilteredRow {
        const uint8_t* source = nullptr;
        int16_t* values = nullptr;
    };

    void emitPlain(const RowSources& sources, uint8_t* out) const;
    // The row filtered across from source, filtered now unless kept; a row
    // that holds keep stays.
    const int16_t* filteredRow(int chroma, const uint8_t* source, const int16_t* keep);

    Path path_ = Path::plain;
    const VectorRows* vectorRows_ = nullptr;  // the vector routines of the destination's pixels
    RowOutputSetup setup_;
    ColourConversion conversion_;
    uint8_t* upsampled_[kMaxComponents] = {};
    FilteredRow filtered_[2][kFilteredRows];
    int nextFiltered_[2] = {};
};

}  // namespace pictor
