/*
 * Creates a sparse image of the given size; finish writes only the signature into an otherwise
 * zeroed sector 0.
 */
#include "tools/mediawriter/Disk5802Writer.h"

#include <algorithm>
#include <vector>

namespace mediawriter {

Disk5802Writer::Disk5802Writer(const std::string& path, const Disk5802Options& options)
    : image_(path, options.sizeBytes) {}

void Disk5802Writer::finish() {
    std::vector<uint8_t> sector(kSectorBytes, 0);
    std::copy(std::begin(kDiskSignature5802), std::end(kDiskSignature5802), sector.begin());
    image_.writeSectors(0, sector);
}

}  // namespace mediawriter
