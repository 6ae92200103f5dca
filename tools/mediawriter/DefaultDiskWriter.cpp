/*
 * Builds a default-format disk image with one or two index areas. Each DiskArea owns a block
 * cursor over its data area and keeps entry rows in memory, while writeDefaultBlocks writes blocks
 * straight into the image. DefaultDiskWriter places the areas at construction. finish writes the
 * tag or the partition labels, then each area's index from the rows gathered so far.
 */
#include "tools/mediawriter/DefaultDiskWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "storage/records/AreaLabel.h"
#include "storage/records/BlockRecords.h"
#include "tools/mediawriter/DefaultBlockWriter.h"

namespace mediawriter {
namespace {

constexpr uint32_t kBlock = records::kBlockSectors;
// Area-label disks: partition 1 starts at the classic sector 63; each area
// begins one sector after its partition (area 1 at 64, area 2 at its base +
// 64), its index header 9 sectors later and its data 8192 sectors after its
// start. Blocks follow each other from there, so on these disks they do not
// lie on multiples of 4096 sectors.
constexpr uint32_t kPartitionStart = 63;
constexpr uint32_t kAreaStart = 64;
constexpr uint32_t kIndexAfterAreaStart = 9;
constexpr uint32_t kDataAfterAreaStart = 8192;
// Both partitions look like FAT32 (LBA) to other systems; the recorder finds
// area 2 by that type in partition 2.
constexpr uint8_t kRecorderPartitionType = 0x0C;

// Index and data sectors are counted from the area's start. The tag form starts at the tag sector,
// giving index 8201 and data 16384. Area 1 of the label form gives 73 and 8256.
std::unique_ptr<DiskArea> makeArea(SparseImage& image, uint32_t base, uint32_t areaStart, uint32_t end) {
    return std::make_unique<DiskArea>(image, base, areaStart + kIndexAfterAreaStart, areaStart + kDataAfterAreaStart,
                                      end);
}

// A tag of nine characters fills the field with no terminating zero; longer tags are cut.
void copyTag(char (&field)[9], const std::string& tag) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, tag.data(), std::min(tag.size(), sizeof field));
}

}  // namespace

DiskArea::DiskArea(SparseImage& image, uint32_t base, uint32_t indexSector, uint32_t dataStart, uint32_t end)
    : image_(image), base_(base), indexSector_(indexSector) {
    cursor_.dataStart = dataStart;
    cursor_.next = dataStart;
    cursor_.end = end;
}

WrittenRecording DiskArea::addRecording(const Recording& recording) {
    WrittenRecording written = writeDefaultBlocks(image_, cursor_, recording);
    TEntryRow row{};
    row.StartTime = written.start;
    row.EndTime = written.end;
    // Rows hold sectors relative to the area base, while the blocks were written at absolute
    // sectors.
    row.FirstSector = written.firstSector() - base_;
    row.LastSector = recording.openLastBlock ? row.FirstSector : written.lastSector() - base_;
    rows_.push_back(row);
    return written;
}

void DiskArea::placeNextBlockAt(uint32_t sector) {
    // The sector must lie a whole number of blocks after dataStart, with a full block of room
    // before end. For example, dataStart plus two blocks is accepted and dataStart plus one sector
    // is not.
    if (sector < cursor_.dataStart || sector > cursor_.end - kBlock || (sector - cursor_.dataStart) % kBlock != 0)
        throw std::invalid_argument("not a block of this data area");
    cursor_.next = sector;
}

void DiskArea::writeIndex() const {
    if (index.form == IndexForm::SlotTable) {
        writeSlotTableIndex(image_, indexSector_, rows_, index);
        return;
    }
    // The ring form takes raw rows, so each row is serialized into its own sizeof(TEntryRow)
    // buffer.
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& row : rows_) {
        bytes.emplace_back(sizeof(TEntryRow));
        row.write(bytes.back().data());
    }
    writeRingIndex(image_, indexSector_, sizeof(TEntryRow), bytes, index);
}

DefaultDiskWriter::DefaultDiskWriter(const std::string& path, const DefaultDiskOptions& options)
    : options_(options), image_(path, options.sizeBytes) {
    const uint32_t driveSectors = image_.driveSectors();
    if (!options_.areaLabel) {
        if (options_.area2) throw std::invalid_argument("area 2 needs the area-label form");
        area1_ = makeArea(image_, 0, kTagSector, driveSectors);
        return;
    }
    uint32_t area1End = driveSectors;
    if (options_.area2) {
        // Area 2 begins at half the drive, rounded down to whole blocks. A drive of ten blocks and
        // one sector puts area 2 at block 5 and gives it five blocks and one sector.
        area2Base_ = driveSectors / 2 / kBlock * kBlock;
        area2Size_ = driveSectors - area2Base_;
        area1End = area2Base_;
        area2_ = makeArea(image_, area2Base_, area2Base_ + kAreaStart, area2Base_ + area2Size_);
    }
    area1_ = makeArea(image_, 0, kAreaStart, area1End);
}

DiskArea& DefaultDiskWriter::area2() {
    if (!area2_) throw std::logic_error("this disk has no area 2");
    return *area2_;
}

void DefaultDiskWriter::finish() {
    // Rows and index layouts are read only here, so changes made before finish reach the disk.
    if (options_.areaLabel) writeLabels();
    else writeFormatTag(image_, kTagSector, options_.formatTag);
    area1_->writeIndex();
    if (area2_) area2_->writeIndex();
}

void DefaultDiskWriter::writeLabels() {
    TAreaLabel label{};
    copyTag(label.FormatTag, options_.labelTag);
    label.Area1Base = kAreaStart;
    label.IndexSector = area1_->indexSector();
    TPartitionEntry& first = label.Partitions[0];
    first.Type = kRecorderPartitionType;
    first.FirstSector = kPartitionStart;
    // Partition 1 runs from sector 63 to the end of area 1, which is area 2's base when area 2
    // exists.
    first.SectorCount = area1_->end() - kPartitionStart;
    if (area2_) {
        TPartitionEntry& second = label.Partitions[1];
        second.Type = options_.area2PartitionType;
        second.FirstSector = area2Base_ + kPartitionStart;
        second.SectorCount = area2Size_ - kPartitionStart;
    }
    label.BootSignature[0] = 0x55;
    label.BootSignature[1] = 0xAA;
    uint8_t sector[kSectorBytes];
    label.write(sector);
    image_.writeSectors(0, sector);

    if (!area2_) return;
    TAreaLabel area2Label{};
    copyTag(area2Label.FormatTag, options_.area2LabelTag);
    area2Label.Area1Base = kAreaStart;
    // The area-2 label stores its index sector relative to the area-2 base, and the label itself
    // goes one sector past partition 2's start.
    area2Label.IndexSector = area2_->indexSector() - area2Base_;
    area2Label.write(sector);
    image_.writeSectors(area2Base_ + kAreaStart, sector);
}

}  // namespace mediawriter
