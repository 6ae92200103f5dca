// The export dialog's life cycle and options: its concerns made and handed
// their controls, the handlers bound, the ranges of the two scroll bars, the
// kind, size, folder and name, the proposed numbers, the hidden step buttons,
// and Exit. The handlers of the previews, searches and Save forward to their
// concerns.
#include "shell/export/TExport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

#include <utility>

#include "platform/FolderEntries.h"
#include "platform/window/WindowPlace.h"
#include "shell/FolderDialog.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "shell/export/ExportNaming.h"

using shell::guarded;

namespace {

constexpr int kQualityStart = 3;
// The names of the folders the proposed folder number counts.
const QString kNumberedFolders = QStringLiteral("????");

// The names of the files of the output the proposed file number counts.
QString numberedFiles(const exporting::OutputKind& output) {
    return QStringLiteral("????") + QString::fromLatin1(output.extension);
}

// The extension as the dialog shows it after the name, its letters spaced
// out: ". a v i".
QString spacedOut(const char* extension) {
    QStringList letters;
    for (const char* letter = extension; *letter != 0; ++letter) letters.append(QString(QLatin1Char(*letter)));
    return letters.join(QLatin1Char(' '));
}

// The number of positions a scroll bar has, as the dialog's maximum; Qt keeps a maximum below 0 at 0.
int clampedMaximum(int64_t maximum) { return int(std::clamp<int64_t>(maximum, 0, INT32_MAX)); }

}  // namespace

TExport::TExport(shell::ExportDialogHost Owner, const exporting::TExportRequest& request)
    : QDialog(Owner.owner), shell::ExportRecording(openedOn(Owner, request)), form_(std::move(Owner)) {
    createControls();
    createConcerns();
    bindHandlers();
    FormCreate(this);
}

TExport::~TExport() = default;

void TExport::run() {
    if (closed_) return;
    placeOverOwner();
    exec();
}

// Over the middle of the main form, where the form is now: the toolkit's own
// placement of a dialog goes by the place it last heard of for its parent,
// which a frameless window that the window system moved may not be.
void TExport::placeOverOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) return;
    const QRect over = platform::windowPlace(owner->windowHandle()).value_or(owner->geometry());
    move(over.x() + (over.width() - width()) / 2, over.y() + (over.height() - height()) / 2);
}

void TExport::createConcerns() {
    using shell::ExportSideControls;
    const shell::ExportRecording& recording = *this;
    previews_ = std::make_unique<shell::ExportPreviews>(
        recording, form_.view, form_.recording,
        shell::ExportPreviews::Controls{
            .start = ExportSideControls{tbStart, startPicture, imgStart, lblStart, lblStart2, Shape1},
            .end = ExportSideControls{tbEnd, endPicture, imgEnd, lblEnd, lblEnd2, Shape2},
            .startCaption = Label2,
            .endCaption = Label5});
    search_ = std::make_unique<shell::ExportSearch>(recording, form_.source, *previews_,
                                                    shell::ExportSearch::Bars{.tbStart = tbStart, .tbEnd = tbEnd});
    save_ = std::make_unique<shell::ExportSave>(
        recording, form_, previews_->range(),
        shell::ExportSave::Controls{.receiver = this,
                                    .tbStart = tbStart,
                                    .tbEnd = tbEnd,
                                    .outputs = outputButtons,
                                    .edtPath = edtPath,
                                    .edtPrefix = edtPrefix,
                                    .tbQuality = tbQuality,
                                    .cbSize720 = cbSize720,
                                    .btnSave = btnSave,
                                    .lblRTText = lblRTText,
                                    .pbSave = pbSave,
                                    .Label8 = Label8,
                                    .Label9 = Label9,
                                    .LblAutoExec = LblAutoExec},
        shell::ExportSave::Dialog{.EnableControls = [this](bool enabled) { EnableControls(enabled); },
                                  .btnExitClick = [this](QObject* Sender) { btnExitClick(Sender); },
                                  .edtPathChange = [this](QObject* Sender) { edtPathChange(Sender); }});
}

