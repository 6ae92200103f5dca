// Video object layer headers written field by field, for fixtures that
// announce a picture size of their own choosing: the header that tells an
// MPEG-4 decoder the size of the pictures that follow, with the optional
// fields that move the size within it.
#pragma once

#include <cstdint>
#include <vector>

namespace mpeg4fixtures {

struct LayerHeaderFields {
    int width = 720;   // 13 bits
    int height = 576;  // 13 bits
    bool layerIdentifier = false;  // version 1 and a priority
    bool extendedPixelAspect = false;
    bool controlParameters = false;  // chroma format and low delay
    bool bufferVerifier = false;     // with controlParameters: rate, buffer size and occupancy
    int shape = 0;                   // 0 rectangular, 1 binary, 2 binary only, 3 grayscale
    int timeResolution = 25;         // 16 bits
    bool fixedRate = false;          // a fixed time increment of as many bits as the resolution needs
    uint8_t startCodeLow = 0x20;     // the start code's last byte, 0x20 to 0x2F
};

// The whole header from its start code, byte-aligned at its end. A
// rectangular header carries the fields a decoder reads after the size
// (progressive, no sprites, 8-bit, no resync markers, no scalability); the
// others end after the fixed rate.
std::vector<uint8_t> layerHeader(const LayerHeaderFields& fields);

}  // namespace mpeg4fixtures
