// A wide block's pictures are its items not marked skip (the audio record
// is); each is read at the item's sector offset from the block's first
// sector. A picture time out of range is a picture that cannot be read; one
// in range that is no date ends the search with the conversion error.
#include "storage/WideEntryTimeSearch.h"

#include <algorithm>
#include <vector>

#include "storage/DriveSectorReader.h"
#include "storage/MemoryStream.h"
#include "storage/RecordingReach.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"
#include "storage/records/RecTime.h"

namespace {

constexpr uint32_t kWideBarPositionsPerBlock = 250;
constexpr uint32_t kFileBarPositionsPerBlock = 300;  // every recording file, NVR ones too
// The bytes of one block, which turn a block number into its byte offset in a recording file.
constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;

// A recorder time with fields in range, though not every one is a date (a
// month or day of 0 passes).
bool usable(const TRecTime& time) {
    // The year is not looked at here. A time outside these bounds makes readPicture report the
    // picture as unread rather than as NoDate.
    return time.Month <= 12 && time.Day <= 31 && time.Hour <= 23 && time.Minute <= 59 && time.Second <= 59;
}

// A time that converts to no moment is what readPicture reports as NoDate.
std::optional<TDateTime> momentOf(const TRecTime& time) { return PackedToDateTime2(time.dateHalf(), time.timeHalf()); }

// Where the blocks and pictures of one recording of wide blocks lie: on a
// disk from the entry's first sector, or in an NVR recording file.
class WideBlocks : public RecordingBlocks {
public:
    // header is the caller's buffer. Each readBlock overwrites it, and readPicture reads its items
    // from it, so it holds the header of the last block read.
    WideBlocks(std::span<uint8_t> header, uint32_t positionsPerBlock)
        : header_(header), positionsPerBlock_(positionsPerBlock) {}

    uint32_t blockCount() const override { return present_; }
    // True when the row claims more blocks than were found present.
    bool claimGoesOn() const override { return claimed_ > present_; }

    // readPicture and position index pictureItems_, which only this method builds, so both need
    // readBlock on the same block first. Returns the block's picture count.
    uint32_t readBlock(uint32_t block) override {
        readHeader(block, header_);
        const records::ByteReader header(header_);
        // A missing item count reads as 0, and a larger one is cut to kMaxWideBlockItems, so the
        // loop never runs past the item table.
        items_ = std::min(header.field<&TWideBlockHeader::ItemCount>().value_or(0), records::kMaxWideBlockItems);
        pictureItems_.clear();
        for (uint32_t item = 0; item < items_; ++item) {
            const std::optional<TWidePictureItem> listed = header.element<&TWideBlockHeader::Items>(item);
            if (listed && listed->SkipFlag == records::kWidePictureItem) pictureItems_.push_back(item);
        }
        block_ = block;
        return uint32_t(pictureItems_.size());
    }

    Picture readPicture(uint32_t picture) override {
        const std::optional<TWidePictureItem> listed =
            records::ByteReader(header_).element<&TWideBlockHeader::Items>(pictureItems_[picture]);
        // Returns an empty Picture when the item cannot be read or the picture read fails with -1.
        if (!listed || readPictureAt(block_, listed->SectorOffset, stream_) == -1) return {};
        const std::optional<TRecTime> time = records::ByteReader(stream_.bytes()).field<&TPictureRecord::Time>();
        // The Picture is also empty when the stream is too short for the time or a field is out of
        // range.
        if (!time || !usable(*time)) return {};
        const std::optional<TDateTime> moment = momentOf(*time);
        if (!moment) return {.read = Read::NoDate};
        return {.read = Read::Done, .time = *moment};
    }

    // Passes the picture's item index among all the block's items, together with the item count,
    // not its index among the pictures.
    uint32_t position(uint32_t block, uint32_t picture) const override {
        return firstPositionOfItem(block, pictureItems_[picture], items_, positionsPerBlock_);
    }

protected:
    // The blocks of what the row claims, and those of them the recording holds.
    void size(uint64_t claimed, uint32_t present) {
        // Each derived constructor sets both values before searchSecond runs.
        claimed_ = claimed;
        present_ = present;
    }

private:
    virtual void readHeader(uint32_t block, std::span<uint8_t> header) = 0;
    // sectorInBlock: the item's offset from the block's first sector.
    virtual int readPictureAt(uint32_t block, int64_t sectorInBlock, MemoryStream& stream) = 0;

