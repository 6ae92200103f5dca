// A default-format block's pictures are its leading items with a sector
// offset, at most 300, past the audio part in item 0 where the header has
// one; an MPEG-4 recording's are its groups, a group counting as read when
// it decodes.
#include "storage/EntryTimeSearch.h"

#include <algorithm>

#include "platform/FileIo.h"
#include "storage/DriveSectorReader.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/PictureReadState.h"
#include "storage/RecordingReach.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace {

// Each block spans this many positions, which firstPositionOfItem spreads over the block's items.
constexpr uint32_t kPositionsPerBlock = 300;
// A file's block n header starts n times this many bytes into the file.
constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;
constexpr uint32_t kFileHeaderBytes = PictureReadState::kBlockHeaderBufferBytes;

// Where the blocks and pictures of one recording are read from.
class EntryBlocks : public RecordingBlocks {
public:
    // The context is held by reference. Block headers are read into its buffer, which belongs to
    // the caller.
    explicit EntryBlocks(const EntrySearchContext& c) : c_(c) {}

    uint32_t blockCount() const override { return present_; }
    // True when the row claims more blocks than the recording holds.
    bool claimGoesOn() const override { return claimed_ > present_; }

    uint32_t readBlock(uint32_t block) override {
        // block_ is kept for readPicture, which needs the block's start sector. The pictures are
        // the listed items less item 0 when the audio flag is 1: 12 listed items with audio give
        // 11 pictures.
        block_ = block;
        if (!readHeader(block)) return 0;
        // The dereference relies on the buffer holding a whole header, which usableHeaderBuffer
        // checks before any object is made.
        skip_ = *records::ByteReader(c_.BlockHeader).field<&TBlockHeader::AudioPartFlag>() == 1 ? 1 : 0;
        const uint32_t listed = listedItems();
        return listed > skip_ ? listed - skip_ : 0;
    }

    Picture readPicture(uint32_t picture) override {
        // Picture n is item n + skip_. A missing offset reads as 0, the block's first sector.
        const uint16_t offset = TBlockHeader::itemOffsetIn(c_.BlockHeader, picture + skip_).value_or(0);
        // A failed read gives a default Picture. NoDate instead means that the record was read but
        // its time could not be converted.
        if (readPictureAt(pictureSector(block_, offset)) == -1) return {};
        uint32_t date = 0;
        uint32_t time = 0;
        // date and time start at 0, so byte 2 of the packed time stays 0.
        GetPictureDate(pictureRecord(), date, time);
        const std::optional<TDateTime> moment = PackedToDateTime2(date, time);
        if (!moment) return {.read = Read::NoDate};
        return {.read = Read::Done, .time = *moment};
    }

    uint32_t position(uint32_t block, uint32_t picture) const override {
        const uint32_t items = *records::ByteReader(c_.BlockHeader).field<&TBlockHeader::ItemCount>();
        // Pictures map to items as in readPicture, clamped to the last item ItemCount counts,
        // which may lie past the listed ones.
        return firstPositionOfItem(block, std::min(picture + skip_, items - 1), items, kPositionsPerBlock);
    }

protected:
    // The blocks of what the row claims, and those of them the recording holds.
    void size(uint64_t claimed, uint32_t present) {
        claimed_ = claimed;
        present_ = present;
    }

    const EntrySearchContext& c_;

private:
    // False when the block holds no header.
    virtual bool readHeader(uint32_t block) = 0;
    virtual uint64_t pictureSector(uint32_t block, uint16_t itemOffset) const = 0;
    virtual int readPictureAt(uint64_t sector) = 0;
    // The record the last readPictureAt read.
    virtual std::span<const uint8_t> pictureRecord() const = 0;

    // The leading items with a sector offset, at most 300.
    uint32_t listedItems() const {
        uint32_t count = 0;
        // Counting stops at the first item without an offset, so items after a gap are not
        // counted.
        while (count < records::kMaxBlockItems && TBlockHeader::itemOffsetIn(c_.BlockHeader, count).value_or(0) != 0) {
            ++count;
        }
        return count;
    }

    uint64_t claimed_ = 0;
    uint32_t present_ = 0;
    uint32_t block_ = 0;
    uint32_t skip_ = 0;  // the audio part's item
};

