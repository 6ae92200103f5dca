// The recording an export dialog was opened on, as the dialog and each of its
// concerns go by it: the request, whether it is a recording file's, the
// export family, what the dialog does for that family, and the record format
// on show when the dialog opened. It is
// fixed for the dialog's life; each concern holds it as its own base.
#pragma once

#include <cstdint>

#include "export/ExportJob.h"
#include "shell/export/ExportDialogFamily.h"
#include "storage/RecorderFamily.h"
#include "storage/records/BlockRecords.h"

namespace shell {

struct ExportDialogHost;

class ExportRecording {
public:
    // The recording of a dialog opened on the request: the family is the
    // disk's in Disk Mode, the recording file's kind in File Mode, and the
    // record format the one on show.
    static ExportRecording openedOn(const ExportDialogHost& host, const exporting::TExportRequest& request);

    ExportRecording(const exporting::TExportRequest& request, const storage::RecorderFamily& family,
                    const ExportDialogFamily& exportFamily, int32_t recordFormat)
        : request_(request), family_(&family), exportFamily_(&exportFamily), RecordFormat(recordFormat) {}

protected:
    exporting::TExportRequest request_;
    // The export family of the recording, as the job is given it: the disk's
    // in Disk Mode, the recording file's kind in File Mode.
    const storage::RecorderFamily* family_;
    // What the dialog does differently for that family.
    const ExportDialogFamily* exportFamily_;
    // The record format of the recording on show when the dialog opened,
    // which the searches and the job go by whatever the previews read.
    int32_t RecordFormat = 0;
    bool mpeg4() const { return RecordFormat == records::kMpeg4RecordFormat; }
};

}  // namespace shell
