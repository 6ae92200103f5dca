// Fused chroma up-sampling and YCbCr to BGR (or BGR and an opaque byte)
// conversion, 32 pixels at a time.
// The arithmetic reproduces the plain routines exactly: the same triangular
// filter with the same rounding, and the YCbCr equations in 16-bit fixed
// point rearranged so that every constant fits a signed 16-bit multiplier.
#include <immintrin.h>

#include <cstring>

#include "Simd.h"

namespace pictor::simd {

namespace {

enum class Chroma { full, halfWidth };

// 16 bytes widened to 16-bit lanes, in the pixel order the colour step uses:
// lanes 0-7 and 8-15 of the low vector are pixels 0-7 and 16-23 of the 32.
inline void widenPixels(__m256i bytes, __m256i& low, __m256i& high)
{
    const __m256i zero = _mm256_setzero_si256();
    low = _mm256_unpacklo_epi8(bytes, zero);
    high = _mm256_unpackhi_epi8(bytes, zero);
}

inline __m256i loadWidened(const uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// (sum + rounding) >> Shift, less 128.
template <int Shift>
inline __m256i centredQuotient(__m256i sum, int16_t rounding)
{
    return _mm256_srai_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(static_cast<int16_t>(rounding - (128 << Shift)))),
                             Shift);
}

// Chroma for the output pixels of a row, 32 at a time, from one row of
// stored samples, less 128: full resolution as they are; halved across
// interpolated between neighbours, the 128 taken off with the rounding (an
// arithmetic shift takes off 128 exactly as 128 times the divisor). For
// halved chroma the window keeps the stored samples of the 16 columns before
// the current ones, the current 16 and the next 16, so that each column is
// loaded once, and its neighbours come by shifting.
template <Chroma Mode>
class ChromaWindow {
public:
    explicit ChromaWindow(const uint8_t* row) : row_(row)
    {
        if constexpr (Mode != Chroma::full) {
            // The column before the first is the left margin; the rows have
            // room in front of them for the whole load.
            previous_ = loadWidened(row_ - 16);
            current_ = loadWidened(row_);
        }
    }

    // Chroma for the 32 pixels from x on, x a multiple of 32, called for
    // increasing x one after another; in the pixel order of widenPixels.
    void pixels(int x, __m256i& low, __m256i& high)
    {
        if constexpr (Mode == Chroma::full) {
            widenPixels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row_ + x)), low, high);
            const __m256i centre = _mm256_set1_epi16(128);
            low = _mm256_sub_epi16(low, centre);
            high = _mm256_sub_epi16(high, centre);
        } else {
            const __m256i next = loadWidened(row_ + x / 2 + 16);
            // Columns j - 1 .. j + 14 and j + 1 .. j + 16.
            const __m256i left = _mm256_alignr_epi8(current_, _mm256_permute2x128_si256(previous_, current_, 0x21), 14);
            const __m256i right = _mm256_alignr_epi8(_mm256_permute2x128_si256(current_, next, 0x21), current_, 2);
            const __m256i weighted = _mm256_add_epi16(_mm256_add_epi16(current_, current_), current_);
            const __m256i even = centredQuotient<2>(_mm256_add_epi16(weighted, left), 1);
            const __m256i odd = centredQuotient<2>(_mm256_add_epi16(weighted, right), 2);
            // Interleaving within 128-bit halves gives exactly the pixel
            // order of widenPixels.
            low = _mm256_unpacklo_epi16(even, odd);
            high = _mm256_unpackhi_epi16(even, odd);
            previous_ = current_;
            current_ = next;
        }
    }

private:
    const uint8_t* row_;
    __m256i previous_{};
    __m256i current_{};
};

// Chroma halved both ways for the output pixels of a row, from two rows
// filtered across (filterChromaAcrossAvx2): three parts of the near row and
// one of the far row, less 128 as above.
class FilteredChroma {
public:
    FilteredChroma(const int16_t* near, const int16_t* far) : near_(near), far_(far) {}

    void pixels(int x, __m256i& low, __m256i& high) const
    {
        low = mix(x);
        high = mix(x + 16);
    }

private:
    __m256i mix(int at) const
    {
        const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(near_ + at));
        const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(far_ + at));
        // Even output pixels round with 8, odd ones with 7.
        const __m256i rounding = _mm256_set1_epi32(static_cast<int32_t>(
            (static_cast<uint32_t>(static_cast<uint16_t>(7 - 2048)) << 16) | static_cast<uint16_t>(8 - 2048)));
        const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(near, near), near), far);
        return _mm256_srai_epi16(_mm256_add_epi16(sum, rounding), 4);
    }

    const int16_t* near_;
    const int16_t* far_;
};

// (a, b) pairs times (ka, kb), summed, shifted down 16: for 16 lanes.
inline __m256i multiplyPairs(__m256i a, __m256i b, __m256i constants, __m256i addend)
{
    const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), constants), addend);
    const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), constants), addend);
    return _mm256_packs_epi32(_mm256_srai_epi32(low, 16), _mm256_srai_epi32(high, 16));
}

