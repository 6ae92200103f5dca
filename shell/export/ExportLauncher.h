// Launching exports: the request the export button hands the dialog for the
// recording on show, and Export All, which opens one dialog after the other
// for every row of a default-format disk's list. A request carries copies of
// the rows, never pointers into the source's tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "export/ExportJob.h"
#include "shell/export/ExportDialogHost.h"
#include "shell/state/MarletExport.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletView.h"
#include "shell/state/MarletWindow.h"

class QWidget;

namespace shell {

// The export request of the recording on show (none without a row;
// channelMissing when the recording lacks the chosen camera).
struct ExportLaunch {
    std::optional<exporting::TExportRequest> request{};
    bool channelMissing = false;
};

class ExportLauncher {
public:
    // A disk family's request (shell/families/): the request completed with
    // the source's row on show, for the camera chosen (0 all).
    using RowRequest = ExportLaunch (*)(const MarletSource& source, int32_t selChannel,
                                        exporting::TExportRequest request);
    // A copy of a row of the source's tables; none for an empty one.
    template <class Row>
    static std::optional<Row> rowCopy(std::span<const uint8_t> bytes) {
        return bytes.empty() ? std::nullopt : Row::read(bytes);
    }
    // The request, or none with channelMissing when the chosen camera is not
    // among those the recording's mask holds.
    static ExportLaunch requestForChannels(const exporting::TExportRequest& request, uint32_t channelMask,
                                           int32_t selChannel);

    // The main form as the launch sees it.
    struct Site {
        QWidget* parent = nullptr;  // the save dialog's owner
        MarletExport& exportState;  // the batch, and the folder Export All starts in
        const MarletWindow& window;  // the start folder, when the setting's cannot be written to
        const MarletSource& source;  // the disk, the rows and the recording file on show
        const MarletView& view;      // the camera chosen and the multiplexer on show
        const int32_t& videoStandard;
        std::function<bool()> fileMode;
        std::function<void()> pause;  // playback paused before a dialog opens
        // The disk family on show: its request, and whether its recordings
        // copy as recording files (only those are exported all at once).
        std::function<RowRequest()> diskRowRequest;
        std::function<bool()> copiesRecordingFiles;
        // The disk list's row marked and made current without drawing.
        std::function<void(int32_t row)> selectDiskRow;
        // The File Mode list's row made current again without drawing.
        std::function<void()> reselectFile;
        std::function<ExportDialogHost()> dialogHost;  // the form as a dialog opened now sees it
    };

    explicit ExportLauncher(Site site);

    // The export button: the dialog for the recording on show, or the box
    // saying it lacks the chosen camera.
    void exportShown();
    // Export All: every row of the chosen type's list into one batch folder,
    // one dialog after the other, until a dialog ends the batch.
    void exportAll();

private:
    // The request for the recording on show.
    ExportLaunch currentExportRequest() const;
    // What every request of the disk or recording file on show carries.
    exporting::TExportRequest sourceRequest() const;
    // The dialog opened for a request and destroyed when it closes.
    void openExportDialog(const exporting::TExportRequest& request);

    Site site_;
};

}  // namespace shell
