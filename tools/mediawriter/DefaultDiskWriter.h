// A disk of the default format as a sparse image: either the tag form
// ("ZUMRA2.1" in sector 8192, one area) or the area-label form (the label in
// the master boot record of sector 0, and optionally a second area behind
// partition 2 with its own label). Each area has an entry index (ring or slot
// table) and a data area of 2 MB blocks.
//
// Use: make the writer, add recordings (or bare rows) to its areas, adjust
// the index layouts or the rows as a test needs, then finish(), which writes
// the tag or labels and the indexes. Blocks are written as recordings are
// added; the image can be patched through image() after finish().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/records/IndexRecords.h"
#include "tools/mediawriter/BlockCursor.h"
#include "tools/mediawriter/EntryIndexWriter.h"
#include "tools/mediawriter/FormatTag.h"
#include "tools/mediawriter/Recording.h"
#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

struct DefaultDiskOptions {
    uint64_t sizeBytes = 2ull << 30;
    // Tag form: the tag is written with a terminating zero, so "ZUMRA2.1X"
    // gives a tag sector whose byte 8 is not 0.
    std::string formatTag = "ZUMRA2.1";
    bool areaLabel = false;
    std::string labelTag = "ZUMRA4.0";  // one of "ZUMRA2.6".."ZUMRA2.9", "ZUMRA4.0"
    bool area2 = false;
    uint8_t area2PartitionType = 0x0C;  // any other type hides area 2
    std::string area2LabelTag = "ZUMRA4.0";
};

// One index area with its blocks. Rows hold sectors counted from base(): 0 in
// area 1, the area-2 base in area 2; WrittenRecording sectors are absolute.
class DiskArea {
public:
    DiskArea(SparseImage& image, uint32_t base, uint32_t indexSector, uint32_t dataStart, uint32_t end);

    IndexLayout index;

    // Writes the recording's blocks at the next free blocks and appends its
    // row: times, first sector, and as last sector the last sector of its last
    // record (its first sector while its last block is left open).
    WrittenRecording addRecording(const Recording& recording);
    // A row without blocks, for index tests that need many rows.
    void addRow(const TEntryRow& row) { rows_.push_back(row); }
    // Oldest first; tests may change rows before finish().
    std::vector<TEntryRow>& rows() { return rows_; }
    // The next recording starts at this block sector (absolute, a whole number
    // of blocks after dataStart()).
    void placeNextBlockAt(uint32_t sector);

    uint32_t base() const { return base_; }
    uint32_t indexSector() const { return indexSector_; }
    uint32_t dataStart() const { return cursor_.dataStart; }
    uint32_t end() const { return cursor_.end; }

    void writeIndex() const;

private:
    SparseImage& image_;
    uint32_t base_;
    uint32_t indexSector_;
    BlockCursor cursor_;
    std::vector<TEntryRow> rows_;
};

class DefaultDiskWriter {
public:
    explicit DefaultDiskWriter(const std::string& path, const DefaultDiskOptions& options = {});

    SparseImage& image() { return image_; }
    DiskArea& area1() { return *area1_; }
    DiskArea& area2();  // throws std::logic_error without area 2

    // Where the areas lie (area-label form): sector 0's fields and the
    // partition table follow from these.
    uint32_t area2Base() const { return area2Base_; }
    uint32_t area2Size() const { return area2Size_; }

    void finish();

private:
    void writeLabels();

    DefaultDiskOptions options_;
    SparseImage image_;
    uint32_t area2Base_ = 0;
    uint32_t area2Size_ = 0;
    std::unique_ptr<DiskArea> area1_;
    std::unique_ptr<DiskArea> area2_;
};

}  // namespace mediawriter
