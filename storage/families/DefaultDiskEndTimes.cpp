// The default family's rows whose end time reads implausible take it from
// the header of their last block.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/Trace.h"
#include "storage/SectorReader.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

constexpr uint16_t kFirstPlausibleYear = 1900;
constexpr uint16_t kLastPlausibleYear = 2100;

// The end time of the block header at the sector, when the header reads
// valid. Both fields lie in the header's first sector, which is all that is
// read: a scan may repair thousands of rows.
std::optional<TRecTime> headerEndTime(SectorReader& sectors, uint32_t lba) {
    std::array<uint8_t, SectorReader::kSectorBytes> first{};
    if (sectors.read(lba, first) != first.size()) return std::nullopt;
    const records::ByteReader header(first);
    const std::optional<uint32_t> items = header.field<&TBlockHeader::ItemCount>();
    if (!items || *items < 1 || *items > records::kMaxBlockItems) return std::nullopt;
    return header.field<&TBlockHeader::EndTime>();
}

}  // namespace

uint32_t repairDefaultEndTimes(SectorReader& sectors, std::span<uint8_t> table, uint32_t count) {
    uint32_t repairedEnd = 0;
    const uint32_t rows = static_cast<uint32_t>(std::min<size_t>(count, table.size() / TEntryRow::kBytes));
    for (uint32_t i = 0; i < rows; ++i) {
        const std::span<uint8_t> row = table.subspan(size_t(i) * TEntryRow::kBytes, TEntryRow::kBytes);
        // Most rows are whole: only their end year is looked at.
        const std::optional<uint16_t> endYear =
            records::ByteReader(row).field<&TRecTime::Year>(records::kFieldOffset<&TEntryRow::EndTime>);
        if (!endYear || (*endYear >= kFirstPlausibleYear && *endYear <= kLastPlausibleYear)) continue;
        std::optional<TEntryRow> entry = TEntryRow::read(row);
        if (!entry) continue;
        platform::trace("Error\r\n");
        repairedEnd = entry->LastSector;
        // The row's last sector lies in the recording's last block, whose header carries the end time.
        const uint64_t lastBlock = records::blockHolding(entry->LastSector, entry->FirstSector);
        const std::optional<TRecTime> end = headerEndTime(sectors, static_cast<uint32_t>(lastBlock));
        if (!end) continue;
        const uint8_t type = entry->EndTime.Type;  // the row's own type byte stays
        entry->EndTime = *end;
        entry->EndTime.Type = type;
        entry->write(row.data());
    }
    return repairedEnd;
}

}  // namespace storage
