// The library's entries: walk the drive's stream and copy out what fits.
#include "storage/gorsel/Gorsel.h"

#include <algorithm>

#include "platform/RawDrives.h"
#include "platform/Trace.h"
#include "storage/gorsel/DriveSectorRuns.h"
#include "storage/gorsel/StreamWalk.h"

namespace {

// The only layout the library accepts, and the result returned when the progress callback stopped
// the walk.
constexpr int kLayout = 1;
constexpr int kStopped = -2;

// The drive's size in whole sectors: 0 when it cannot be had, and held at UINT32_MAX for drives
// larger than 32-bit sector numbers reach.
uint32_t driveSectors(int drive) {
    const int64_t bytes = platform::driveSizeBytes(drive);
    if (bytes <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(bytes / 512, UINT32_MAX));
}

// Writes as many whole records as the room holds, each through its own write, and returns the
// bytes written. A room of 400 bytes for 184-byte rows gives 2 rows, 368 bytes.
template <typename Record>
unsigned int copyOut(const std::vector<Record>& records, void* buffer, unsigned int roomBytes) {
    const size_t fit = std::min<size_t>(records.size(), roomBytes / sizeof(Record));
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < fit; ++i) records[i].write(out + i * sizeof(Record));
    return static_cast<unsigned int>(fit * sizeof(Record));
}

// Returns an empty report when no callback is given; otherwise a callback result of 0 asks the
// walk to stop.
gorsel::ProgressReport progressReport(QuillonListProgress progress, void* context) {
    if (!progress) return {};
    return [progress, context](const gorsel::WalkProgress& p) { return progress(context, p.sector, p.diskSectors) != 0; };
}

}  // namespace

extern "C" int GetQuillonListFrom5802WithProgress(int drive, void* rows, unsigned int* rowBytes, void* alarms,
                                                  unsigned int* alarmBytes, int layout, int options,
                                                  QuillonListProgress progress, void* context) {
    if (!rows || !rowBytes || !alarms || !alarmBytes || layout != kLayout || options != 0) return -1;
    // The rooms are saved before both counts are zeroed, so every return below that copies nothing
    // reports 0 bytes.
    const unsigned int rowRoom = *rowBytes;
    const unsigned int alarmRoom = *alarmBytes;
    *rowBytes = 0;
    *alarmBytes = 0;
    gorsel::WalkLimits limits;
    // The walk's limits follow the rooms, so it keeps no more rows and alarms than can be copied
    // out and counts the rest.
    limits.maxRows = rowRoom / sizeof(TEntryRow5802);
    limits.maxAlarms = alarmRoom / sizeof(TAlarmRecord5802);
    gorsel::DriveSectorRuns sectors(drive);
    const gorsel::StreamListing listing =
        gorsel::walkStream([&sectors](uint32_t lba) { return sectors.sector(lba); }, driveSectors(drive), limits,
                           progressReport(progress, context));
    // A drive without the 5802 mark gives 0. A stopped walk gives -2 before anything is copied, so
    // both counts stay 0.
    if (!listing.disk5802) return 0;
    if (listing.stopped) return kStopped;
    if (listing.rowsLeftOut > 0 || listing.alarmsLeftOut > 0) {
        platform::trace("5802 list of drive %d: %u recordings and %u alarms beyond the room left out\n", drive,
                        listing.rowsLeftOut, listing.alarmsLeftOut);
    }
    *rowBytes = copyOut(listing.rows, rows, rowRoom);
    *alarmBytes = copyOut(listing.alarms, alarms, alarmRoom);
    return 1;
}

extern "C" int GetQuillonListFrom5802(int drive, void* rows, unsigned int* rowBytes, void* alarms,
                                      unsigned int* alarmBytes, int layout, int options) {
    // The plain call is the progress call with no callback.
    return GetQuillonListFrom5802WithProgress(drive, rows, rowBytes, alarms, alarmBytes, layout, options, nullptr,
                                              nullptr);
}
