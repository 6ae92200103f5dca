// The snapshot of the picture on show: the record the fetch read for it,
// composed afresh for its recording and camera, encoded and saved behind the
// recorder's own header under the name the operator chose.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "export/ExportJob.h"
#include "shell/state/MarletExport.h"
#include "shell/PictureFetchPorts.h"
#include "shell/export/ExportDialogFamily.h"
#include "shell/state/MarletMpeg4.h"
#include "shell/state/MarletView.h"
#include "shell/state/MarletWindow.h"
#include "storage/RecordingFacts.h"
#include "telemetry/SnapshotOverlay.h"

class QWidget;

namespace shell {

class SnapshotSaver {
public:
    // The main form as the snapshot sees it.
    struct Site {
        QWidget* parent = nullptr;  // the save dialog's and the boxes' owner
        MarletExport& exportState;  // the next snapshot's number and folder
        const MarletWindow& window;  // the start folder, when the setting's cannot be written to
        const MarletView& view;      // the camera, the multiplexer, the compositions and the overlay switch
        const MarletMpeg4& mpeg4;    // the live view's last MPEG-4 frame
        const TRecordingFacts& recording;  // the recording on show, with the facts of the picture on show
        // The picture on show as the fetch read it; none when it could not be read.
        std::function<std::optional<ShownPicture>()> shownPicture;
        // What the export side does for the recording on show's family: it
        // plans the snapshot by how the family's pictures hold its cameras.
        std::function<const ExportDialogFamily&()> exportFamily;
        std::function<QString()> timeText;  // the time label
        std::function<telemetry::SnapshotOverlayState()> overlay;
    };

    explicit SnapshotSaver(Site site);

    // Asks for the file and saves the picture on show into it; a picture that
    // cannot be read is reported, a recording that makes no snapshot saves nothing.
    void save();

private:
    // The snapshot file of the record; none when its recording makes no snapshot.
    std::optional<std::vector<uint8_t>> snapshotFile(std::span<const uint8_t> record, int sizeCode);

    Site site_;
};

}  // namespace shell