void TExport::bindHandlers() {
    connect(tbStart, &QScrollBar::valueChanged, this, guarded([this] { tbVOBSelChange(tbStart); }));
    connect(tbEnd, &QScrollBar::valueChanged, this, guarded([this] { tbVOBSelChange(tbEnd); }));
    connect(tbStart1, &QSlider::valueChanged, this, guarded([this] { tbVOBSel1Change(tbStart1); }));
    connect(tbEnd1, &QSlider::valueChanged, this, guarded([this] { tbVOBSel1Change(tbEnd1); }));
    connect(btnStart, &QPushButton::clicked, this, guarded([this] { ExportStartSearch(btnStart); }));
    connect(btnEnd, &QPushButton::clicked, this, guarded([this] { ExportEndSearch(btnEnd); }));
    connect(btnStartF, &QPushButton::clicked, this, guarded([this] { btnStartFClick(btnStartF); }));
    connect(btnStartB, &QPushButton::clicked, this, guarded([this] { btnStartBClick(btnStartB); }));
    connect(btnEndF, &QPushButton::clicked, this, guarded([this] { btnEndFClick(btnEndF); }));
    connect(btnEndB, &QPushButton::clicked, this, guarded([this] { btnEndBClick(btnEndB); }));
    // A radio button's click runs when it becomes checked, by the operator or by code.
    for (size_t row = 0; row < outputButtons.size(); ++row) {
        connect(outputButtons[row], &QRadioButton::toggled, this, [this, kind = exporting::kindOfRow(row)](bool on) {
            if (on) shell::guardHandler([&] { chooseOutput(kind); });
        });
    }
    connect(cbSize352, &QCheckBox::clicked, this, guarded([this] { cbSize352Click(cbSize352); }));
    connect(cbSize720, &QCheckBox::clicked, this, guarded([this] { cbSize720Click(cbSize720); }));
    connect(edtPath, &QLineEdit::textChanged, this, guarded([this] { edtPathChange(edtPath); }));
    connect(udCount, &QSpinBox::valueChanged, this, guarded([this] { udCountClick(udCount); }));
    connect(medtCount, &QLineEdit::textChanged, this, guarded([this] { medtCountChange(medtCount); }));
    connect(tbQuality, &QSlider::valueChanged, this, guarded([this] { tbQualityChange(tbQuality); }));
    connect(ImgDir, &shell::SkinImage::clicked, this, guarded([this] { btnDirClick(ImgDir); }));
    connect(ImgDir, &shell::SkinImage::mouseDown, this, guarded([this] { ImgDirMouseDown(ImgDir); }));
    connect(ImgDir, &shell::SkinImage::mouseUp, this, guarded([this] { ImgDirMouseUp(ImgDir); }));
    connect(ImgClose, &shell::SkinImage::mouseDown, this, guarded([this] { ImgCloseMouseDown(ImgClose); }));
    connect(ImgClose, &shell::SkinImage::clicked, this, guarded([this] { btnExitClick(ImgClose); }));
    connect(btnExit, &QPushButton::clicked, this, guarded([this] { btnExitClick(btnExit); }));
    connect(btnSave, &QPushButton::clicked, this, guarded([this] { btnSaveClick(btnSave); }));
}

void TExport::FormCreate(QObject*) {
    setScrollRanges();
    if (exportFamily_->searchBoxes && mpeg4()) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblStart2, lblEnd2, btnStart, btnEnd}) w->show();
    }
    tbStart->setValue(1);
    // The end opens on the bar's last position, which the position rule
    // shared with the viewer puts on the recording's last picture, so the
    // range the dialog opens with (and every Export All file) ends there.
    tbEnd->setValue(tbEnd->maximum());
    previews_->StartSearchMoves = 0;
    previews_->EndSearchMoves = 0;
    tbQuality->setRange(1, 10);
    tbQuality->setValue(kQualityStart);
    form_.exportState.ExportKind = int32_t(exporting::ExportKind::Avi);
    outputButton(exporting::ExportKind::Avi)->setChecked(true);
    chooseOutput(exporting::ExportKind::Avi);
    if (form_.exportState.ExportSize == 1) {
        cbSize352Click(cbSize352);
    } else {
        cbSize720Click(cbSize720);
    }
    form_.exportState.AviDir = checkedFolder(form_.exportState.AviDir);
    edtPath->setText(form_.exportState.AviDir);
    proposeNumbers();
    btnSave->setEnabled(bool(form_.exportState.WorkerFactory));
    LblAutoExec->setText(QString());
    if (form_.exportState.BatchExport == 1) {
        LblAutoExec->setText(QStringLiteral("%1 / %2 ").arg(form_.exportState.BatchIndex + 1).arg(form_.exportState.BatchCount));
        btnSaveClick(btnSave);
    }
}

