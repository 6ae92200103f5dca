// Fuzz target for the index loaders, the header and record readers, the
// open-block repair, the 5802 stream walk and the time searches, all over one drive
// made of the sectors the input names. The input's first 32 bytes place the
// areas and choose where the reads and searches look.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "storage/DriveSectorReader.h"
#include "storage/EntryTimeSearch.h"
#include "storage/MemoryStream.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/families/WideDiskFamily.h"
#include "storage/fuzz/SectorRecords.h"
#include "storage/gorsel/StreamWalk.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace {

// The window is 64 sectors of 512 bytes (32 KB), handed to the stream time search as its read
// buffer. The three limits below cap the headers, rows and alarms the 5802 walk takes per input.
constexpr uint32_t kSearchWindowSectors = 64;
constexpr uint32_t kMaxWalkHeaders = 4096;
constexpr size_t kMaxRows = 64;
constexpr size_t kMaxAlarms = 64;

// The 32 set-up bytes, little-endian: six u32 at 0 to 20, parts and part at 24 and 26, flags and
// searchSeconds at 28 and 29, and maxpos at 30. Together they fill exactly kSetupBytes, so every
// dereference in read finds its bytes.
struct Setup {
    uint32_t indexSector, area1Base, area2Base, area2IndexOffset, area2Size, readSector;
    uint16_t parts, part;
    uint8_t flags;
    uint8_t searchSeconds;
    uint16_t maxpos;

    static Setup read(const uint8_t* p) {
        const records::ByteReader r({p, fuzz::kSetupBytes});
        return {*r.u32le(0), *r.u32le(4), *r.u32le(8), *r.u32le(12), *r.u32le(16), *r.u32le(20),
                *r.u16le(24), *r.u16le(26), *r.u8(28), *r.u8(29), *r.u16le(30)};
    }
};

// Places drive 0's areas from the set-up, reducing each base modulo the drive size so that it
// points inside the drive. It then runs the default and the wide loader over the same table. The
// wide loader resets count itself, so its result replaces the default one.
void loadIndexes(TNoxTool& tool, const Setup& s) {
    // Static and sized for kEntryTableRows wide rows, so it is allocated once for the whole run
    // and reused by every input.
    static std::vector<uint8_t> table(TNoxTool::kEntryTableRows * sizeof(TEntryRowWide));
    TDriveArea& area = tool.DriveArea[0];
    area.IndexSector = s.indexSector % fuzz::kDriveSectors;
    area.Area1Base = s.area1Base % fuzz::kDriveSectors;
    // Area 1 is given the whole drive as its size, whatever its base.
    area.Area1Size = fuzz::kDriveSectors;
    area.Area2Base = s.area2Base % fuzz::kDriveSectors;
    // The area 2 offset and size go in as the input gives them, not reduced, so the loaders meet
    // any value here.
    area.Area2IndexOffset = s.area2IndexOffset;
    area.Area2Size = s.area2Size;
    uint32_t count = 0;
    storage::LoadEntryTable(tool, 0, table, count);
    storage::LoadWideEntryTable(tool, 0, table, count);
}

void readRecords(TNoxTool& tool, const Setup& s) {
    const uint32_t lba = s.readSector % fuzz::kDriveSectors;
    // As recognition leaves the drive: no family, the wide family or the 5802 family.
    const storage::RecorderFamily* const kFamilies[] = {nullptr, &storage::kWideDiskFamily,
                                                        &storage::kDisk5802Family, &storage::kWideDiskFamily};
    // Two flag bits choose the family: 0 none, 1 and 3 the wide family, 2 the 5802 family. The
    // table has four entries, so every value of flags & 3 indexes it. The family stays set on the
    // tool for searchEntry, which runs next.
    tool.DriveFamily[0] = kFamilies[s.flags & 3];
    std::vector<uint8_t> header(2060);
    TRecordingFacts facts;
    tool.ReadBlockHeader(header, 0, lba, facts);
    tool.ReadBlockHeaderNvr(header, 0, lba);
    MemoryStream stream;
    // The picture is read at the header's first item offset, or at the block's own sector when the
    // header names none.
    const uint32_t firstItem = TBlockHeader::itemOffsetIn(header, 0).value_or(0);
    tool.ReadPicture(0, lba + firstItem, stream, facts);
    tool.ReadRecord(0, lba, stream);
    tool.ReadRecordPartToStream(0, lba, stream, s.parts, s.part);
    uint32_t stamp = 0;
    tool.ReadRecordToStream(0, lba, stream, stamp);
    tool.ReadSectorsToStream(0, lba, stream, s.parts);
}

