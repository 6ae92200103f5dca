// The memory stream's size and position rules.
#include "storage/MemoryStream.h"

#include <algorithm>
#include <cstring>

void MemoryStream::setSize(size_t size) {
    // Bytes added by growth are zero.
    bytes_.resize(size, 0);
    // A position past the new size moves to the end.
    position_ = std::min(position_, size);
}

size_t MemoryStream::seek(int64_t offset, SeekOrigin origin) {
    int64_t base = 0;
    if (origin == SeekOrigin::Current) base = static_cast<int64_t>(position_);
    if (origin == SeekOrigin::End) base = static_cast<int64_t>(bytes_.size());
    // Only a move before the start is clamped. A size of 10 with seek(-20, End) gives 0, and
    // seek(5, End) gives 15.
    const int64_t target = offset < 0 && -offset > base ? 0 : base + offset;
    position_ = static_cast<size_t>(target);
    return position_;
}

size_t MemoryStream::write(const void* source, size_t n) {
    if (n == 0) return 0;
    // Growing to position_ + n also fills any gap between the old end and the position with zeros.
    if (position_ > bytes_.size() || n > bytes_.size() - position_) bytes_.resize(position_ + n, 0);
    std::memcpy(bytes_.data() + position_, source, n);
    position_ += n;
    return n;
}

size_t MemoryStream::read(void* destination, size_t n) {
    // Past the end nothing is read, and the position stays.
    if (position_ >= bytes_.size()) return 0;
    const size_t count = std::min(n, bytes_.size() - position_);
    std::memcpy(destination, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void MemoryStream::clear() {
    bytes_.clear();
    position_ = 0;
}

void MemoryStream::replaceContent(const void* source, size_t n) {
    // Clearing first drops the old bytes and puts the position at 0, so n == 0 leaves the stream
    // empty.
    clear();
    write(source, n);
}
