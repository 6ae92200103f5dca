// The main form as the export dialog sees it: the export settings and batch
// it writes, the channel, overlay, search and folder facts it reads, the
// telemetry the worker's pictures hand on, and the selection it asks for
// when it closes. The form makes one for each dialog it opens.
#pragma once

#include <functional>

#include "export/ExportJob.h"
#include "shell/export/ExportDialogFamily.h"
#include "shell/state/MarletExport.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletView.h"
#include "shell/state/MarletWindow.h"
#include "storage/RecordingFacts.h"
#include "telemetry/PictureGps.h"
#include "telemetry/SnapshotOverlay.h"

class QWidget;
struct TVodFileRow;

namespace shell {

struct ExportDialogHost {
    QWidget* owner = nullptr;  // the dialog's parent
    MarletExport& exportState;  // folders, names, kind, size, the batch and the worker's maker
    const MarletView& view;      // the channel chosen and the time overlay switch
    const MarletSource& source;  // whether a search may say "No match found !"
    const MarletWindow& window;  // the start folder, where files go when a setting names none we may write to
    const TRecordingFacts& recording;  // the recording on show, whose facts the previews start from
    bool fileMode = false;  // File Mode: the recording file decides the family
    // The family of a disk as recognition found it.
    std::function<const storage::RecorderFamily&(int disk)> diskFamily;
    // The family of a recording file: plain or NVR.
    std::function<const storage::RecorderFamily&(const TVodFileRow& file)> fileFamily;
    // What the dialog does differently for a family.
    std::function<const ExportDialogFamily&(const storage::RecorderFamily& family)> exportFamily;
    std::function<telemetry::SnapshotOverlayState()> overlayState;  // what a saved picture's overlay draws
    std::function<void()> forgetFix;
    std::function<void(const telemetry::PictureGpsOutcome& outcome)> handOnTelemetry;
    // The row on show made current again without drawing, in the disk's
    // list or in the File Mode list.
    std::function<void()> reselectDiskRow;
    std::function<void()> reselectFileRow;
};

}  // namespace shell
