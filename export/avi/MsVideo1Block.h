// One 4 x 4 block of Microsoft Video 1: fitting it with one, two or eight
// colours and writing its code. Pixel i of a block is row i / 4, column i % 4,
// rows counted from the bottom of the block, as the format orders them.
#pragma once

#include <cstdint>
#include <vector>

namespace exporting {

struct BlockPixels {
    int r[16];
    int g[16];
    int b[16];
};

enum class BlockMode { skip, oneColour, twoColour, eightColour };

// A block as a decoder will show it. flags bit i set picks the first colour of
// pixel i's pair; in the eight-colour mode the pairs are the block's quarters.
struct CodedBlock {
    BlockMode mode = BlockMode::skip;
    uint16_t flags = 0;
    uint16_t colours[8] = {};
    uint16_t shown[16] = {};  // the decoded pixel colours
    int error = 0;            // squared 8-bit error against the source, all components
};

// Squared error of 16 shown colours against the source pixels.
int blockError(const BlockPixels& source, const uint16_t shown[16]);

CodedBlock codeOneColour(const BlockPixels& source);
CodedBlock codeTwoColour(const BlockPixels& source);
CodedBlock codeEightColour(const BlockPixels& source);

// The bytes appendBlockCode writes for the block; 0 for a skipped block,
// whose run the frame walk pays for.
int codeBytes(const CodedBlock& block);

// Appends the block's code; a skipped block is written by its run instead.
void appendBlockCode(std::vector<uint8_t>& out, const CodedBlock& block);

// The code that skips n blocks (1 to kMaxSkipRun), keeping what the decoder shows.
inline constexpr int kMaxSkipRun = 1023;
void appendSkipRun(std::vector<uint8_t>& out, int n);

}  // namespace exporting
