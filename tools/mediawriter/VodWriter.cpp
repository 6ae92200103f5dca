#include "tools/mediawriter/VodWriter.h"

#include "storage/records/BlockRecords.h"
#include "tools/mediawriter/BlockCursor.h"
#include "tools/mediawriter/DefaultBlockWriter.h"
#include "tools/mediawriter/SparseImage.h"
#include "tools/mediawriter/WideBlockWriter.h"

namespace mediawriter {

WrittenRecording writeVodFile(const std::string& path, const Recording& recording, const VodOptions& options) {
    constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * kSectorBytes;
    // Room for a block per picture, the most a recording can need; the file
    // is cut to its blocks afterwards.
    SparseImage file(path, (uint64_t(recording.recordCount()) + 1) * kBlockBytes);
    BlockCursor cursor;
    WrittenRecording written =
        options.nvr ? writeWideBlocks(file, cursor, recording) : writeDefaultBlocks(file, cursor, recording);
    const uint64_t lastBlockBytes =
        options.partLastBlock ? uint64_t(written.blocks.back().endOffset) * kSectorBytes : kBlockBytes;
    file.resize((uint64_t(written.blocks.size()) - 1) * kBlockBytes + lastBlockBytes + options.trailingBytes);
    return written;
}

}  // namespace mediawriter
