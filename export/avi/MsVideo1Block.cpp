// Colour fitting of one Microsoft Video 1 block and its byte code.
#include "export/avi/MsVideo1Block.h"

#include <algorithm>
#include <bit>

#include "export/avi/Rgb555.h"

namespace exporting {
namespace {

int colourError(const BlockPixels& s, int i, uint16_t c) {
    const int dr = s.r[i] - red8(c);
    const int dg = s.g[i] - green8(c);
    const int db = s.b[i] - blue8(c);
    return dr * dr + dg * dg + db * db;
}

// Two colours for a group of pixels, each pixel placed on the nearer one.
struct PairFit {
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t firstMask = 0;  // bit k: pixel index[k] takes `first`
    int error = 0;
};

PairFit placePixels(const BlockPixels& s, const int* index, int n, const int (&mean)[2][3]) {
    PairFit fit;
    fit.first = nearest555(mean[0][0], mean[0][1], mean[0][2]);
    fit.second = nearest555(mean[1][0], mean[1][1], mean[1][2]);
    for (int k = 0; k < n; ++k) {
        const int a = colourError(s, index[k], fit.first);
        const int b = colourError(s, index[k], fit.second);
        if (a < b) fit.firstMask |= uint16_t(1u << k);
        fit.error += std::min(a, b);
    }
    return fit;
}

// Four pixels split in two in all seven ways; the split whose halves lie
// closest around their means wins. With sums S1 and S2 of n1 and n2 pixels
// that is the split with the largest |S1|^2 / n1 + |S2|^2 / n2, compared
// here times 6 to stay in integers.
PairFit fitFour(const BlockPixels& s, const int* index) {
    int sums[8][3] = {};
    for (int m = 1; m < 8; ++m) {
        const int low = m & -m;
        const int k = low == 1 ? 0 : low == 2 ? 1 : 2;
        const int i = index[k];
        sums[m][0] = sums[m ^ low][0] + s.r[i];
        sums[m][1] = sums[m ^ low][1] + s.g[i];
        sums[m][2] = sums[m ^ low][2] + s.b[i];
    }
    const int i3 = index[3];
    const int total[3] = {sums[7][0] + s.r[i3], sums[7][1] + s.g[i3], sums[7][2] + s.b[i3]};
    constexpr int kSixthsOf[4] = {0, 6, 3, 2};
    int bestMask = 0;
    int64_t bestSpread = -1;
    for (int m = 1; m < 8; ++m) {
        const int n1 = std::popcount(unsigned(m));
        int64_t a = 0, b = 0;
        for (int c = 0; c < 3; ++c) {
            a += int64_t(sums[m][c]) * sums[m][c];
            const int rest = total[c] - sums[m][c];
            b += int64_t(rest) * rest;
        }
        const int64_t spread = a * kSixthsOf[n1] + b * kSixthsOf[4 - n1];
        if (spread > bestSpread) bestSpread = spread, bestMask = m;
    }
    const int n1 = std::popcount(unsigned(bestMask)), n2 = 4 - n1;
    int mean[2][3];
    for (int c = 0; c < 3; ++c) {
        mean[0][c] = (sums[bestMask][c] + n1 / 2) / n1;
        mean[1][c] = (total[c] - sums[bestMask][c] + n2 / 2) / n2;
    }
    return placePixels(s, index, 4, mean);
}

// Sixteen pixels: split along the line between the two pixels furthest apart
// on the component with the widest range, then move each pixel to the nearer
// of the halves' means once.
PairFit fitSixteen(const BlockPixels& s, const int* index) {
    constexpr int n = 16;
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0}, loAt[3] = {}, hiAt[3] = {};
    for (int k = 0; k < n; ++k) {
        const int v[3] = {s.r[index[k]], s.g[index[k]], s.b[index[k]]};
        for (int c = 0; c < 3; ++c) {
            if (v[c] < lo[c]) lo[c] = v[c], loAt[c] = k;
            if (v[c] > hi[c]) hi[c] = v[c], hiAt[c] = k;
        }
    }
    int axis = 0;
    for (int c = 1; c < 3; ++c)
        if (hi[c] - lo[c] > hi[axis] - lo[axis]) axis = c;
    const int p = index[loAt[axis]], q = index[hiAt[axis]];
    const int dr = s.r[q] - s.r[p], dg = s.g[q] - s.g[p], db = s.b[q] - s.b[p];
    const int span = dr * dr + dg * dg + db * db;

    bool inFirst[n];
    for (int k = 0; k < n; ++k) {
        const int i = index[k];
        const int t = (s.r[i] - s.r[p]) * dr + (s.g[i] - s.g[p]) * dg + (s.b[i] - s.b[p]) * db;
        inFirst[k] = 2 * t > span;
    }
    int mean[2][3] = {};
    for (int round = 0; round < 2; ++round) {
        int sum[2][3] = {}, count[2] = {};
        for (int k = 0; k < n; ++k) {
            const int i = index[k], side = inFirst[k] ? 0 : 1;
            sum[side][0] += s.r[i], sum[side][1] += s.g[i], sum[side][2] += s.b[i];
            ++count[side];
        }
        for (int side = 0; side < 2; ++side) {
            const int m = std::max(count[side], 1);
            for (int c = 0; c < 3; ++c) mean[side][c] = (sum[side][c] + m / 2) / m;
        }
        if (round == 1 || count[0] == 0 || count[1] == 0) break;
        for (int k = 0; k < n; ++k) {
            const int i = index[k];
            int d[2];
            for (int side = 0; side < 2; ++side) {
                const int er = s.r[i] - mean[side][0], eg = s.g[i] - mean[side][1], eb = s.b[i] - mean[side][2];
                d[side] = er * er + eg * eg + eb * eb;
            }
            inFirst[k] = d[0] < d[1];
        }
    }
    return placePixels(s, index, n, mean);
}

constexpr int kWholeBlock[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The pixels of each quarter, in the order of its colour pair: bottom left,
// bottom right, top left, top right.
constexpr int kQuarters[4][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}, {8, 9, 12, 13}, {10, 11, 14, 15}};

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

}  // namespace

