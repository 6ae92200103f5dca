// What the tests of the 5802 export walks share: a recording the media writer
// puts on a 5802-family disk image, the job the export dialog would hand
// over for a range of its stream positions (with the start header its start
// preview keeps), and the headers and pictures as the writer laid them out.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/ExportJob.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace disk5802test {

// Stream headers of `channels` cameras' pictures of the size.
mediawriter::StreamRecording5802 streamRecording(uint32_t headers, uint8_t channels, uint16_t width = 704,
                                                 uint16_t height = 288);

// A recording on drive 0, a 5802 disk image that QUILLON_DRIVES names while
// the object lives.
struct Disk5802Recording {
    std::string image;
    TEntryRow5802 row{};
    mediawriter::WrittenStream5802 written;
    std::unique_ptr<DriveList> drives;
};
Disk5802Recording write5802Recording(const ScratchDir& scratch, const mediawriter::StreamRecording5802& recording);

// The stream header the export dialog's start preview keeps for the
// position: the recording's header of that index, as the dialog's bars
// count from 0 at the recording's first.
size_t keptHeaderIndex(const Disk5802Recording& recording, int32_t position);

// The positions from first to last of the recording as the range, camera 1,
// into the folder under the prefix.
exporting::ExportJob job5802(const Disk5802Recording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix);
void setPositions(exporting::ExportJob& job, const Disk5802Recording& recording, int32_t first, int32_t last);

// Byte offset of item k of the header written at the sector.
uint64_t itemOffset(uint32_t headerSector, size_t k);
// Byte offset of the field of header h that names the next header's sector.
uint64_t nextHeaderOffset(const Disk5802Recording& recording, size_t h);

// The picture record at the sector, in whole sectors as a read leaves it,
// and its picture as Qt's own decoder gives it (32-bit).
std::vector<uint8_t> recordAt(const std::string& image, uint32_t sector);
QImage pictureOf(const std::vector<uint8_t>& record);
// The sound of the header's audio part as the writer stored it: the sectors
// after the part's own first sector, which counts them.
std::vector<uint8_t> soundOf(const std::string& image, uint32_t headerSector);

}  // namespace disk5802test
