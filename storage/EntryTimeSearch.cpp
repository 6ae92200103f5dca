// The entry searches. A search first looks one block before the interpolated
// one, steps block by block until a block's start and end enclose the moment,
// then interpolates the picture inside it and steps picture by picture. Every
// way out is bounded: the block index stays inside the recording, a moment
// that falls between two blocks or two pictures ends at the later one, spans
// of zero are never divided by, and the whole search has a step limit.
#include "storage/EntryTimeSearch.h"

#include <algorithm>
#include <cmath>

#include "platform/FileIo.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/PictureReadState.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace {

constexpr uint32_t kPositionsPerBlock = 300;
constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;
constexpr uint32_t kFileHeaderBytes = PictureReadState::kBlockHeaderBufferBytes;
constexpr int kMaxSteps = 4096;

// Where the blocks and pictures of one recording are read from.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // False when the block holds no header.
    virtual bool readHeader(uint32_t block) = 0;
    virtual uint64_t pictureSector(uint32_t block, uint16_t itemOffset) const = 0;
    virtual int readPicture(uint64_t sector) = 0;
    // The record the last readPicture read.
    virtual std::span<const uint8_t> pictureRecord() const = 0;
    virtual uint32_t lastBlock(uint32_t maxpos) const { return maxpos / kPositionsPerBlock; }
};

class DiskEntry final : public EntrySource {
public:
    DiskEntry(const EntrySearchContext& c, int drive, bool isJpeg, uint32_t firstSector)
        : c_(c), drive_(drive), isJpeg_(isJpeg), firstSector_(firstSector) {}

    bool readHeader(uint32_t block) override {
        const uint64_t lba = firstSector_ + uint64_t(block) * records::kBlockSectors;
        if (lba <= UINT32_MAX)
            return c_.Tool.ReadBlockHeader(c_.BlockHeader, drive_, static_cast<uint32_t>(lba), c_.Facts);
        std::fill(c_.BlockHeader.begin(), c_.BlockHeader.end(), 0);
        return false;
    }
    uint64_t pictureSector(uint32_t block, uint16_t itemOffset) const override {
        return firstSector_ + uint64_t(block) * records::kBlockSectors + itemOffset;
    }
    int readPicture(uint64_t sector) override {
        if (sector > UINT32_MAX) return -1;
        if (isJpeg_) return c_.Tool.ReadPicture(drive_, static_cast<uint32_t>(sector), stream_, c_.Facts);
        if (!c_.Mpeg4) return -1;
        return decodeMpeg4GroupAt(c_.Tool, *c_.Mpeg4, Mpeg4GroupPlace::onDisk(drive_, static_cast<uint32_t>(sector)), 0,
                                  stream_);
    }
    std::span<const uint8_t> pictureRecord() const override {
        return isJpeg_ ? stream_.bytes() : c_.Mpeg4->Mpeg4BlockHeader();
    }

private:
    const EntrySearchContext& c_;
    int drive_;
    bool isJpeg_;
    uint32_t firstSector_;
    MemoryStream stream_;
};

class FileEntry final : public EntrySource {
public:
    FileEntry(const EntrySearchContext& c, bool isJpeg, const std::string& path)
        : c_(c), isJpeg_(isJpeg), path_(path), fileBlocks_(fileBlocks(path)) {}

