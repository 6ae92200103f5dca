/*
 * Sums the picture lists of every written block to count a recording's pictures.
 */
#include "tools/mediawriter/Recording.h"

namespace mediawriter {

size_t WrittenRecording::pictureCount() const {
    size_t n = 0;
    for (const auto& block : blocks) n += block.pictures.size();
    return n;
}

}  // namespace mediawriter