void TExport::setScrollRanges() {
    if (exportFamily_->previewsStartCovered) {
        previews_->FirstEndPreview5802 = 1;
        Shape1->show();
        Shape2->show();
    }
    const int64_t maximum = exportFamily_->positionMaximum(request_, *previews_);
    tbStart->setRange(0, clampedMaximum(maximum));
    tbEnd->setRange(0, clampedMaximum(maximum));
}

// The folder of a setting while it is one we may write to; otherwise the
// start folder, which the setting then keeps.
QString TExport::checkedFolder(QString& setting) const {
    if (!platform::isWritableFolder(QFile::encodeName(setting).toStdString())) setting = form_.window.StartDir;
    return setting;
}

QString TExport::outputBase() const {
    const QString path = edtPath->text();
    return (path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/')) + edtPrefix->text();
}

// The chosen kind's row when its name stands for one file: the proposed
// number then counts such files, else folders of the name.
const exporting::OutputKind* TExport::chosenFileOutput() const {
    const exporting::OutputKind* output = exporting::outputOf(save_->chosenOutput());
    return output && output->naming == exporting::OutputNaming::OneFile ? output : nullptr;
}

void TExport::proposeNumbers() {
    const QString base = outputBase();
    const exporting::OutputKind* file = chosenFileOutput();
    FileNumber = file ? shell::NextFreeFileNumber(base, numberedFiles(*file)) : 0;
    FolderNumber = shell::NextFreeFolderNumber(base, kNumberedFolders);
    showNumber(FileNumber);
}

void TExport::showNumber(int32_t number) {
    const QSignalBlocker blockCount(udCount);
    const QSignalBlocker blockText(medtCount);
    udCount->setValue(number);
    medtCount->setText(QStringLiteral("%1").arg(udCount->value(), 4, 10, QLatin1Char('0')));
}

// The name stands for one file, whose extension shows after it, or for a
// folder of numbered files.
void TExport::chooseOutput(exporting::ExportKind kind) {
    const exporting::OutputKind& output = *exporting::outputOf(kind);
    const bool oneFile = output.naming == exporting::OutputNaming::OneFile;
    QString& folder =
        output.folder == exporting::OutputFolder::Data ? form_.exportState.DataDir : form_.exportState.AviDir;
    edtPath->setText(checkedFolder(folder));
    edtPrefix->setText(form_.exportState.OutputNames[kind]);
    lblPrefix->setText(oneFile ? QStringLiteral("File Name :") : QStringLiteral("File Path :"));
    if (oneFile) showNumber(FileNumber);
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, cbSize352, cbSize720})
        w->setVisible(output.resolution);
    Label10->setVisible(oneFile);
    if (oneFile) Label10->setText(spacedOut(output.extension));
    form_.exportState.ExportKind = int32_t(kind);
    outputButton(kind)->setChecked(true);
}

void TExport::cbSize352Click(QObject*) {
    cbSize352->setChecked(true);
    cbSize720->setChecked(false);
    form_.exportState.ExportSize = 1;
}

void TExport::cbSize720Click(QObject*) {
    cbSize720->setChecked(true);
    cbSize352->setChecked(false);
    form_.exportState.ExportSize = 0;
}

