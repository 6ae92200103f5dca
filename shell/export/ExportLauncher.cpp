/*
 * Builds export requests from the form's state through the Site callbacks, and opens and destroys
 * one TExport dialog per request. exportShown serves the recording on show; exportAll picks a
 * batch name, then walks the chosen type's disk rows, selecting each and opening its dialog in
 * turn. The loop rereads BatchExport after each dialog, so a dialog that changes it ends the
 * batch.
 */
#include "shell/export/ExportLauncher.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/FolderEntries.h"
#include "shell/SaveFileDialog.h"
#include "shell/common/MessageTexts.h"
#include "shell/export/ExportLaunchRules.h"
#include "shell/export/ExportNaming.h"
#include "shell/export/TExport.h"
#include "ui/MessageBoxes.h"

namespace shell {

ExportLauncher::ExportLauncher(Site site) : site_(std::move(site)) {}

ExportLaunch ExportLauncher::requestForChannels(const exporting::TExportRequest& request, uint32_t channelMask,
                                                int32_t selChannel) {
    // No request is returned with the flag, so callers see channelMissing first.
    if (!channelRecorded(channelMask, selChannel)) return {.channelMissing = true};
    return {.request = request};
}

void ExportLauncher::exportShown() {
    site_.pause();
    // A single export is never part of a batch: the flag is cleared before any request is built.
    site_.exportState.BatchExport = 0;
    const ExportLaunch launch = currentExportRequest();
    if (launch.channelMissing) {
        ui::showQuillonBox(messageText(MessageText::NoSuchType), ui::MessageIcon::Information);
        return;
    }
    // No row on show: nothing opens and no box is shown.
    if (!launch.request) return;
    openExportDialog(*launch.request);
    if (site_.fileMode()) site_.reselectFile();
}

exporting::TExportRequest ExportLauncher::sourceRequest() const {
    const MarletSource& source = site_.source;
    const int32_t disk = source.CurDisk;
    exporting::TExportRequest request;
    request.Disk = disk;
    request.VideoStandard = site_.videoStandard;
    request.MuxType = site_.view.shownMuxType();
    return request;
}

ExportLaunch ExportLauncher::currentExportRequest() const {
    exporting::TExportRequest request = sourceRequest();
    if (site_.fileMode()) {
        const TVodFileRow* file = site_.source.selectedFile();
        // File Mode needs a selected file, whose row is copied into the request.
        if (!file) return {};
        request.FileEntry = *file;
        return {.request = request};
    }
    // A negative disk means none is on show, so there is no request.
    if (site_.source.CurDisk < 0) return {};
    return site_.diskRowRequest()(site_.source, site_.view.SelChannel, request);
}

void ExportLauncher::openExportDialog(const exporting::TExportRequest& request) {
    TExport dialog(site_.dialogHost(), request);
    dialog.run();
}

void ExportLauncher::exportAll() {
    site_.pause();
    // Row 0 is selected before any check, so this happens even when no batch starts.
    site_.selectDiskRow(0);
    const MarletSource& source = site_.source;
    MarletExport& state = site_.exportState;
    if (site_.fileMode() || source.CurDisk == -1 || !site_.copiesRecordingFiles()) return;
    // A record type outside the table ends the launch; the count is then capped at
    // kIndexListCapacity.
    if (source.CurRecType < 0 || source.CurRecType >= kRecTypeCount) return;
    const int32_t count = std::min(source.DiskIndexCounts[size_t(source.CurRecType)], kIndexListCapacity);
    if (count <= 0) return;
    // An unwritable folder from the settings falls back to the window's start folder before the
    // save dialog opens.
    if (!platform::isWritableFolder(QFile::encodeName(state.ShotDir).toStdString())) state.ShotDir = site_.window.StartDir;
    const QString chosen = chooseSaveFile(
        site_.parent, {.startFolder = state.ShotDir, .defaultName = QString(), .filter = QStringLiteral("AVI files (*.avi)")});
    if (chosen.isEmpty()) return;
    const BatchName name = exportAllName(chosen);
    // Every row's file is named from the batch name: it must be one name in a folder we may write to.
    const QFileInfo batch(name.batchFolder);
    // The batch starts only if exportBase accepts the folder and base name and the folder can be
    // written to.
    if (!exportBase(batch.path(), batch.fileName()) ||
        !platform::isWritableFolder(QFile::encodeName(batch.path()).toStdString())) {
        ui::showQuillonBox(messageText(MessageText::PathMissing), ui::MessageIcon::Information);
        return;
    }
    const RowRequest rowRequest = site_.diskRowRequest();
    state.BatchFolder = name.batchFolder;
    state.BatchExport = 1;
    state.BatchCount = count;
    for (int32_t i = 0; i < count && state.BatchExport == 1; ++i) {
        state.BatchIndex = i;
        site_.selectDiskRow(i);
        // Each row gets a fresh sourceRequest; rows without a request are skipped but still move
        // BatchIndex on.
        const ExportLaunch launch = rowRequest(source, site_.view.SelChannel, sourceRequest());
        if (!launch.request) continue;
        openExportDialog(*launch.request);
    }
}

}  // namespace shell
