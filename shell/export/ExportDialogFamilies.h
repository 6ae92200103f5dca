// The export dialog's row of each family the viewer reads.
#pragma once

#include "shell/export/ExportDialogFamily.h"

namespace shell {

extern const ExportDialogFamily kDefaultDiskExport;
extern const ExportDialogFamily kWideDiskExport;
extern const ExportDialogFamily kDisk5802Export;
extern const ExportDialogFamily kRecordingFileExport;
extern const ExportDialogFamily kNvrFileExport;

}  // namespace shell
