// The recording an export dialog is opened on, as the form's state names it.
#include "shell/export/ExportRecording.h"

#include "shell/export/ExportDialogHost.h"

namespace shell {

ExportRecording ExportRecording::openedOn(const ExportDialogHost& host, const exporting::TExportRequest& request) {
    const storage::RecorderFamily* family = &storage::kRecordingFileFamily;
    if (!host.fileMode) {
        family = &host.diskFamily(request.Disk);
    } else if (request.FileEntry) {
        family = &host.fileFamily(*request.FileEntry);
    }
    return ExportRecording(request, *family, host.exportFamily(*family), host.recording.RecordFormat);
}

}  // namespace shell
