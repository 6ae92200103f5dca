// The careful refill of the bit reader, byte by byte, near a marker or the
// end of the data.
#include "BitReader.h"

namespace pictor {

BitReader BitReader::filledSlowly(BitReader reader)
{
    reader.fillSlowly();
    return reader;
}

void BitReader::fillSlowly()
{
    while (count_ < 56) {
        if (next_ >= end_) {
            // The buffer's bits below count_ are already zero here: only bytes
            // before the stop were ever loaded.
            count_ += 8;
            zeroBitsFed_ += 8;
            continue;
        }
        uint8_t byte = *next_;
        if (byte != 0xFF) {
            ++next_;
        } else {
            // 0xFF is either a stuffed data byte (followed by 0x00) or the
            // start of a marker, possibly behind fill bytes of 0xFF.
            const uint8_t* probe = next_ + 1;
            while (probe < end_ && *probe == 0xFF) ++probe;
            if (probe >= end_) {
                next_ = end_;
                continue;
            }
            if (*probe != 0x00) {
                marker_ = *probe;
                next_ = probe + 1;
                // Nothing behind a marker belongs to this scan.
                end_ = next_;
                continue;
            }
            next_ = probe + 1;
        }
        bits_ |= static_cast<uint64_t>(byte) << (56 - count_);
        count_ += 8;
    }
}

}  // namespace pictor
