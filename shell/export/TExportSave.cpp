// Save, Cancel and the end of an export: the job made of the dialog's range
// and options, the worker started from the form's factory and heard through
// queued signals, and the end handler that reports the result.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cstdint>

#include "platform/FolderEntries.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/MessageTexts.h"
#include "shell/export/ExportNaming.h"
#include "shell/export/SnapshotComposer.h"
#include "shell/export/TExport.h"
#include "shell/source/SelectionRules.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "ui/MessageBoxes.h"

namespace {

constexpr int32_t kLastResultWithText = 13;

// A recording file of the NVR kind has no previews to set a range: it is
// exported whole, every item of every block the bar reaches, the trailing
// part-block a recorder leaves when it closes a file inside a block too.
exporting::ExportRange wholeFileRange(uint64_t fileBytes) {
    const uint64_t sectors = fileBytes / TNoxTool::kSectorBytes;
    exporting::ExportRange range;
    range.EndBlock = int32_t(std::min<uint64_t>(shell::fileBlockCount(fileBytes), INT32_MAX)) - 1;
    range.EndPicture = int32_t(records::kMaxWideBlockItems) - 1;
    range.EndAddress = uint32_t(std::min<uint64_t>(sectors, UINT32_MAX)) - 1;
    return range;
}

}  // namespace

exporting::ExportJob TExport::exportJob() const {
    exporting::ExportJob job;
    job.request = request_;
    job.range = nvrFile() ? wholeFileRange(request_.FileEntry->FileSize) : range_;
    job.range.StartPosition = tbStart->value();
    job.range.EndPosition = tbEnd->value();
    if (disk5802() && request_.Entry5802) {
        const StreamBounds bounds = StreamBounds::fromRow5802(*request_.Entry5802);
        job.range.StartPosition = int32_t(StreamBar{bounds, tbStart->minimum()}.headerIndex(tbStart->value()));
        job.range.EndPosition = int32_t(StreamBar{bounds, tbEnd->minimum()}.headerIndex(tbEnd->value()));
    }
    job.kind = rbAVI->isChecked()    ? exporting::ExportKind::Avi
               : rbJPEG->isChecked() ? exporting::ExportKind::Jpg
                                     : exporting::ExportKind::Raw;
    job.RecordFormat = RecordFormat;
    job.family = family_;
    job.SelChannel = form_.view.SelChannel;
    job.OsdOn = form_.view.OsdOn;
    job.path = QFile::encodeName(edtPath->text()).toStdString();
    job.prefix = QFile::encodeName(edtPrefix->text()).toStdString();
    job.quality = tbQuality->value();
    job.size720 = cbSize720->isChecked();
    job.batch = {.running = form_.exportState.BatchExport == 1,
                 .BatchIndex = form_.exportState.BatchIndex,
                 .BatchCount = form_.exportState.BatchCount,
                 .BatchFolder = QFile::encodeName(form_.exportState.BatchFolder).toStdString()};
    job.overlay = form_.overlayState();
    job.overlayFont = shell::savedPictureFont();
    return job;
}

void TExport::btnSaveClick(QObject*) {
    // Cancel only asks the worker to stop: Save stays disabled, as Exit does,
    // until the end handler has run.
    if (exporting()) {
        btnSave->setText(QStringLiteral("Save"));
        btnSave->setEnabled(false);
        EnableControls(true);
        SaveThread->cancel();
        for (QWidget* w : std::initializer_list<QWidget*>{lblRTText, pbSave, Label8, Label9}) w->hide();
        return;
    }
    if (!form_.exportState.WorkerFactory) return;
    // The worker names its outputs from the folder and the prefix (a batch
    // row from the batch name, checked when the batch began): a prefix that
    // is not one name inside a folder we may write to starts nothing.
    const bool batchRow = form_.exportState.BatchExport == 1 && rbAVI->isChecked();
    if (!batchRow && (!shell::exportBase(edtPath->text(), edtPrefix->text()) ||
                      !platform::isWritableFolder(QFile::encodeName(edtPath->text()).toStdString()))) {
        ui::showQuillonBox(shell::messageText(shell::MessageText::PathMissing), ui::MessageIcon::Information);
        return;
    }
    storePrefix();
    SaveThread = form_.exportState.WorkerFactory();
    if (!SaveThread) return;
    btnSave->setText(QStringLiteral("Cancel"));
    EnableControls(false);
    connectWorker();
    lblRTText->show();
    pbSave->show();
    SaveThread->start(exportJob(), host_);
}

void TExport::storePrefix() {
    const QString prefix = edtPrefix->text();
    if (rbAVI->isChecked()) {
        form_.exportState.AviFileName = prefix;
    } else if (rbJPEG->isChecked()) {
        form_.exportState.JpegPathName = prefix;
    } else {
        form_.exportState.DataFileName = prefix;
    }
}

// Every signal reaches the dialog through the event loop, also from a worker
// that reports on the GUI thread, so the end handler never runs inside Save.
void TExport::connectWorker() {
    using exporting::ExportWorker;
    const ExportWorker* worker = SaveThread.get();
    const auto queued = Qt::QueuedConnection;
    connect(worker, &ExportWorker::progressChanged, pbSave, &QProgressBar::setValue, queued);
    connect(worker, &ExportWorker::progressShown, this, [this](bool shown) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblRTText, pbSave, Label8, Label9}) w->setVisible(shown);
    }, queued);
    connect(worker, &ExportWorker::processingShown, this, [this](bool shown) {
        Label8->setVisible(shown);
        Label9->setVisible(shown);
    }, queued);
    connect(worker, &ExportWorker::saveEnabled, btnSave, &QPushButton::setEnabled, queued);
    connect(worker, &ExportWorker::controlsEnabled, this, [this](bool enabled) { EnableControls(enabled); }, queued);
    connect(worker, &ExportWorker::batchOutputNamed, this,
            [this](const QString& path, const QString& prefix, const QString& labelText) {
                edtPath->setText(path);
                edtPrefix->setText(prefix);
                LblAutoExec->setText(LblAutoExec->text() + labelText);
            }, queued);
    connect(worker, &ExportWorker::batchEnded, this, [this] { form_.exportState.BatchExport = 0; }, queued);
    connect(worker, &ExportWorker::telemetryCleared, this, [this] { form_.forgetFix(); }, queued);
    connect(worker, &ExportWorker::pictureTelemetry, this,
            [this](const telemetry::PictureGpsOutcome& outcome) { form_.handOnTelemetry(outcome); },
            queued);
    connect(worker, &ExportWorker::finished, this, [this](int32_t result) {
        shell::guardHandler([&] { SaveThdTerminate(result); });
    }, queued);
}

void TExport::SaveThdTerminate(int32_t exportResult) {
    // The worker has returned: the dialog is idle again before Exit runs.
    std::unique_ptr<exporting::ExportWorker> ended = std::move(SaveThread);
    if (ended) ended.release()->deleteLater();
    if (exportResult >= 0 && exportResult <= kLastResultWithText) {
        btnExitClick(btnSave);
        const bool batch = form_.exportState.BatchExport == 1;
        if (!batch || exportResult == exporting::kExportCancelled) {
            ui::showQuillonBox(shell::exportResultText(exportResult), ui::MessageIcon::Information);
        }
        if (batch && exportResult == exporting::kExportCancelled) form_.exportState.BatchExport = 0;
    }
    btnSave->setText(QStringLiteral("Save"));
    btnSave->setEnabled(bool(form_.exportState.WorkerFactory));
    EnableControls(true);
    edtPathChange(edtPath);
}
