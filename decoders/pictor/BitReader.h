// The entropy-coded bit stream of a scan: a 64-bit buffer refilled from the
// picture's bytes, with stuffed zero bytes removed. It never reads past the
// end of the data and never across a marker: at either it stops, remembers
// the marker, and feeds zero bits, counting them so that a scan which really
// used them can be reported as damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pictor {

class BitReader {
public:
    // Starts reading at position with an empty buffer.
    void start(const uint8_t* data, size_t size, size_t position)
    {
        begin_ = data;
        next_ = data + position;
        end_ = data + size;
        bits_ = 0;
        count_ = 0;
        zeroBitsFed_ = 0;
        marker_ = 0;
    }

    // Byte position of the next byte not yet taken into the buffer.
    size_t position() const { return static_cast<size_t>(next_ - begin_); }
    // The marker code that stopped the data, or 0.
    int marker() const { return marker_; }
    void clearMarker() { marker_ = 0; }
    // True when zero bits fed behind the data's end have been consumed.
    bool usedMissingData() const { return zeroBitsFed_ > count_; }

    // Makes at least 56 bits available.
    void fill()
    {
        if (end_ - next_ >= 8) {
            uint64_t word;
            std::memcpy(&word, next_, 8);
            word = __builtin_bswap64(word);
            // Whole bytes up to 63 bits are counted; the bits of the next
            // byte that land below them are loaded again at the same place
            // by the next fill, so loading more than is counted is harmless
            // as long as no loaded byte is 0xFF.
            if (bytesFF(word) == 0) {
                bits_ |= word >> count_;
                next_ += (63 - count_) >> 3;
                count_ |= 56;
                return;
            }
        }
        // Passed and returned by value so that a reader kept in registers by
        // the decoding loops never has its address taken.
        *this = filledSlowly(*this);
    }

    // Makes at least `needed` bits (up to 56) available.
    void ensure(int needed)
    {
        if (count_ < needed) fill();
    }

    // The next n bits (1 to 32) without consuming them.
    uint32_t peek(int n) const { return static_cast<uint32_t>(bits_ >> (64 - n)); }
    void skip(int n)
    {
        bits_ <<= n;
        count_ -= n;
    }
    // Consumes n bits (1 to 16) and returns them.
    uint32_t take(int n)
    {
        const uint32_t value = peek(n);
        skip(n);
        return value;
    }
    uint32_t takeBit() { return take(1); }
    // Where the reader stands, to go back to with rewind while nothing was
    // loaded in between.
    struct Mark {
        uint64_t bits;
        int count;
    };
    Mark mark() const { return {bits_, count_}; }
    // Back to the mark, then skips `kept` bits.
    void rewind(const Mark& mark, int kept)
    {
        bits_ = mark.bits << kept;
        count_ = mark.count - kept;
    }
    // Consumes size bits (1 to 16) and returns the signed value they encode.
    int32_t takeValue(int size)
    {
        const uint32_t value = take(size);
        const int32_t signedValue = static_cast<int32_t>(value);
        return value < (1u << (size - 1)) ? signedValue - (1 << size) + 1 : signedValue;
    }

private:
    // Marks bytes of word that are 0xFF with their top bit. Every 0xFF byte
    // is marked; a byte just before one in stream order may be marked too,
    // which only makes the caller take fewer bytes.
    static uint64_t bytesFF(uint64_t word)
    {
        const uint64_t inverted = ~word;
        return (inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull;
    }
    static BitReader filledSlowly(BitReader reader);
    void fillSlowly();

    const uint8_t* begin_ = nullptr;
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t bits_ = 0;
    int count_ = 0;
    int64_t zeroBitsFed_ = 0;
    int marker_ = 0;
};

}  // namespace pictor
