// The recording files of a File Mode folder as the viewer meets them: a
// plain file's blocks of pictures, and an NVR file's wide blocks with eight
// cameras in the cells of a split view. Each file's own kind names its row.
#include "shell/export/ExportDialogFamilies.h"
#include "shell/families/RecordingFileFamilies.h"
#include "shell/families/ViewerFamily.h"
#include "shell/playback/BlockSound.h"
#include "storage/RecorderFamily.h"

namespace shell {
namespace {

bool soundInSelectedFile(const MarletSource& source, BlockSoundSource& sound) {
    const TVodFileRow* file = source.selectedFile();
    if (!file) return false;
    sound.filePath = file->FilePath;
    return true;
}

}  // namespace

const ViewerFamily kRecordingFileViewer{.storage = &storage::kRecordingFileFamily,
                                        .fetchRoad = &kRecordingFileRoad,
                                        .played = &PlayedFamilies::kRecordingFile,
                                        .channels = &channelsByPicture,
                                        .timeSearch = &kRecordingFileSearch,
                                        .timeSearchMpeg4 = &kRecordingFileSearch,
                                        .blockSound = &soundInSelectedFile,
                                        .channelNames = nullptr,
                                        .disk = nullptr,
                                        .exportDialog = &kRecordingFileExport};

const ViewerFamily kNvrFileViewer{.storage = &storage::kNvrFileFamily,
                                  .fetchRoad = &kNvrFileRoad,
                                  .played = &PlayedFamilies::kNvrFile,
                                  .channels = &eightWideChannels,
                                  .timeSearch = &kNvrFileSearch,
                                  .timeSearchMpeg4 = &kNvrFileSearch,
                                  .blockSound = &soundInSelectedFile,
                                  .channelNames = nullptr,
                                  .disk = nullptr,
                                  .exportDialog = &kNvrFileExport};

}  // namespace shell
