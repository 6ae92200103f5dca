// Choosing and running the row output path.
#include "RowOutput.h"

#include "Upsampling.h"
#include "simd/Simd.h"

namespace pictor {

// Table of the AVX2 row routines, one per vector path; setUp points vectorRows_ at one of the two
// tables below, and emit calls through it.
struct VectorRows {
    void (*grey)(const uint8_t* luma, uint8_t* out, int width);
    void (*ycc444)(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
    void (*ycc422)(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
    void (*ycc420)(const uint8_t* luma, const int16_t* cbNear, const int16_t* cbFar, const int16_t* crNear,
                   const int16_t* crFar, uint8_t* out, int width);
};

namespace {

// Three-byte destinations; setUp also uses this table for a grey picture going to RGB.
constexpr VectorRows kBgrRows{simd::greyToBgrAvx2, simd::yccToBgr444Avx2, simd::yccToBgr422Avx2,
                              simd::yccToBgr420Avx2};
// Four-byte destinations, kColourBgrx, whose fourth byte is the opaque 255.
constexpr VectorRows kBgrxRows{simd::greyToBgrxAvx2, simd::yccToBgrx444Avx2, simd::yccToBgrx422Avx2,
                               simd::yccToBgrx420Avx2};

// Each upsampled row holds width + 1 + kRowSlack bytes, rounded up to a multiple of 64.
size_t upsampledRowBytes(int width) { return ((static_cast<size_t>(width) + 1 + RowOutput::kRowSlack) + 63) & ~size_t{63}; }

// 16 bits for each of the width pixels rounded up to a group of 32.
size_t filteredRowBytes(int width) { return ((static_cast<size_t>(width) + 31) & ~size_t{31}) * sizeof(int16_t); }

}  // namespace

// The layout must match setUp: kMaxComponents upsampled rows first, then kFilteredRows filtered
// rows for Cb and as many for Cr. For width 100 each filtered row is 128 * 2 = 256 bytes.
size_t RowOutput::scratchBytes(int pictureWidth)
{
    return kMaxComponents * upsampledRowBytes(pictureWidth) + 2 * kFilteredRows * filteredRowBytes(pictureWidth);
}

int32_t RowOutput::setUp(const RowOutputSetup& setup, uint8_t* scratch)
{
    // The colour conversion is chosen before any path, and the plain path needs it; a missing
    // routine or a channel count other than the destination's refuses the setup.
    setup_ = setup;
    conversion_ = ConvertRowColour(setup.pictureColour, setup.destinationColour, setup.components);
    if (conversion_.routine == nullptr || conversion_.channels != setup.destinationChannels) return kNotSupported;
    for (int c = 0; c < kMaxComponents; ++c) upsampled_[c] = scratch + c * upsampledRowBytes(setup.pictureWidth);
    uint8_t* filteredArea = scratch + kMaxComponents * upsampledRowBytes(setup.pictureWidth);
    for (int chroma = 0; chroma < 2; ++chroma) {
        for (int slot = 0; slot < kFilteredRows; ++slot) {
            const size_t at = size_t(chroma * kFilteredRows + slot) * filteredRowBytes(setup.pictureWidth);
            filtered_[chroma][slot] = {nullptr, reinterpret_cast<int16_t*>(filteredArea + at)};
        }
    }

    // Plain is the fallback; any case that no vector test below matches keeps it.
    path_ = Path::plain;
    if (!setup.allowSimd || !simd::hasAvx2()) return kOk;
    const bool fourBytes = setup.destinationColour == kColourBgrx;
    vectorRows_ = fourBytes ? &kBgrxRows : &kBgrRows;
    const bool threeBytes = setup.destinationColour == kColourBgr || setup.destinationColour == kColourRgb;
    if (setup.pictureColour == kColourGrey && setup.components == 1 && (threeBytes || fourBytes)) {
        path_ = Path::greyVector;
        return kOk;
    }
    const bool bgr = setup.destinationColour == kColourBgr || fourBytes;
    if (setup.components != 3 || setup.pictureColour != kColourYCbCr || !bgr) return kOk;
    const bool chromaHalved = setup.horizontalScale[1] == 2 && setup.horizontalScale[2] == 2;
    const bool chromaHalvedVertically = setup.verticalScale[1] == 2 && setup.verticalScale[2] == 2;
    // Chroma only one or two samples wide is repeated, not interpolated.
    const bool chromaWideEnough = setup.storedWidth[1] > 2 && setup.storedWidth[2] > 2;
    // Only the horizontal scales are tested here; 4:2:2 and 4:2:0 also need both chroma components
    // stored wider than two samples, or the path stays plain.
    if (setup.horizontalScale[1] == 1 && setup.horizontalScale[2] == 1) {
        path_ = Path::ycc444Vector;
    } else if (chromaHalved && chromaWideEnough) {
        path_ = chromaHalvedVertically ? Path::ycc420Vector : Path::ycc422Vector;
    }
    return kOk;
}

// Filtered rows are cached by source pointer, and the sample rows are rewritten for each MCU row,
// so the cache keys must be dropped before the same pointers hold new samples.
void RowOutput::forgetSourceRows()
{
    for (auto& rows : filtered_) {
        for (FilteredRow& row : rows) row.source = nullptr;
    }
}

// Returns the cached filtered row for source, or filters it into the next round-robin slot. The
// slot holding keep is skipped: when the near row was found in the slot that next points at,
// filtering the far row into it would overwrite the near values still in use.
const int16_t* RowOutput::filteredRow(int chroma, const uint8_t* source, const int16_t* keep)
{
    for (const FilteredRow& row : filtered_[chroma]) {
        if (row.source == source) return row.values;
    }
    int& next = nextFiltered_[chroma];
    if (filtered_[chroma][next].values == keep) next = (next + 1) % kFilteredRows;
    FilteredRow& row = filtered_[chroma][next];
    next = (next + 1) % kFilteredRows;
    row.source = source;
    simd::filterChromaAcrossAvx2(source, setup_.width, row.values);
    return row.values;
}

void RowOutput::emit(const RowSources& sources, uint8_t* out)
{
    switch (path_) {
    case Path::greyVector:
        vectorRows_->grey(sources.near[0], out, setup_.width);
        return;
    case Path::ycc444Vector:
        vectorRows_->ycc444(sources.near[0], sources.near[1], sources.near[2], out, setup_.width);
        return;
    case Path::ycc422Vector:
        vectorRows_->ycc422(sources.near[0], sources.near[1], sources.near[2], out, setup_.width);
        return;
    // 4:2:0 chroma is filtered across once per stored row and reused by the neighbouring pixel
    // rows; the routine then blends near and far.
    case Path::ycc420Vector: {
        const int16_t* cbNear = filteredRow(0, sources.near[1], nullptr);
        const int16_t* cbFar = filteredRow(0, sources.far[1], cbNear);
        const int16_t* crNear = filteredRow(1, sources.near[2], nullptr);
        const int16_t* crFar = filteredRow(1, sources.far[2], crNear);
        vectorRows_->ycc420(sources.near[0], cbNear, cbFar, crNear, crFar, out, setup_.width);
        return;
    }
    case Path::plain:
        emitPlain(sources, out);
        return;
    }
}

void RowOutput::emitPlain(const RowSources& sources, uint8_t* out) const
{
    // Unscaled components are read straight from their sample rows; halved ones are widened into
    // their own upsampled_ row first.
    const uint8_t* planes[kMaxComponents] = {};
    for (int c = 0; c < setup_.components; ++c) {
        if (setup_.horizontalScale[c] == 1) {
            planes[c] = sources.near[c];
            continue;
        }
        const int stored = setup_.storedWidth[c];
        // One or two stored samples are repeated, not interpolated, the same limit that keeps such
        // pictures off the vector paths.
        if (stored <= 2) {
            UpsampleRowByRepetition(sources.near[c], stored, upsampled_[c]);
        } else if (setup_.verticalScale[c] == 2) {
            UpsampleRowH2V2(sources.near[c], sources.far[c], stored, upsampled_[c]);
        } else {
            UpsampleRowH2V1(sources.near[c], stored, upsampled_[c]);
        }
        planes[c] = upsampled_[c];
    }
    conversion_.routine(planes, out, setup_.width);
}

}  // namespace pictor
