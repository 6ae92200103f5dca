// What the export dialog and the snapshot do differently for the recordings
// of a family (the rows are in ExportDialogFamilies.h): how far the bars
// reach, which way a bar's move is previewed, how the pictures are composed,
// what the job's range is and what is selected again when the dialog
// closes. The dialog takes the operation from the row it is given and never
// asks which family it is.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "export/ExportJob.h"
#include "shell/export/ExportSides.h"
#include "shell/export/PreviewPlans.h"
#include "shell/export/SnapshotComposer.h"
#include "storage/records/RecTime.h"

namespace shell {

struct ExportDialogHost;
class ExportPreviews;
class ExportSave;
struct PreviewReads;

// A row's start and end times.
struct RowTimes {
    TRecTime start;
    TRecTime end;
};

struct ExportDialogFamily {
    // The last position of the dialog's two bars for the request's recording;
    // the previews read what the recording's blocks reach.
    int64_t (*positionMaximum)(const exporting::TExportRequest& request, ExportPreviews& previews);
    // The previews open covered until a picture is found, and the end's
    // first preview that finds none shows the row's end time.
    bool previewsStartCovered;
    // The start and end searches by date and time serve its MPEG-4
    // recordings, and a picture's time is written into their boxes.
    bool searchBoxes;
    // The times of the request's row that the searches keep within; none
    // where the row carries none for them.
    std::optional<RowTimes> (*rowTimes)(const exporting::TExportRequest& request);
    // The preview of an end whose bar has moved; null where the previews
    // stay as they opened.
    void (ExportPreviews::*followBar)(ExportSide which);
    // Where the previews read the recording: the disk's entry or the recording file.
    const PreviewReads* previewReads;
    // How a picture read for a preview is drawn, and how the snapshot of the
    // picture on show is composed: by how the family's pictures hold its cameras.
    PreviewPlan (*planPreview)(const PreviewChoice& choice);
    std::optional<ShotPlan> (*planSnapshot)(const ShotChoice& choice);
    // What closing the dialog makes current again: the row on show, in the
    // list it is in; null where the selection stays as it is.
    std::function<void()> ExportDialogHost::*reselectOnClose;
    // The range Save hands the worker.
    exporting::ExportRange (ExportSave::*jobRange)() const;
};

}  // namespace shell