int blockError(const BlockPixels& source, const uint16_t shown[16]) {
    int error = 0;
    for (int i = 0; i < 16; ++i) error += colourError(source, i, shown[i]);
    return error;
}

// Red level 1 is the one red a single colour cannot carry (its code would
// read as a skip run), so the nearer of levels 0 and 2 stands in; a block that
// needs red level 1 itself is drawn with two colours.
CodedBlock codeOneColour(const BlockPixels& source) {
    int sum[3] = {};
    for (int i = 0; i < 16; ++i) sum[0] += source.r[i], sum[1] += source.g[i], sum[2] += source.b[i];
    const int mean[3] = {(sum[0] + 8) / 16, (sum[1] + 8) / 16, (sum[2] + 8) / 16};
    int red = kNearest5[size_t(mean[0])];
    if (red == 1) red = mean[0] - widen5(0) <= widen5(2) - mean[0] ? 0 : 2;
    CodedBlock block;
    block.mode = BlockMode::oneColour;
    block.colours[0] = pack555(red, kNearest5[size_t(mean[1])], kNearest5[size_t(mean[2])]);
    std::fill(std::begin(block.shown), std::end(block.shown), block.colours[0]);
    block.error = blockError(source, block.shown);
    return block;
}

CodedBlock codeTwoColour(const BlockPixels& source) {
    const PairFit fit = fitSixteen(source, kWholeBlock);
    CodedBlock block;
    block.mode = BlockMode::twoColour;
    block.flags = fit.firstMask;
    block.colours[0] = fit.first;
    block.colours[1] = fit.second;
    for (int i = 0; i < 16; ++i) block.shown[i] = (fit.firstMask >> i) & 1 ? fit.first : fit.second;
    block.error = fit.error;
    return block;
}

CodedBlock codeEightColour(const BlockPixels& source) {
    CodedBlock block;
    block.mode = BlockMode::eightColour;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const PairFit fit = fitFour(source, kQuarters[quarter]);
        block.colours[2 * quarter] = fit.first;
        block.colours[2 * quarter + 1] = fit.second;
        for (int k = 0; k < 4; ++k) {
            const int i = kQuarters[quarter][k];
            const bool first = (fit.firstMask >> k) & 1;
            if (first) block.flags |= uint16_t(1u << i);
            block.shown[i] = first ? fit.first : fit.second;
        }
        block.error += fit.error;
    }
    return block;
}

int codeBytes(const CodedBlock& block) {
    switch (block.mode) {
    case BlockMode::skip: return 0;
    case BlockMode::oneColour: return ((block.colours[0] >> 10) & 31) == 1 ? 6 : 2;
    case BlockMode::twoColour: return 6;
    case BlockMode::eightColour: return 18;
    }
    return 0;
}

// The first two bytes of a block tell its kind: a value with the top bit clear
// is a flag word (two or eight colours), 0x8400 to 0x87FF a skip run, any other
// value with the top bit set one colour. So a flag word must leave pixel 15 on
// the second colour, a single colour must not have red 1, and a flag word of 0
// is avoided because some decoders read it as the end of the picture.
void appendBlockCode(std::vector<uint8_t>& out, const CodedBlock& block) {
    uint16_t colours[8];
    std::copy(std::begin(block.colours), std::end(block.colours), colours);
    uint16_t flags = block.flags;
    BlockMode mode = block.mode;

    if (mode == BlockMode::oneColour) {
        if (((colours[0] >> 10) & 31) != 1) {
            put16(out, uint16_t(0x8000 | colours[0]));
            return;
        }
        mode = BlockMode::twoColour;
        colours[1] = colours[0];
        flags = 0;
    }
    const int lastPair = mode == BlockMode::eightColour ? 6 : 0;
    if (flags & 0x8000) {
        const uint16_t pixelsOfPair = mode == BlockMode::eightColour ? 0xCC00 : 0xFFFF;
        flags ^= pixelsOfPair;
        std::swap(colours[lastPair], colours[lastPair + 1]);
    }
    if (flags == 0) {
        flags = 1;
        colours[0] = colours[1];
    }
    put16(out, flags);
    if (mode == BlockMode::twoColour) {
        put16(out, colours[0]);
        put16(out, colours[1]);
        return;
    }
    put16(out, uint16_t(0x8000 | colours[0]));
    for (int c = 1; c < 8; ++c) put16(out, colours[c]);
}

void appendSkipRun(std::vector<uint8_t>& out, int n) { put16(out, uint16_t(0x8400 + n)); }

}  // namespace exporting
