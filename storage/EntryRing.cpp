// Bulk reads of ring slots.
#include "storage/EntryRing.h"

#include <algorithm>
#include <memory>

#include "storage/SectorReader.h"
#include "storage/records/IndexRecords.h"

namespace entryring {
namespace {

constexpr uint32_t kSlots = records::kEntryRingSlots;

// Copies the contiguous slots [first, first + n) and returns the rows delivered.
uint32_t readRun(SectorReader& sectors, uint32_t ringStart, uint32_t rowBytes, uint32_t first, uint32_t n,
                 std::span<uint8_t> out) {
    const uint32_t rowsPerSector = SectorReader::kSectorBytes / rowBytes;
    const uint32_t firstSector = first / rowsPerSector;
    const uint32_t lastSector = (first + n - 1) / rowsPerSector;
    const uint64_t lba = uint64_t(ringStart) + firstSector;
    if (lba > UINT32_MAX) return 0;
    // Every byte is written by the read (zeros past what the drive gave), so
    // the buffer needs no clearing first.
    const size_t runBytes = size_t(lastSector - firstSector + 1) * SectorReader::kSectorBytes;
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[runBytes]);
    const std::span<uint8_t> run(buffer.get(), runBytes);
    const size_t transferred = sectors.read(static_cast<uint32_t>(lba), run);
    const size_t skip = size_t(first % rowsPerSector) * rowBytes;
    const size_t whole = transferred > skip ? (transferred - skip) / rowBytes : 0;
    const uint32_t delivered = static_cast<uint32_t>(std::min<size_t>(n, whole));
    std::copy_n(run.data() + skip, size_t(delivered) * rowBytes, out.data());
    return delivered;
}

}  // namespace

RingRows rowsBetween(uint32_t head, uint32_t tail) {
    if (head > kSlots || tail > kSlots || head == tail) return {};
    // A tail of 3001 stands where slot 0 follows slot 3000.
    const uint32_t start = tail % kSlots;
    if (tail < head) return {start, head - tail};
    return {start, kSlots - (tail - head)};
}

uint32_t readRows(SectorReader& sectors, uint32_t ringStart, uint32_t rowBytes, RingRows rows,
                  std::span<uint8_t> out) {
    if (rowBytes == 0 || rowBytes > SectorReader::kSectorBytes || rows.tail >= kSlots) return 0;
    const uint32_t room = static_cast<uint32_t>(std::min<size_t>(out.size() / rowBytes, kSlots));
    const uint32_t count = std::min({rows.count, kSlots, room});
    if (count == 0) return 0;
    const uint32_t firstRun = std::min(count, kSlots - rows.tail);
    const uint32_t got = readRun(sectors, ringStart, rowBytes, rows.tail, firstRun, out);
    if (got < firstRun || firstRun == count) return got;
    return got + readRun(sectors, ringStart, rowBytes, 0, count - firstRun, out.subspan(size_t(got) * rowBytes));
}

}  // namespace entryring
