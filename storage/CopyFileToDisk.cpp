// Writing a recording file onto a default-format disk: the file's blocks go to
// area 1 from a given sector and a new entry is appended at the ring's head.
// Everything that could make the write land wrong is checked before the first
// byte is written: the area must keep a ring with room, and the file must be
// whole blocks that fit between the index and the end of area 1 and the disk.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/FileIo.h"
#include "platform/Trace.h"
#include "storage/EntryRing.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"

namespace {

constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;
constexpr uint32_t kChunkBytes = 131072;
constexpr uint32_t kSlots = records::kEntryRingSlots;
constexpr uint32_t kRowsPerSector = TNoxTool::kSectorBytes / sizeof(TEntryRow);
// The index region of area 1 (header, ring and its mirror) and the data that follows it.
constexpr uint32_t kIndexRegionSectors = 1 + records::kSlotTableMirrorOffset + records::kEntryRingSectors;

using Sector = std::array<uint8_t, TNoxTool::kSectorBytes>;

std::optional<Sector> readWholeSector(TNoxTool& tool, int drive, uint32_t lba) {
    Sector s{};
    uint32_t got = 0;
    if (!tool.ReadSectors(s.data(), drive, s.size(), lba, &got) || got != s.size()) return std::nullopt;
    return s;
}

std::optional<TBlockHeader> readFileBlockHeader(TNoxTool& tool, const std::string& path, uint64_t offset) {
    std::array<uint8_t, records::kBlockHeaderBytes> raw{};
    uint32_t got = 0;
    if (!tool.ReadFileAt(raw.data(), path, raw.size(), offset, &got) || got != raw.size()) return std::nullopt;
    return TBlockHeader::read(raw);
}

// The copy lies between the index region and the end of area 1 and of the disk.
bool fitsArea1(uint64_t dataStart, const TDriveArea& area, uint32_t driveSectors, uint32_t first, uint64_t sectors) {
    const uint64_t end = std::min<uint64_t>(area.Area1Size, driveSectors);
    return dataStart != 0 && first >= dataStart && first + sectors <= end;
}

// The slot the new entry takes, when the ring has head and tail and room for one more.
std::optional<uint32_t> freeSlot(const TIndexHeader& header) {
    if (header.RingHead >= kSlots || header.RingTail >= kSlots) return std::nullopt;
    if (entryring::rowsBetween(header.RingHead, header.RingTail).count >= kSlots - 1) return std::nullopt;
    return header.RingHead;
}

bool copyBlocks(TNoxTool& tool, int drive, const std::string& path, uint64_t fileBytes, uint32_t first) {
    std::vector<uint8_t> chunk(kChunkBytes);
    for (uint64_t offset = 0; offset < fileBytes; offset += kChunkBytes) {
        uint32_t got = 0;
        if (!tool.ReadFileAt(chunk.data(), path, kChunkBytes, offset, &got) || got != kChunkBytes) return false;
        const uint32_t lba = first + static_cast<uint32_t>(offset / TNoxTool::kSectorBytes);
        if (!tool.WriteSectors(chunk.data(), drive, kChunkBytes, lba)) return false;
    }
    return true;
}

}  // namespace

uint32_t TNoxTool::area1DataStart(int drive) const {
    // Sector 0 is the disk's label and boot record; an index said to lie there is no index.
    if (!probedDrive(drive) || DriveArea[drive].IndexSector == 0) return 0;
    const TDriveArea& area = DriveArea[drive];
    const uint64_t start = std::max<uint64_t>(uint64_t(area.Area1Base) + kArea1DataOffset,
                                              uint64_t(area.IndexSector) + kIndexRegionSectors);
    return start <= UINT32_MAX ? uint32_t(start) : 0;
}

bool TNoxTool::CopyFileToDisk(int drive, const std::string& path, uint32_t firstSector) {
    if (!probedDrive(drive)) return false;
    const int64_t fileBytes = platform::fileSizeBytes(path);
    if (fileBytes <= 0 || uint64_t(fileBytes) % kBlockBytes != 0) return false;
    const uint64_t sectors = uint64_t(fileBytes) / kSectorBytes;
    const TDriveArea& area = DriveArea[drive];
    if (!fitsArea1(area1DataStart(drive), area, DriveSectors(drive), firstSector, sectors)) {
        platform::trace("CopyFileToDisk: the file does not fit area 1 at 0x%X\n", firstSector);
        return false;
    }

    const std::optional<Sector> indexSector = readWholeSector(*this, drive, area.IndexSector);
    if (!indexSector) return false;
    TIndexHeader index = *TIndexHeader::read(*indexSector);
    const std::optional<uint32_t> slot = freeSlot(index);
    if (!slot) {
        platform::trace("CopyFileToDisk: the index has no ring with room\n");
        return false;
    }
    const uint32_t slotSector = area.IndexSector + 1 + *slot / kRowsPerSector;
    std::optional<Sector> ringSector = readWholeSector(*this, drive, slotSector);
    const std::optional<TBlockHeader> firstBlock = readFileBlockHeader(*this, path, 0);
    const std::optional<TBlockHeader> lastBlock = readFileBlockHeader(*this, path, uint64_t(fileBytes) - kBlockBytes);
    if (!ringSector || !firstBlock || !lastBlock) return false;

    if (!copyBlocks(*this, drive, path, uint64_t(fileBytes), firstSector)) return false;

    // The slot first, then the head: the ring never names a slot not yet written.
    const std::span<uint8_t> row =
        std::span<uint8_t>(*ringSector).subspan((*slot % kRowsPerSector) * sizeof(TEntryRow), sizeof(TEntryRow));
    records::writeField<&TEntryRow::StartTime>(row, firstBlock->StartTime);
    records::writeField<&TEntryRow::EndTime>(row, lastBlock->EndTime);
    records::writeField<&TEntryRow::FirstSector>(row, firstSector);
    records::writeField<&TEntryRow::LastSector>(row, firstSector + static_cast<uint32_t>(sectors) - 1);
    if (!WriteSectors(ringSector->data(), drive, kSectorBytes, slotSector)) return false;
    index.RingHead = (*slot + 1) % kSlots;
    Sector updated{};
    index.write(updated.data());
    return WriteSectors(updated.data(), drive, kSectorBytes, area.IndexSector);
}
