// The recorder families as the viewer meets them (shell/families/), one row
// each. Recognition's family of the disk on show, or the kind of the
// recording file in File Mode, names the row.
#include <QRadioButton>

#include <algorithm>
#include <array>

#include "shell/TMarlet.h"
#include "storage/RecorderFamily.h"

namespace {

using shell::ViewerFamily;

const std::array<const ViewerFamily*, 5> kFamilyRows = {&shell::kDefaultDiskViewer, &shell::kWideDiskViewer,
                                                        &shell::kDisk5802Viewer, &shell::kRecordingFileViewer,
                                                        &shell::kNvrFileViewer};

// The row that extends a storage description; the first row for one
// without a row of its own, which no recognition hands out.
const ViewerFamily& rowOf(const storage::RecorderFamily& family) {
    const auto found = std::find_if(kFamilyRows.begin(), kFamilyRows.end(),
                                    [&](const ViewerFamily* row) { return row->storage == &family; });
    return found != kFamilyRows.end() ? **found : *kFamilyRows.front();
}

}  // namespace

const ViewerFamily& TMarlet::familyOfDisk(const storage::RecorderFamily& recognised) { return rowOf(recognised); }

const ViewerFamily& TMarlet::diskFamily() const { return familyOfDisk(NoxTool.familyOf(Source.CurDisk)); }

const ViewerFamily& TMarlet::recordingFamily() const {
    if (!FileMode->isChecked()) return diskFamily();
    const TVodFileRow* file = Source.selectedFile();
    return file ? fileFamily(*file) : rowOf(storage::kRecordingFileFamily);
}

const ViewerFamily& TMarlet::fileFamily(const TVodFileRow& file) { return rowOf(storage::familyOfFile(file)); }