    bool readHeader(uint32_t block) override {
        return c_.Tool.ReadFileBlockHeader(c_.BlockHeader, path_, kFileHeaderBytes, block * kBlockBytes, c_.Facts);
    }
    uint64_t pictureSector(uint32_t block, uint16_t itemOffset) const override {
        return uint64_t(block) * records::kBlockSectors + itemOffset;
    }
    int readPicture(uint64_t sector) override {
        const uint64_t offset = sector * TNoxTool::kSectorBytes;
        if (isJpeg_) return c_.Tool.ReadFilePicture(stream_, path_, offset, c_.Facts, storage::kRecordingFileFamily);
        if (!c_.Mpeg4 || sector > UINT32_MAX) return -1;
        return decodeMpeg4GroupAt(c_.Tool, *c_.Mpeg4, Mpeg4GroupPlace::inFile(path_, static_cast<uint32_t>(sector)), 0,
                                  stream_);
    }
    std::span<const uint8_t> pictureRecord() const override {
        return isJpeg_ ? stream_.bytes() : c_.Mpeg4->Mpeg4BlockHeader();
    }
    // The file's last block, not the block just past its end that maxpos names
    // for a file of whole blocks.
    uint32_t lastBlock(uint32_t maxpos) const override {
        const uint32_t byPositions = maxpos / kPositionsPerBlock;
        return fileBlocks_ == 0 ? 0 : std::min<uint32_t>(byPositions, fileBlocks_ - 1);
    }

private:
    static uint32_t fileBlocks(const std::string& path) {
        const int64_t bytes = platform::fileSizeBytes(path);
        if (bytes <= 0) return 0;
        return static_cast<uint32_t>(std::min<uint64_t>((uint64_t(bytes) + kBlockBytes - 1) / kBlockBytes, UINT32_MAX));
    }

    const EntrySearchContext& c_;
    bool isJpeg_;
    std::string path_;
    uint32_t fileBlocks_;
    MemoryStream stream_;
};

class EntrySearch {
public:
    EntrySearch(const EntrySearchContext& c, EntrySource& source, bool isJpeg)
        : c_(c), source_(source), isJpeg_(isJpeg) {}

    EntrySearchResult run(uint32_t maxpos, TDateTime s, TDateTime e, TDateTime t) {
        const uint32_t lastBlock = source_.lastBlock(maxpos);
        uint32_t block = std::min(firstGuess(maxpos, s, e, t) / kPositionsPerBlock, lastBlock);
        if (block > 0) --block;
        std::optional<uint32_t> blockBeforeT;  // highest block seen to end before t
        for (int step = 0; step < kMaxSteps; ++step) {
            const bool headerRead = source_.readHeader(block);
            const std::optional<TDateTime> bS = headerMoment<&TBlockHeader::StartTime>();
            const std::optional<TDateTime> bE = headerMoment<&TBlockHeader::EndTime>();
            // Blank or unreadable sectors carry no time at all: the block
            // could not be read, which is what the view says of it too.
            if (!bS || !bE) return {.Position = std::nullopt, .DateError = headerRead, .ReadError = !headerRead};
            if (*bS <= t && t <= *bE) return pictureSearch(block, *bS, *bE, t);
            if (t < *bS) {
                // Before block 0, or between this block and the one before: the
                // first picture of this block is the first one after t.
                if (block == 0 || blockBeforeT == block - 1) return finish(block, 1);
                --block;
                continue;
            }
            blockBeforeT = std::max(block, blockBeforeT.value_or(block));
            // After the last block: land on its last pictures. Between this
            // block and the next the step goes on to the next, whose first
            // picture is the later one, however the search came here.
            if (block >= lastBlock) {
                if (*bE < *bS) return finish(block, 1);
                t = *bE;
                continue;
            }
            ++block;
        }
        return finish(block, 1);
    }

private:
    static uint32_t firstGuess(uint32_t maxpos, TDateTime s, TDateTime e, TDateTime t) {
        if (!(e > s)) return 0;
        const double guess = std::trunc((t - s) * double(maxpos) / (e - s));
        return guess <= 0 ? 0 : static_cast<uint32_t>(std::min<double>(guess, maxpos));
    }

    // The buffer holds a whole header (usableHeaderBuffer).
    records::ByteReader header() const { return records::ByteReader(c_.BlockHeader); }

    template <auto Time>
    std::optional<TDateTime> headerMoment() const {
        const TRecTime time = *header().field<Time>();
        return PackedToDateTime2(time.dateHalf(), time.timeHalf());
    }

    uint16_t itemOffset(uint32_t item) const { return TBlockHeader::itemOffsetIn(c_.BlockHeader, item).value_or(0); }

    // The leading items with a sector offset, at most 300.
    uint32_t listedItems() const {
        uint32_t count = 0;
        while (count < records::kMaxBlockItems && itemOffset(count) != 0) ++count;
        return count;
    }