inline __m256i pairConstants(int16_t a, int16_t b)
{
    return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(a)) | (static_cast<int32_t>(b) << 16));
}

struct Bgr {
    __m256i blue;
    __m256i green;
    __m256i red;
};

// 16 pixels: y, and cb and cr less 128, as 16-bit lanes; results in 16-bit
// lanes, unclamped.
inline Bgr convert(__m256i y, __m256i cb, __m256i cr)
{
    // red   = y + cr + (26345 cr + 32768) >> 16            (1.40200 = 1 + 26345 / 65536)
    // blue  = y + 2 cb + (-14942 cb + 32768) >> 16         (1.77200 = 2 - 14942 / 65536)
    // green = y - cr + (-22554 cb + 18734 cr + 32768) >> 16 (0.71414 = 1 - 18734 / 65536)
    // For cb and cr within -128..127 the rounded products of red and blue
    // equal those of a rounding 16-bit multiplication by 13173 / 32768 and
    // -7471 / 32768 (checked for every value); green's sum of two products
    // needs 32 bits.
    const __m256i redOffset = _mm256_mulhrs_epi16(cr, _mm256_set1_epi16(13173));
    const __m256i blueOffset = _mm256_mulhrs_epi16(cb, _mm256_set1_epi16(-7471));
    const __m256i greenOffset = multiplyPairs(cb, cr, pairConstants(-22554, 18734), _mm256_set1_epi32(32768));
    Bgr out;
    out.red = _mm256_add_epi16(_mm256_add_epi16(y, cr), redOffset);
    out.blue = _mm256_add_epi16(_mm256_add_epi16(y, _mm256_add_epi16(cb, cb)), blueOffset);
    out.green = _mm256_add_epi16(_mm256_sub_epi16(y, cr), greenOffset);
    return out;
}

// Shuffle masks that spread 16 bytes of one channel over the three 16-byte
// chunks of 16 interleaved B, G, R pixels.
struct InterleaveMasks {
    alignas(32) uint8_t bytes[3][3][32];
    constexpr InterleaveMasks() : bytes()
    {
        for (int chunk = 0; chunk < 3; ++chunk) {
            for (int channel = 0; channel < 3; ++channel) {
                for (int i = 0; i < 32; ++i) {
                    const int out = chunk * 16 + (i % 16);
                    bytes[chunk][channel][i] = out % 3 == channel ? static_cast<uint8_t>(out / 3) : 0x80;
                }
            }
        }
    }
};
constexpr InterleaveMasks kInterleave;

inline __m256i mask(int chunk, int channel)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(kInterleave.bytes[chunk][channel]));
}

// 32 pixels of each channel (bytes in pixel order) to 96 bytes of B, G, R.
inline void storeBgr(__m256i blue, __m256i green, __m256i red, uint8_t* out)
{
    __m256i chunks[3];
    for (int chunk = 0; chunk < 3; ++chunk) {
        chunks[chunk] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(blue, mask(chunk, 0)),
                                                        _mm256_shuffle_epi8(green, mask(chunk, 1))),
                                        _mm256_shuffle_epi8(red, mask(chunk, 2)));
    }
    // Low halves hold pixels 0-15, high halves pixels 16-31.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(chunks[0], chunks[1], 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm256_permute2x128_si256(chunks[2], chunks[0], 0x30));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64), _mm256_permute2x128_si256(chunks[1], chunks[2], 0x31));
}

// 32 pixels of each channel (bytes in pixel order) to 128 bytes of B, G, R
// and 255.
inline void storeBgrx(__m256i blue, __m256i green, __m256i red, uint8_t* out)
{
    const __m256i opaque = _mm256_set1_epi8(-1);
    // Within each 128-bit half: pixels 0-7 (16-23) and 8-15 (24-31).
    const __m256i blueGreenLow = _mm256_unpacklo_epi8(blue, green);
    const __m256i blueGreenHigh = _mm256_unpackhi_epi8(blue, green);
    const __m256i redOpaqueLow = _mm256_unpacklo_epi8(red, opaque);
    const __m256i redOpaqueHigh = _mm256_unpackhi_epi8(red, opaque);
    // Pixels 0-3, 4-7, 8-11 and 12-15 in the low halves, 16-31 likewise in the high ones.
    const __m256i first = _mm256_unpacklo_epi16(blueGreenLow, redOpaqueLow);
    const __m256i second = _mm256_unpackhi_epi16(blueGreenLow, redOpaqueLow);
    const __m256i third = _mm256_unpacklo_epi16(blueGreenHigh, redOpaqueHigh);
    const __m256i fourth = _mm256_unpackhi_epi16(blueGreenHigh, redOpaqueHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm256_permute2x128_si256(third, fourth, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64), _mm256_permute2x128_si256(first, second, 0x31));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 96), _mm256_permute2x128_si256(third, fourth, 0x31));
}

