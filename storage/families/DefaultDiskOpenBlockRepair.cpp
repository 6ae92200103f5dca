// Closing the block that a recorder left open when it stopped: the index says
// the newest recording spans less than one block, so the recording's real last
// block is searched for, and when that block (or the one after it) is still
// marked 'X', its picture table is rebuilt from the pictures found on disk and
// the block is marked 'S'. It is the only write a disk scan makes: it writes
// the four header sectors of one block inside the area, once, and only after
// every read it relies on succeeded. A row's last sector is the last sector
// the recording occupies. Blocks of a recording lie 4096 sectors apart from
// its first block, which need not be a multiple of 4096 (area-label disks).
#include <array>
#include <optional>

#include "platform/Trace.h"
#include "storage/DriveSectorReader.h"
#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/PictureRecord.h"

namespace storage {
namespace {

using records::kBlockSectors;
constexpr uint32_t kMaxRebuiltItems = 250;
constexpr uint32_t kLastPictureOffset = 4092;  // a picture must start inside the block
constexpr uint32_t kFirstPictureOffset = records::kBlockHeaderSectors;
constexpr uint32_t kMaxSearchProbes = 64;      // 2^32 sectors halve to one block in fewer

using Sector = std::array<uint8_t, TNoxTool::kSectorBytes>;

bool listsPicture(const TBlockHeader& h) {
    if (h.ItemCount > records::kMaxBlockItems) return false;
    return h.AudioPartFlag ? h.ItemCount > 1 : h.ItemCount > 0;
}

uint16_t firstPictureItemOffset(const TBlockHeader& h) { return h.itemOffset(h.AudioPartFlag ? 1 : 0); }

std::optional<Sector> readSector(SectorReader& sectors, uint64_t lba) {
    Sector s{};
    if (lba > UINT32_MAX || sectors.read(static_cast<uint32_t>(lba), s) != s.size()) return std::nullopt;
    return s;
}

// The whole four-sector header, or only its first sector (all the fields the
// block search needs lie there; the rest reads as zeros).
std::optional<TBlockHeader> readHeader(SectorReader& sectors, uint64_t lba, uint32_t bytes) {
    std::array<uint8_t, records::kBlockHeaderBytes> raw{};
    const std::span<uint8_t> wanted = std::span(raw).first(bytes);
    if (lba > UINT32_MAX || sectors.read(static_cast<uint32_t>(lba), wanted) != wanted.size()) return std::nullopt;
    return TBlockHeader::read(raw);
}

// The recording key of the block's first picture, when the block lists one and it can be read.
std::optional<uint32_t> firstPictureKey(SectorReader& sectors, uint64_t blockLba, const TBlockHeader& h) {
    if (!listsPicture(h)) return std::nullopt;
    const std::optional<Sector> sector = readSector(sectors, blockLba + firstPictureItemOffset(h));
    if (!sector) return std::nullopt;
    const std::optional<TPictureRecord> picture = TPictureRecord::read(*sector);
    if (!picture) return std::nullopt;
    return picture->RecordingKey;
}


bool insideArea(uint64_t blockLba, uint32_t areaStart, uint32_t areaEnd) {
    return blockLba >= areaStart && blockLba + kBlockSectors <= areaEnd;
}

// Rebuilds the picture table of the open block at lba from the pictures that
// follow each other on disk, up to the first picture of another recording
// (stale sectors of an older one). Picture times are no stop: a recorder whose
// clock was set back still wrote the pictures that follow. False when a read
// it needed failed, or when the block's first picture belongs to another
// recording (every block of a recording starts with a picture that carries
// its key).
bool rebuildPictureTable(SectorReader& sectors, uint64_t lba, uint32_t recordingKey, TBlockHeader& header,
                         uint32_t& endOffset) {
    const uint32_t firstItem = header.AudioPartFlag ? 1 : 0;
    uint32_t count = firstItem;
    uint32_t offset = header.AudioPartFlag ? header.FirstPictureOffset : kFirstPictureOffset;
    while (count < kMaxRebuiltItems && offset >= kFirstPictureOffset && offset <= kLastPictureOffset) {
        const std::optional<Sector> sector = readSector(sectors, lba + offset);
        if (!sector) return false;
        if (!records::beginsPicture(*sector)) break;
        const TPictureRecord picture = *TPictureRecord::read(*sector);
        if (picture.RecordingKey != recordingKey) {
            if (count == firstItem) return false;
            break;
        }
        // A zero length would never move on, and a length beyond the largest
        // picture is no picture.
        if (picture.Length == 0 || picture.Length > records::kMaxPictureRecordBytes) break;
        header.setItemOffset(count, static_cast<uint16_t>(offset));
        ++count;
        header.EndTime = picture.Time;
        offset += (picture.Length + 511) / 512;
    }
    header.ItemCount = count;
    endOffset = offset;
    return true;
}

}  // namespace

uint32_t FindLastBlock(TNoxTool& tool, int drive, const TRecTime& startTime, uint32_t firstSector,
                       uint32_t lastSector, uint32_t recordingKey, uint32_t areaEnd) {
    int64_t t0 = 0;
    if (TNoxTool::TimeToSeconds(startTime, t0) != 0) return lastSector;
    uint64_t lo = records::blockHolding(lastSector, firstSector);
    if (areaEnd == 0) return static_cast<uint32_t>(lo);
    uint64_t hi = records::blockHolding(uint64_t(areaEnd) - 1, firstSector);
    DriveSectorReader sectors(tool, drive);
    int64_t lastMatchSeconds = t0;
    for (uint32_t probe = 0; probe < kMaxSearchProbes && lo + kBlockSectors < hi; ++probe) {
        const uint64_t mid = lo + (hi - lo) / 2 / kBlockSectors * kBlockSectors;
        // An unreadable header lists no picture: it counts as no match.
        const std::optional<TBlockHeader> h = readHeader(sectors, mid, TNoxTool::kSectorBytes);
        int64_t blockSeconds = 0;
        const bool match = h && TNoxTool::TimeToSeconds(h->StartTime, blockSeconds) == 0 &&
                           firstPictureKey(sectors, mid, *h) == recordingKey && t0 <= blockSeconds;
        if (!match) {
            hi = mid;
            continue;
        }
        // Blocks of one recording start later the further on they lie; one that
        // does not is no part of it, and the search cannot trust its halving.
        if (blockSeconds < lastMatchSeconds) break;
        lastMatchSeconds = blockSeconds;
        lo = mid;
    }
    return static_cast<uint32_t>(lo);
}

int RepairOpenBlock(TNoxTool& tool, int drive, std::span<uint8_t> row, uint32_t areaStart, uint32_t areaEnd) {
    std::optional<TEntryRow> read = TEntryRow::read(row);
    if (!read) return 0;
    TEntryRow& entry = *read;
    if (uint64_t(entry.LastSector) >= uint64_t(entry.FirstSector) + kBlockSectors) return 0;

    DriveSectorReader sectors(tool, drive);
    const std::optional<TBlockHeader> first = readHeader(sectors, entry.FirstSector, records::kBlockHeaderBytes);
    if (!first) return 0;
    const std::optional<uint32_t> key = firstPictureKey(sectors, entry.FirstSector, *first);
    if (!key) return 0;

    const uint32_t e = FindLastBlock(tool, drive, first->StartTime, entry.FirstSector, entry.LastSector, *key, areaEnd);
    entry.LastSector = e;
    entry.write(row.data());

    const uint64_t cur = first->BlockState() == records::kBlockOpen ? uint64_t(e) : uint64_t(e) + kBlockSectors;
    if (!insideArea(cur, areaStart, areaEnd)) return 1;
    std::optional<TBlockHeader> work =
        cur == entry.FirstSector ? first : readHeader(sectors, cur, records::kBlockHeaderBytes);
    if (!work || work->BlockState() != records::kBlockOpen) return 1;

    uint32_t endOffset = 0;
    if (!rebuildPictureTable(sectors, cur, *key, *work, endOffset) || work->ItemCount == 0) return 1;
    work->setBlockState(records::kBlockClosed);
    std::array<uint8_t, records::kBlockHeaderBytes> raw{};
    work->write(raw.data());
    if (!tool.WriteSectors(raw.data(), drive, records::kBlockHeaderBytes, static_cast<uint32_t>(cur))) {
        platform::trace("Error: open block at 0x%X not closed\n", static_cast<uint32_t>(cur));
        return 1;
    }
    // The recording ends with the last sector of the last picture found.
    entry.LastSector = static_cast<uint32_t>(cur + endOffset - 1);
    entry.write(row.data());
    return 1;
}

}  // namespace storage