    std::span<uint8_t> header_;
    uint32_t positionsPerBlock_;
    uint64_t claimed_ = 0;
    uint32_t present_ = 0;
    uint32_t block_ = 0;
    uint32_t items_ = 0;
    std::vector<uint32_t> pictureItems_;
    MemoryStream stream_;
};

class DiskWideBlocks final : public WideBlocks {
public:
    DiskWideBlocks(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> header, int drive,
                   const WideEntrySought& row)
        : WideBlocks(header, kWideBarPositionsPerBlock),
          tool_(tool),
          facts_(facts),
          drive_(drive),
          firstSector_(row.firstSector) {
        DriveSectorReader sectors(tool, drive);
        const RowClaim claim{.firstSector = row.firstSector,
                             .lastSector = row.lastSector,
                             .start = MomentSeconds::of(row.start),
                             .end = MomentSeconds::of(row.end)};
        // Claimed blocks are the sector span shifted right by 12, plus one: first 0x10000 and last
        // 0x12FFF give 2 + 1 = 3. The present count comes from blocksPresent over the same claim
        // with the row's times.
        size(((row.lastSector - row.firstSector) >> 12) + uint64_t(1),
             blocksPresent(sectors, claim, BlockFormat::Wide));
    }

private:
    void readHeader(uint32_t block, std::span<uint8_t> header) override {
        const uint64_t sector = uint64_t(firstSector_) + uint64_t(block) * records::kBlockSectors;
        // A block past the 32-bit sector range gets a zeroed header, which lists no items and so
        // no pictures.
        if (sector > UINT32_MAX) {
            std::fill(header.begin(), header.end(), 0);
            return;
        }
        tool_.ReadBlockHeaderNvr(header, drive_, uint32_t(sector));
    }
    int readPictureAt(uint32_t block, int64_t sectorInBlock, MemoryStream& stream) override {
        // Summed in 64 bits. A sector outside 0..UINT32_MAX is reported as the failed read -1.
        const int64_t sector = int64_t(firstSector_) + int64_t(block) * records::kBlockSectors + sectorInBlock;
        if (sector < 0 || sector > int64_t(UINT32_MAX)) return -1;
        return tool_.ReadPicture(drive_, uint32_t(sector), stream, facts_);
    }

    TNoxTool& tool_;
    TRecordingFacts& facts_;
    int drive_;
    uint32_t firstSector_;
};

class FileWideBlocks final : public WideBlocks {
public:
    FileWideBlocks(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> header, const std::string& path,
                   uint64_t fileBytes, TDateTime start, TDateTime end)
        : WideBlocks(header, kFileBarPositionsPerBlock), tool_(tool), facts_(facts), path_(path) {
        // The claim is the file's size in blocks. The present count comes from fileBlocksPresent
        // with the row's start and end.
        size(fileBlocks(fileBytes), fileBlocksPresent(tool, path, fileBytes, BlockFormat::Wide,
                                                      MomentSeconds::of(start), MomentSeconds::of(end)));
    }

private:
    void readHeader(uint32_t block, std::span<uint8_t> header) override {
        // Zeroed first, so any bytes the read leaves unfilled cannot keep the previous block's
        // header.
        std::fill(header.begin(), header.end(), 0);
        tool_.ReadFileBlockHeaderNvr(header, path_, uint32_t(header.size()), uint64_t(block) * kBlockBytes);
    }
    int readPictureAt(uint32_t block, int64_t sectorInBlock, MemoryStream& stream) override {
        // Sectors count from the file's first byte: the block number times the block sectors, plus
        // the item's offset. That result times the sector size gives the byte offset.
        const int64_t sector = int64_t(block) * records::kBlockSectors + sectorInBlock;
        if (sector < 0) return -1;
        return tool_.ReadFilePicture(stream, path_, uint64_t(sector) * TNoxTool::kSectorBytes, facts_,
                                     storage::kNvrFileFamily);
    }

    TNoxTool& tool_;
    TRecordingFacts& facts_;
    // A reference, so the caller's path must outlive this object, as it does in
    // SearchWideFileTime.
    const std::string& path_;
};

}  // namespace

SecondSearchResult SearchWideEntryTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader, int drive,
                                       const WideEntrySought& sought) {
    // A buffer shorter than a block header returns the default result without reading. Only its
    // first kBlockHeaderBytes are used.
    if (wideHeader.size() < records::kBlockHeaderBytes) return {};
    DiskWideBlocks blocks(tool, facts, wideHeader.first(records::kBlockHeaderBytes), drive, sought);
    return searchSecond(blocks, sought.t);
}

SecondSearchResult SearchWideFileTime(TNoxTool& tool, TRecordingFacts& facts, std::span<uint8_t> wideHeader,
                                      const std::string& path, uint64_t fileBytes, TDateTime start, TDateTime end,
                                      TDateTime t) {
    // An empty file also returns the default result without reading.
    if (wideHeader.size() < records::kBlockHeaderBytes || fileBytes == 0) return {};
    FileWideBlocks blocks(tool, facts, wideHeader.first(records::kBlockHeaderBytes), path, fileBytes, start, end);
    return searchSecond(blocks, t);
}