TDateTime momentOr(std::optional<TDateTime> moment, TDateTime fallback) { return moment ? *moment : fallback; }

// Takes the search's time bounds from the block header at readSector. When a time does not unpack,
// fixed moments one apart are used instead, so the search still runs.
void searchEntry(TNoxTool& tool, const Setup& s) {
    std::vector<uint8_t> header(2060);
    const uint32_t first = s.readSector % fuzz::kDriveSectors;
    TRecordingFacts facts;
    tool.ReadBlockHeader(header, 0, first, facts);
    const records::ByteReader fields(header);
    const TRecTime startTime = *fields.field<&TBlockHeader::StartTime>();
    const TRecTime endTime = *fields.field<&TBlockHeader::EndTime>();
    const TDateTime start = momentOr(PackedToDateTime2(startTime.dateHalf(), startTime.timeHalf()), 38000);
    const TDateTime end = momentOr(PackedToDateTime2(endTime.dateHalf(), endTime.timeHalf()), 38001);
    const EntrySearchContext context{tool, header, nullptr, facts};
    // The claim: as many blocks as the positions name, 300 a block.
    const uint32_t last = first + s.maxpos / 300 * records::kBlockSectors;
    // With 300 positions a block, maxpos 1000 gives 1000 / 300 = 3 whole blocks, so last is first
    // + 3 * kBlockSectors; below 300, last equals first. The moment sought is start plus
    // searchSeconds as a fraction of a day, 0 to 255 seconds.
    SearchDiskEntryTime(
        context, 0, true,
        {.firstSector = first, .lastSector = last, .start = start, .end = end, .t = start + s.searchSeconds / 86400.0});
}

// Walks the 5802 chain directly over the in-memory drive, not through the tool; a short read ends
// the walk at that sector by returning nullptr. Each listed recording is then searched for a
// moment inside it. A last search runs from area1Base to readSector, a range that may run
// backwards, with fixed times.
void walkAndSeek(TNoxTool& tool, MemoryDrives& drives, const Setup& s) {
    std::array<uint8_t, 512> sector{};
    const gorsel::StreamListing listing = gorsel::walkStream(
        [&drives, &sector](uint32_t lba) -> const uint8_t* {
            return drives.read(0, uint64_t(lba) * 512, sector.data(), 512) == 512 ? sector.data() : nullptr;
        },
        fuzz::kDriveSectors, {.maxHeaders = kMaxWalkHeaders, .maxRows = kMaxRows, .maxAlarms = kMaxAlarms});
    std::vector<uint8_t> window(kSearchWindowSectors * 512);
    std::array<uint8_t, 512> streamHeader{};
    const StreamSearchBuffers buffers{window, streamHeader};
    DriveSectorReader sectors(tool, 0);
    for (const TEntryRow5802& row : listing.rows) {
        const TDateTime start = momentOr(PackedToDateTime(row.StartTime.firstHalf(), row.StartTime.secondHalf()), 1);
        const TDateTime end = momentOr(PackedToDateTime(row.EndTime.firstHalf(), row.EndTime.secondHalf()), 2);
        SearchDiskStreamTime(sectors, buffers, row.FirstSector, row.LastSector, start, end,
                             start + s.searchSeconds / 86400.0);
    }
    SearchDiskStreamTime(sectors, buffers, s.area1Base % fuzz::kDriveSectors, s.readSector % fuzz::kDriveSectors, 1,
                         2, 1.5);
}

}  // namespace

// Inputs shorter than the set-up block are ignored. The steps run in order: the index loaders need
// the areas placed, readRecords sets the family that searchEntry reads with, and the walk comes
// last.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < fuzz::kSetupBytes) return 0;
    const Setup setup = Setup::read(data);
    // One drive and one disk access object for the whole run, as in the
    // program; each input starts them afresh where it matters.
    static fuzz::FuzzDisk disk;
    static TNoxTool tool(disk.drives());
    disk.load({data + fuzz::kSetupBytes, size - fuzz::kSetupBytes});
    // The static tool keeps a header cache and a 5802 list across inputs; both are cleared so no
    // input reads what the one before left.
    tool.dropHeaderCache();
    tool.listFrom5802 = nullptr;
    loadIndexes(tool, setup);
    readRecords(tool, setup);
    searchEntry(tool, setup);
    walkAndSeek(tool, disk.drives(), setup);
    return 0;
}