void TExport::btnDirClick(QObject*) {
    const QString folder = shell::chooseFolder(this, QStringLiteral("Select Directory"), edtPath->text());
    if (folder.isEmpty()) return;
    edtPath->setText(folder);
    form_.exportState.AviDir = edtPath->text();
}

void TExport::edtPathChange(QObject*) {
    const QString base = outputBase();
    if (const exporting::OutputKind* file = chosenFileOutput()) {
        FileNumber = shell::NextFreeFileNumber(base, numberedFiles(*file));
        showNumber(FileNumber);
    } else {
        FolderNumber = shell::NextFreeFolderNumber(base, kNumberedFolders);
        showNumber(FolderNumber);
    }
}

void TExport::udCountClick(QObject*) {
    (chosenFileOutput() ? FileNumber : FolderNumber) = udCount->value();
    const QSignalBlocker blockText(medtCount);
    medtCount->setText(QStringLiteral("%1").arg(udCount->value(), 4, 10, QLatin1Char('0')));
}

void TExport::medtCountChange(QObject*) {
    const QString text = medtCount->text().trimmed();
    bool number = false;
    const int value = text.toInt(&number);
    if (text.isEmpty() || !number) return;
    const QSignalBlocker blockCount(udCount);
    udCount->setValue(value);
}

void TExport::tbQualityChange(QObject*) { lblQuality->setText(QString::number(tbQuality->value())); }

void TExport::btnStartFClick(QObject*) { tbStart->setValue(std::max(tbStart->value() - 1, tbStart->minimum())); }

void TExport::btnStartBClick(QObject*) { tbStart->setValue(std::min(tbStart->value() + 1, tbStart->maximum())); }

void TExport::btnEndFClick(QObject*) { tbEnd->setValue(std::max(tbEnd->value() - 1, tbStart->value())); }

void TExport::btnEndBClick(QObject*) { tbEnd->setValue(std::min(tbEnd->value() + 1, tbEnd->maximum())); }

std::optional<shell::ExportSide> TExport::sideOf(QObject* sender) const {
    if (sender == tbStart) return shell::ExportSide::Start;
    if (sender == tbEnd) return shell::ExportSide::End;
    return std::nullopt;
}

void TExport::tbVOBSelChange(QObject* Sender) {
    if (const std::optional<shell::ExportSide> which = sideOf(Sender)) previews_->showPosition(*which);
}

// The hidden track bars' handler. It acts only for the two scroll bars,
// whose own handler follows a wide entry's positions, so for these it does nothing.
void TExport::tbVOBSel1Change(QObject*) {}

void TExport::ImgCloseMouseDown(QObject*) { ImgClose->loadFace(shell::SkinFace::QuitPressed); }

void TExport::ImgDirMouseDown(QObject*) { ImgDir->loadFace(shell::SkinFace::FolderPressed); }

void TExport::ImgDirMouseUp(QObject*) { ImgDir->loadFace(shell::SkinFace::Folder); }

// While the worker runs it still uses the dialog: Exit and the close image
// stay disabled until the end handler has run, also after a Cancel.
void TExport::EnableControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{tbStart, tbEnd, btnStartF, btnStartB, btnEndF, btnEndB,
                                                      cbSize352, cbSize720, ImgDir, edtPath, edtPrefix, tbQuality,
                                                      udCount, medtCount}) {
        w->setEnabled(enabled);
    }
    for (QRadioButton* button : outputButtons) button->setEnabled(enabled);
    showExitControls();
}

void TExport::showExitControls() {
    const bool idle = !exporting();
    btnExit->setEnabled(idle);
    ImgClose->setEnabled(idle);
    btnStart->setEnabled(idle);
    btnEnd->setEnabled(idle);
}

void TExport::btnExitClick(QObject*) {
    if (exporting()) return;
    closed_ = true;
    done(QDialog::Rejected);
    if (const auto reselect = exportFamily_->reselectOnClose) (form_.*reselect)();
}

void TExport::reject() {
    shell::guardHandler([this] { btnExitClick(nullptr); });
}

void TExport::closeEvent(QCloseEvent* event) {
    if (exporting()) {
        event->ignore();
        return;
    }
    if (!closed_) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}