class DiskEntry final : public EntryBlocks {
public:
    DiskEntry(const EntrySearchContext& c, int drive, bool isJpeg, const EntrySought& row)
        : EntryBlocks(c), drive_(drive), isJpeg_(isJpeg), firstSector_(row.firstSector) {
        // This reader serves only the presence check, which reads the drive before any search
        // starts.
        DriveSectorReader sectors(c.Tool, drive);
        const RowClaim claim{.firstSector = row.firstSector,
                             .lastSector = row.lastSector,
                             .start = MomentSeconds::of(row.start),
                             .end = MomentSeconds::of(row.end)};
        // The shift divides the sector span by 4096 sectors, one 2 MB block, rounding down, and +1
        // counts the first block. Sectors 1000 to 9191 span 8191 sectors, giving 1 + 1 = 2 blocks.
        size(((row.lastSector - row.firstSector) >> 12) + uint64_t(1),
             blocksPresent(sectors, claim, BlockFormat::Default));
    }

private:
    bool readHeader(uint32_t block) override {
        // The sum is taken in 64 bits, so a block past the 32-bit LBA range is caught rather than
        // wrapped.
        const uint64_t lba = firstSector_ + uint64_t(block) * records::kBlockSectors;
        if (lba <= UINT32_MAX) return c_.Tool.ReadBlockHeader(c_.BlockHeader, drive_, uint32_t(lba), c_.Facts);
        // Zeroing keeps an earlier block's header from passing for this one.
        std::fill(c_.BlockHeader.begin(), c_.BlockHeader.end(), 0);
        return false;
    }
    uint64_t pictureSector(uint32_t block, uint16_t itemOffset) const override {
        // Item offsets count sectors from the block's start on the drive.
        return firstSector_ + uint64_t(block) * records::kBlockSectors + itemOffset;
    }
    int readPictureAt(uint64_t sector) override {
        if (sector > UINT32_MAX) return -1;
        if (isJpeg_) return c_.Tool.ReadPicture(drive_, uint32_t(sector), stream_, c_.Facts);
        if (!c_.Mpeg4) return -1;
        // MPEG-4 groups are decoded with mode 0, and their time is taken from the decoder's
        // record.
        return decodeMpeg4GroupAt(c_.Tool, *c_.Mpeg4, Mpeg4GroupPlace::onDisk(drive_, uint32_t(sector)), 0, stream_);
    }
    std::span<const uint8_t> pictureRecord() const override {
        // For MPEG-4 the record is the decoder's last one, because stream_ stays empty when the
        // decoder already held the group.
        return isJpeg_ ? stream_.bytes() : c_.Mpeg4->Mpeg4BlockHeader();
    }

    int drive_;
    bool isJpeg_;
    uint32_t firstSector_;
    MemoryStream stream_;
};

class FileEntry final : public EntryBlocks {
public:
    FileEntry(const EntrySearchContext& c, bool isJpeg, const std::string& path, const EntrySought& row)
        : EntryBlocks(c), isJpeg_(isJpeg), path_(path) {
        // A size reported as negative counts as an empty file.
        const uint64_t bytes = uint64_t(std::max<int64_t>(platform::fileSizeBytes(path), 0));
        size(fileBlocks(bytes), fileBlocksPresent(c.Tool, path, bytes, BlockFormat::Default,
                                                  MomentSeconds::of(row.start), MomentSeconds::of(row.end)));
    }

private:
    bool readHeader(uint32_t block) override {
        // kBlockBytes is 64-bit, so the byte offset of a high block does not wrap.
        return c_.Tool.ReadFileBlockHeader(c_.BlockHeader, path_, kFileHeaderBytes, block * kBlockBytes, c_.Facts);
    }
    uint64_t pictureSector(uint32_t block, uint16_t itemOffset) const override {
        // In a file, sectors count from its first byte, and block n starts at n times
        // kBlockSectors.
        return uint64_t(block) * records::kBlockSectors + itemOffset;
    }
    int readPictureAt(uint64_t sector) override {
        const uint64_t offset = sector * TNoxTool::kSectorBytes;
        if (isJpeg_) return c_.Tool.ReadFilePicture(stream_, path_, offset, c_.Facts, storage::kRecordingFileFamily);
        // Only the MPEG-4 path needs a 32-bit sector, for Mpeg4GroupPlace. JPEG reads take the
        // 64-bit byte offset.
        if (!c_.Mpeg4 || sector > UINT32_MAX) return -1;
        return decodeMpeg4GroupAt(c_.Tool, *c_.Mpeg4, Mpeg4GroupPlace::inFile(path_, uint32_t(sector)), 0, stream_);
    }
    std::span<const uint8_t> pictureRecord() const override {
        return isJpeg_ ? stream_.bytes() : c_.Mpeg4->Mpeg4BlockHeader();
    }

    bool isJpeg_;
    std::string path_;
    MemoryStream stream_;
};

// readBlock and position read header fields out of this buffer without checking them.
bool usableHeaderBuffer(const EntrySearchContext& c) { return c.BlockHeader.size() >= records::kBlockHeaderBytes; }

}  // namespace

SecondSearchResult SearchDiskEntryTime(const EntrySearchContext& context, int drive, bool isJpeg,
                                       const EntrySought& sought) {
    // A buffer that is too small gives an empty result, and nothing is read.
    if (!usableHeaderBuffer(context)) return {};
    // Construction already reads the drive to learn which blocks are present.
    DiskEntry blocks(context, drive, isJpeg, sought);
    return searchSecond(blocks, sought.t);
}

SecondSearchResult SearchFileEntryTime(const EntrySearchContext& context, bool isJpeg, const std::string& path,
                                       const EntrySought& sought) {
    if (!usableHeaderBuffer(context)) return {};
    FileEntry blocks(context, isJpeg, path, sought);
    return searchSecond(blocks, sought.t);
}

void GetPictureDate(std::span<const uint8_t> record, uint32_t& date, uint32_t& time) {
    const std::optional<TRecTime> recorded = records::ByteReader(record).field<&TPictureRecord::Time>();
    // A record too short for the time leaves time as the caller had it.
    if (!recorded) {
        date = 0;
        return;
    }
    // The step after this keeps bits 16 to 23 of the caller's time: 0x00AB0000 with a timeHalf of
    // 0x12345678 gives 0x12AB5678.
    date = recorded->dateHalf();
    // A picture's time has no type byte: the caller's stays.
    time = (time & 0x00FF0000u) | (recorded->timeHalf() & ~0x00FF0000u);
}
