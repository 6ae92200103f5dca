// A disk of the wide format as a sparse image: the tag "ZUMRA3.3" in sector
// 8192, the index header in sector 8201, a ring of 256-byte rows from sector
// 8202 and 2 MB blocks with wide headers from sector 16384. The wide format
// knows only the ring form and one area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/records/IndexRecords.h"
#include "tools/mediawriter/BlockCursor.h"
#include "tools/mediawriter/EntryIndexWriter.h"
#include "tools/mediawriter/Recording.h"
#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

struct WideDiskOptions {
    uint64_t sizeBytes = 2ull << 30;
    std::string formatTag = "ZUMRA3.3";
};

class WideDiskWriter {
public:
    explicit WideDiskWriter(const std::string& path, const WideDiskOptions& options = {});

    SparseImage& image() { return image_; }
    IndexLayout index;  // ring form only

    // Writes the blocks and appends the row: channel mask, type flag, the
    // channel names (the recording's, or "CAMERA n") and each channel's first picture.
    WrittenRecording addRecording(const Recording& recording);
    void addRow(const TEntryRowWide& row) { rows_.push_back(row); }
    std::vector<TEntryRowWide>& rows() { return rows_; }
    void placeNextBlockAt(uint32_t sector);

    uint32_t indexSector() const { return kIndexSector; }
    uint32_t dataStart() const { return cursor_.dataStart; }

    void finish();

    static constexpr uint32_t kIndexSector = 8201;

private:
    WideDiskOptions options_;
    SparseImage image_;
    BlockCursor cursor_;
    std::vector<TEntryRowWide> rows_;
};

}  // namespace mediawriter
