// A disk of the 5802 family as a sparse image. The family is known by its
// signature 03 12 11 11 at the start of sector 0; its recordings are streams
// of 512-byte stream headers with their pictures, listed by the 5802 library
// rather than by an index on the disk. finish() gives the disk its
// signature; further sectors go in through image().
#pragma once

#include <cstdint>
#include <string>

#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

struct Disk5802Options {
    uint64_t sizeBytes = 1ull << 30;
};

inline constexpr uint8_t kDiskSignature5802[4] = {0x03, 0x12, 0x11, 0x11};

class Disk5802Writer {
public:
    explicit Disk5802Writer(const std::string& path, const Disk5802Options& options = {});

    SparseImage& image() { return image_; }

    void finish();

private:
    SparseImage image_;
};

}  // namespace mediawriter