    EntrySearchResult pictureSearch(uint32_t block, TDateTime bS, TDateTime bE, TDateTime t) {
        uint32_t count = listedItems();
        uint32_t skip = 0;
        if (*header().field<&TBlockHeader::AudioPartFlag>() == 1) {
            count = count > 0 ? count - 1 : 0;
            skip = 1;
        }
        int64_t pic = bE > bS ? static_cast<int64_t>(std::trunc((t - bS) * count / (bE - bS))) : 1;
        int lastMove = 0;
        for (uint32_t step = 0; step <= 2 * records::kMaxBlockItems + 2; ++step) {
            if (pic > int64_t(count)) return finish(block, count);
            if (pic < 1) return finish(block, 1);
            const uint64_t sector = source_.pictureSector(block, itemOffset(uint32_t(pic) + skip - 1));
            if (source_.readPicture(sector) == -1) break;
            uint32_t date = 0;
            uint32_t time = 0;
            GetPictureDate(source_.pictureRecord(), date, time);
            const std::optional<TDateTime> p = PackedToDateTime2(date, time);
            if (!p) return {std::nullopt, true};
            if (*p == t) break;
            const int move = *p > t ? -1 : 1;
            // t lies between this picture and the one the last step came from:
            // stay on the later of the two.
            if (lastMove != 0 && move != lastMove) {
                if (move == 1) ++pic;
                break;
            }
            pic += move;
            lastMove = move;
        }
        return finish(block, static_cast<uint32_t>(std::clamp<int64_t>(pic, 0, count)));
    }

    // The position whose picture fetch shows picture pic (1-based, the audio
    // part not counted). The fetch takes item position x items / 300, rounded
    // down, so item k's positions begin at k x 300 / items rounded up; the
    // plain pic x 300 / items showed the next picture in blocks without an
    // audio part (MPEG-4 groups) and the one before where items does not
    // divide 300.
    EntrySearchResult finish(uint32_t block, uint32_t pic) const {
        const uint32_t items = *header().field<&TBlockHeader::ItemCount>();
        if (items == 0) return {};
        const uint32_t audioParts = *header().field<&TBlockHeader::AudioPartFlag>() == 1 ? 1 : 0;
        const uint64_t item = std::min<uint64_t>(uint64_t(std::max(pic, 1u)) - 1 + audioParts, items - 1);
        const uint64_t position = (item * kPositionsPerBlock + items - 1) / items + uint64_t(block) * kPositionsPerBlock;
        return {static_cast<uint32_t>(std::min<uint64_t>(position, UINT32_MAX)), false};
    }

    const EntrySearchContext& c_;
    EntrySource& source_;
    bool isJpeg_;
};

bool usableHeaderBuffer(const EntrySearchContext& c) { return c.BlockHeader.size() >= records::kBlockHeaderBytes; }

}  // namespace

EntrySearchResult SearchDiskEntryTime(const EntrySearchContext& context, int drive, bool isJpeg, uint32_t maxpos,
                                      uint32_t firstSector, TDateTime s, TDateTime e, TDateTime t) {
    if (!usableHeaderBuffer(context)) return {};
    DiskEntry source(context, drive, isJpeg, firstSector);
    return EntrySearch(context, source, isJpeg).run(maxpos, s, e, t);
}

EntrySearchResult SearchFileEntryTime(const EntrySearchContext& context, bool isJpeg, uint32_t maxpos,
                                      const std::string& path, TDateTime s, TDateTime e, TDateTime t) {
    if (!usableHeaderBuffer(context)) return {};
    FileEntry source(context, isJpeg, path);
    return EntrySearch(context, source, isJpeg).run(maxpos, s, e, t);
}

void GetPictureDate(std::span<const uint8_t> record, uint32_t& date, uint32_t& time) {
    const std::optional<TRecTime> recorded = records::ByteReader(record).field<&TPictureRecord::Time>();
    if (!recorded) {
        date = 0;
        return;
    }
    date = recorded->dateHalf();
    // A picture's time has no type byte: the caller's stays.
    time = (time & 0x00FF0000u) | (recorded->timeHalf() & ~0x00FF0000u);
}
