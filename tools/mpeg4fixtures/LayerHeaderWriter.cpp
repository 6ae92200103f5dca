#include "tools/mpeg4fixtures/LayerHeaderWriter.h"

#include <cstddef>

namespace mpeg4fixtures {
namespace {

class BitWriter {
public:
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= uint8_t(0x80u >> (used_ % 8));
            ++used_;
        }
    }
    void marker() { put(1, 1); }
    // A 0 bit, then 1 bits up to the next byte.
    std::vector<uint8_t> stuffed() {
        put(0, 1);
        while (used_ % 8 != 0) put(1, 1);
        return bytes_;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

int bitsToHold(uint32_t value) {
    int bits = 1;
    while (bits < 32 && (value >> bits) != 0) ++bits;
    return bits;
}

}  // namespace

std::vector<uint8_t> layerHeader(const LayerHeaderFields& f) {
    BitWriter w;
    w.put(0x00000100u | f.startCodeLow, 32);
    w.put(0, 1);     // random access
    w.put(1, 8);     // simple object
    w.put(f.layerIdentifier ? 1 : 0, 1);
    if (f.layerIdentifier) {
        w.put(1, 4);  // version
        w.put(1, 3);  // priority
    }
    w.put(f.extendedPixelAspect ? 0xF : 1, 4);
    if (f.extendedPixelAspect) {
        w.put(12, 8);
        w.put(11, 8);
    }
    w.put(f.controlParameters ? 1 : 0, 1);
    if (f.controlParameters) {
        w.put(1, 2);  // 4:2:0
        w.put(1, 1);  // low delay
        w.put(f.bufferVerifier ? 1 : 0, 1);
        if (f.bufferVerifier) {
            for (int half = 0; half < 3; ++half) {  // bit rate in two halves, the buffer size's first
                w.put(0x1234, 15);
                w.marker();
            }
            w.put(5, 3);
            w.put(0x321, 11);
            w.marker();
            w.put(0x4321, 15);
            w.marker();
        }
    }
    w.put(uint32_t(f.shape), 2);
    w.marker();
    w.put(uint32_t(f.timeResolution), 16);
    w.marker();
    w.put(f.fixedRate ? 1 : 0, 1);
    if (f.fixedRate) w.put(1, bitsToHold(uint32_t(f.timeResolution) - 1));
    if (f.shape == 0) {
        w.marker();
        w.put(uint32_t(f.width), 13);
        w.marker();
        w.put(uint32_t(f.height), 13);
        w.marker();
        w.put(0, 1);  // progressive
        w.put(1, 1);  // no overlapped motion compensation
        w.put(0, 1);  // no sprites
        w.put(0, 1);  // 8 bits a sample
        w.put(0, 1);  // H.263 quantisation
        w.put(1, 1);  // no complexity estimation
        w.put(1, 1);  // no resync markers
        w.put(0, 1);  // no data partitions
        w.put(0, 1);  // no scalability
    }
    return w.stuffed();
}

}  // namespace mpeg4fixtures