// The destination's pixels: three bytes, or four with the opaque byte.
template <int Bytes>
inline void storePixels(__m256i blue, __m256i green, __m256i red, uint8_t* out)
{
    if constexpr (Bytes == 3) {
        storeBgr(blue, green, red, out);
    } else {
        storeBgrx(blue, green, red, out);
    }
}

template <typename ChromaSource, int Bytes>
inline void convertPixels(const uint8_t* luma, ChromaSource& cb, ChromaSource& cr, int x, uint8_t* out)
{
    __m256i yLow, yHigh, cbLow, cbHigh, crLow, crHigh;
    widenPixels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma + x)), yLow, yHigh);
    cb.pixels(x, cbLow, cbHigh);
    cr.pixels(x, crLow, crHigh);
    const Bgr low = convert(yLow, cbLow, crLow);
    const Bgr high = convert(yHigh, cbHigh, crHigh);
    storePixels<Bytes>(_mm256_packus_epi16(low.blue, high.blue), _mm256_packus_epi16(low.green, high.green),
                       _mm256_packus_epi16(low.red, high.red), out);
}

template <int Bytes, typename ChromaSource>
void convertRow(const uint8_t* luma, ChromaSource cb, ChromaSource cr, uint8_t* out, int width)
{
    int x = 0;
    for (; x + 32 <= width; x += 32) convertPixels<ChromaSource, Bytes>(luma, cb, cr, x, out + Bytes * x);
    if (x < width) {
        uint8_t tail[32 * Bytes];
        convertPixels<ChromaSource, Bytes>(luma, cb, cr, x, tail);
        std::memcpy(out + Bytes * x, tail, static_cast<size_t>(width - x) * Bytes);
    }
}

template <int Bytes>
void greyRow(const uint8_t* luma, uint8_t* out, int width)
{
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i grey = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma + x));
        storePixels<Bytes>(grey, grey, grey, out + Bytes * x);
    }
    if (x < width) {
        uint8_t tail[32 * Bytes];
        const __m256i grey = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma + x));
        storePixels<Bytes>(grey, grey, grey, tail);
        std::memcpy(out + Bytes * x, tail, static_cast<size_t>(width - x) * Bytes);
    }
}

}  // namespace

void greyToBgrAvx2(const uint8_t* luma, uint8_t* out, int width) { greyRow<3>(luma, out, width); }

void yccToBgr444Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width)
{
    convertRow<3>(luma, ChromaWindow<Chroma::full>(cb), ChromaWindow<Chroma::full>(cr), out, width);
}

void yccToBgr422Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width)
{
    convertRow<3>(luma, ChromaWindow<Chroma::halfWidth>(cb), ChromaWindow<Chroma::halfWidth>(cr), out, width);
}

void yccToBgr420Avx2(const uint8_t* luma, const int16_t* cbNear, const int16_t* cbFar, const int16_t* crNear,
                     const int16_t* crFar, uint8_t* out, int width)
{
    convertRow<3>(luma, FilteredChroma(cbNear, cbFar), FilteredChroma(crNear, crFar), out, width);
}

void greyToBgrxAvx2(const uint8_t* luma, uint8_t* out, int width) { greyRow<4>(luma, out, width); }

void yccToBgrx444Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width)
{
    convertRow<4>(luma, ChromaWindow<Chroma::full>(cb), ChromaWindow<Chroma::full>(cr), out, width);
}

void yccToBgrx422Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width)
{
    convertRow<4>(luma, ChromaWindow<Chroma::halfWidth>(cb), ChromaWindow<Chroma::halfWidth>(cr), out, width);
}

void yccToBgrx420Avx2(const uint8_t* luma, const int16_t* cbNear, const int16_t* cbFar, const int16_t* crNear,
                      const int16_t* crFar, uint8_t* out, int width)
{
    convertRow<4>(luma, FilteredChroma(cbNear, cbFar), FilteredChroma(crNear, crFar), out, width);
}

void filterChromaAcrossAvx2(const uint8_t* row, int width, int16_t* filtered)
{
    // The 16 stored samples behind each group of 32 pixels.
    for (int x = 0; x < width; x += 32) {
        const uint8_t* at = row + x / 2;
        const __m256i sample = loadWidened(at);
        const __m256i three = _mm256_add_epi16(_mm256_add_epi16(sample, sample), sample);
        const __m256i even = _mm256_add_epi16(three, loadWidened(at - 1));
        const __m256i odd = _mm256_add_epi16(three, loadWidened(at + 1));
        // Interleaved within 128-bit halves: the pixel order of widenPixels.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(filtered + x), _mm256_unpacklo_epi16(even, odd));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(filtered + x + 16), _mm256_unpackhi_epi16(even, odd));
    }
}

}  // namespace pictor::simd
