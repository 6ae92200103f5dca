// Save, Cancel and the end of an export: the job made of the dialog's range
// and options, the worker started from the form's factory and heard through
// queued signals, and the end handler that reports the result.
#include "shell/export/ExportSave.h"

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
#include <array>
#include <cstdint>

#include "platform/FolderEntries.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/MessageTexts.h"
#include "shell/export/ExportNaming.h"
#include "shell/export/SnapshotComposer.h"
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

namespace shell {

ExportSave::ExportSave(const ExportRecording& recording, ExportDialogHost form, const exporting::ExportRange& range,
                       Controls controls, Dialog dialog)
    : ExportRecording(recording), form_(std::move(form)), range_(range), controls_(controls),
      dialog_(std::move(dialog)) {}

ExportSave::~ExportSave() = default;

exporting::ExportRange ExportSave::barRange() const {
    exporting::ExportRange range = range_;
    range.StartPosition = controls_.tbStart->value();
    range.EndPosition = controls_.tbEnd->value();
    return range;
}

exporting::ExportRange ExportSave::wholeFileBarRange() const {
    exporting::ExportRange range = wholeFileRange(request_.FileEntry->FileSize);
    range.StartPosition = controls_.tbStart->value();
    range.EndPosition = controls_.tbEnd->value();
    return range;
}

exporting::ExportRange ExportSave::streamRange() const {
    exporting::ExportRange range = barRange();
    if (!request_.Entry5802) return range;
    const StreamBounds bounds = StreamBounds::fromRow5802(*request_.Entry5802);
    const QScrollBar* tbStart = controls_.tbStart;
    const QScrollBar* tbEnd = controls_.tbEnd;
    range.StartPosition = int32_t(StreamBar{bounds, tbStart->minimum()}.headerIndex(tbStart->value()));
    range.EndPosition = int32_t(StreamBar{bounds, tbEnd->minimum()}.headerIndex(tbEnd->value()));
    return range;
}

exporting::ExportJob ExportSave::exportJob() const {
    exporting::ExportJob job;
    job.request = request_;
    job.range = (this->*exportFamily_->jobRange)();
    job.kind = chosenOutput();
    job.RecordFormat = RecordFormat;
    job.family = family_;
    job.SelChannel = form_.view.SelChannel;
    job.OsdOn = form_.view.OsdOn;
    job.path = QFile::encodeName(controls_.edtPath->text()).toStdString();
    job.prefix = QFile::encodeName(controls_.edtPrefix->text()).toStdString();
    job.quality = controls_.tbQuality->value();
    job.size720 = controls_.cbSize720->isChecked();
    job.batch = {.running = form_.exportState.BatchExport == 1,
                 .BatchIndex = form_.exportState.BatchIndex,
                 .BatchCount = form_.exportState.BatchCount,
                 .BatchFolder = QFile::encodeName(form_.exportState.BatchFolder).toStdString()};
    job.overlay = form_.overlayState();
    job.overlayFont = shell::savedPictureFont();
    return job;
}

exporting::ExportKind ExportSave::chosenOutput() const {
    const std::vector<QRadioButton*>& buttons = controls_.outputs;
    const auto checked =
        std::find_if(buttons.begin(), buttons.end(), [](const QRadioButton* button) { return button->isChecked(); });
    return exporting::kindOfRow(size_t(checked - buttons.begin()));
}

void ExportSave::btnSaveClick() {
    // Cancel only asks the worker to stop: Save stays disabled, as Exit does,
    // until the end handler has run.
    if (exporting()) {
        controls_.btnSave->setText(QStringLiteral("Save"));
        controls_.btnSave->setEnabled(false);
        dialog_.EnableControls(true);
        SaveThread->cancel();
        for (QWidget* w : progressControls()) w->hide();
        return;
    }
    const exporting::ExportKind kind = chosenOutput();
    const exporting::OutputKind* output = exporting::outputOf(kind);
    if (!form_.exportState.WorkerFactory || !output) return;
    // The worker names its outputs from the folder and the prefix (a batch
    // row from the batch name, checked when the batch began): a prefix that
    // is not one name inside a folder we may write to starts nothing.
    const bool batchRow = form_.exportState.BatchExport == 1 && output->batchNamed;
    if (!batchRow && (!shell::exportBase(controls_.edtPath->text(), controls_.edtPrefix->text()) ||
                      !platform::isWritableFolder(QFile::encodeName(controls_.edtPath->text()).toStdString()))) {
        ui::showQuillonBox(shell::messageText(shell::MessageText::PathMissing), ui::MessageIcon::Information);
        return;
    }
    storePrefix(kind);
    SaveThread = form_.exportState.WorkerFactory();
    if (!SaveThread) return;
    controls_.btnSave->setText(QStringLiteral("Cancel"));
    dialog_.EnableControls(false);
    connectWorker();
    controls_.lblRTText->show();
    controls_.pbSave->show();
    SaveThread->start(exportJob(), host_);
}

std::array<QWidget*, 4> ExportSave::progressControls() const {
    return {controls_.lblRTText, controls_.pbSave, controls_.Label8, controls_.Label9};
}

void ExportSave::storePrefix(exporting::ExportKind kind) {
    form_.exportState.OutputNames[kind] = controls_.edtPrefix->text();
}

// Every signal reaches the dialog through the event loop, also from a worker
// that reports on the GUI thread, so the end handler never runs inside Save.
void ExportSave::connectWorker() {
    using exporting::ExportWorker;
    const ExportWorker* worker = SaveThread.get();
    const auto queued = Qt::QueuedConnection;
    QObject::connect(worker, &ExportWorker::progressChanged, controls_.pbSave, &QProgressBar::setValue, queued);
    QObject::connect(worker, &ExportWorker::progressShown, controls_.receiver, [this](bool shown) {
        for (QWidget* w : progressControls()) w->setVisible(shown);
    }, queued);
    QObject::connect(worker, &ExportWorker::processingShown, controls_.receiver, [this](bool shown) {
        controls_.Label8->setVisible(shown);
        controls_.Label9->setVisible(shown);
    }, queued);
    QObject::connect(worker, &ExportWorker::saveEnabled, controls_.btnSave, &QPushButton::setEnabled, queued);
    QObject::connect(worker, &ExportWorker::controlsEnabled, controls_.receiver,
                     [this](bool enabled) { dialog_.EnableControls(enabled); }, queued);
    QObject::connect(worker, &ExportWorker::batchOutputNamed, controls_.receiver,
            [this](const QString& path, const QString& prefix, const QString& labelText) {
                controls_.edtPath->setText(path);
                controls_.edtPrefix->setText(prefix);
                controls_.LblAutoExec->setText(controls_.LblAutoExec->text() + labelText);
            }, queued);
    QObject::connect(worker, &ExportWorker::batchEnded, controls_.receiver,
                     [this] { form_.exportState.BatchExport = 0; }, queued);
    QObject::connect(worker, &ExportWorker::telemetryCleared, controls_.receiver, [this] { form_.forgetFix(); }, queued);
    QObject::connect(worker, &ExportWorker::pictureTelemetry, controls_.receiver,
            [this](const telemetry::PictureGpsOutcome& outcome) { form_.handOnTelemetry(outcome); },
            queued);
    QObject::connect(worker, &ExportWorker::finished, controls_.receiver, [this](int32_t result) {
        shell::guardHandler([&] { SaveThdTerminate(result); });
    }, queued);
}

void ExportSave::SaveThdTerminate(int32_t exportResult) {
    // The worker has returned: the dialog is idle again before Exit runs.
    std::unique_ptr<exporting::ExportWorker> ended = std::move(SaveThread);
    if (ended) ended.release()->deleteLater();
    if (exportResult >= 0 && exportResult <= kLastResultWithText) {
        dialog_.btnExitClick(controls_.btnSave);
        const bool batch = form_.exportState.BatchExport == 1;
        if (!batch || exportResult == exporting::kExportCancelled) {
            ui::showQuillonBox(shell::exportResultText(exportResult), ui::MessageIcon::Information);
        }
        if (batch && exportResult == exporting::kExportCancelled) form_.exportState.BatchExport = 0;
    }
    controls_.btnSave->setText(QStringLiteral("Save"));
    controls_.btnSave->setEnabled(bool(form_.exportState.WorkerFactory));
    dialog_.EnableControls(true);
    dialog_.edtPathChange(controls_.edtPath);
}

}  // namespace shell
