// The library's one entry: walk the drive's stream and copy out what fits.
#include "storage/gorsel/Gorsel.h"

#include <algorithm>
#include <cstring>

#include "platform/RawDrives.h"
#include "storage/gorsel/StreamWalk.h"

namespace {

constexpr int kLayout = 1;

bool readDriveSector(int drive, uint32_t lba, uint8_t* sector) {
    return platform::readDrive(drive, uint64_t(lba) * 512, sector, 512) == 512;
}

uint32_t driveSectors(int drive) {
    const int64_t bytes = platform::driveSizeBytes(drive);
    if (bytes <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(bytes / 512, UINT32_MAX));
}

template <typename Record>
unsigned int copyOut(const std::vector<Record>& records, void* buffer, unsigned int roomBytes) {
    const size_t fit = std::min<size_t>(records.size(), roomBytes / sizeof(Record));
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < fit; ++i) records[i].write(out + i * sizeof(Record));
    return static_cast<unsigned int>(fit * sizeof(Record));
}

}  // namespace

extern "C" int GetQuillonListFrom5802(int drive, void* rows, unsigned int* rowBytes, void* alarms,
                                      unsigned int* alarmBytes, int layout, int options) {
    if (!rows || !rowBytes || !alarms || !alarmBytes || layout != kLayout || options != 0) return -1;
    const unsigned int rowRoom = *rowBytes;
    const unsigned int alarmRoom = *alarmBytes;
    *rowBytes = 0;
    *alarmBytes = 0;
    const gorsel::StreamListing listing = gorsel::walkStream(
        [drive](uint32_t lba, uint8_t* sector) { return readDriveSector(drive, lba, sector); }, driveSectors(drive));
    if (!listing.disk5802) return 0;
    *rowBytes = copyOut(listing.rows, rows, rowRoom);
    *alarmBytes = copyOut(listing.alarms, alarms, alarmRoom);
    return 1;
}
