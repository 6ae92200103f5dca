// What the tests of the wide-disk export walks share: a recording of up to
// eight interleaved cameras on a wide-format disk image that QUILLON_DRIVES
// names, its pictures as recorded, the job the dialog would hand over for it
// or for such blocks in a recording file of the NVR kind, and patches of its
// item times and stamps.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/ExportJob.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Recording.h"

namespace widetest {

struct WideRecording {
    std::string image;
    TEntryRowWide row{};
    mediawriter::WrittenRecording written;
    std::unique_ptr<DriveList> drives;
};
WideRecording writeWideRecording(const ScratchDir& scratch, const mediawriter::Recording& recording);

// Eight cameras taking turns, with an audio record in each block as the
// media writer lays them out: the camera of the block's first picture.
mediawriter::Recording eightCameras(uint16_t width, uint16_t height, uint32_t pictures, uint32_t perBlock);
// One camera at 8 pictures a second, no sound.
mediawriter::Recording oneCamera(uint16_t width, uint16_t height, uint32_t pictures);
// Picture k of the recording as recorded, decoded by Qt.
QImage recordedPicture(const mediawriter::Recording& recording, size_t k);

// The whole recording as the range, camera 1 chosen.
exporting::ExportJob wideJob(const WideRecording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix);
// A recording file of the NVR kind whole, as the dialog hands over the range
// of a file of this kind, which has no previews; camera 2 chosen, into the
// folder under the prefix "clip".
exporting::ExportJob nvrFileJob(const std::string& path, exporting::ExportKind kind, const std::string& folder);

// Where picture k of the recording (counted over every camera) is listed.
struct ListedPicture {
    size_t block;
    uint32_t item;
    uint32_t sector;
    uint8_t channel;  // 1-based
};
ListedPicture listedPicture(const mediawriter::WrittenRecording& written, size_t k);
// The pictures of a camera, in recording order.
std::vector<size_t> picturesOf(const mediawriter::WrittenRecording& written, uint8_t channel);

// Patches the image: a block's item count, an item's time value; the stamp
// of a picture record or of a block's audio record.
void setItemCount(const WideRecording& recording, size_t block, uint32_t count);
void setItemTime(const WideRecording& recording, size_t block, uint32_t item, int32_t time);
void setPictureStamp(const WideRecording& recording, size_t k, uint32_t stamp);
void setAudioStamp(const WideRecording& recording, size_t block, uint32_t stamp);
// The audio bytes of a block's record, as the image holds them.
std::vector<uint8_t> audioOf(const WideRecording& recording, size_t block);

}  // namespace widetest
