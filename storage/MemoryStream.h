// A growable in-memory byte stream with a size and a position, the buffer the
// readers fill and the views, the audio player and the export read from.
// The size is the number of bytes held; the position is where the next read or
// write happens and may lie beyond the end, where a write first fills the gap
// with zeros. Setting a smaller size moves a position beyond it to the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class MemoryStream {
public:
    enum class SeekOrigin { Beginning, Current, End };

    MemoryStream() = default;
    explicit MemoryStream(size_t size) : bytes_(size) {}

    size_t size() const { return bytes_.size(); }
    size_t position() const { return position_; }

    // Grows with zero bytes or cuts off the end; keeps the bytes below the new size.
    void setSize(size_t size);
    void setPosition(size_t position) { position_ = position; }
    // The new position; a move before the start lands at 0.
    size_t seek(int64_t offset, SeekOrigin origin);

    // Writes at the position, growing the stream as needed; the position moves past the bytes.
    size_t write(const void* source, size_t n);
    // Reads up to n bytes from the position; returns the number read.
    size_t read(void* destination, size_t n);

    // Size and position 0.
    void clear();
    // The stream holds exactly these bytes afterwards, with the position at their end.
    void replaceContent(const void* source, size_t n);

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    std::span<const uint8_t> bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};
