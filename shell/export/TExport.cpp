// The export dialog's life cycle and options: its controls, the ranges of the
// two scroll bars, the kind, size, folder and name, the proposed numbers, the
// hidden step buttons, and Exit.
#include "shell/export/TExport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include <utility>

#include "platform/FolderEntries.h"
#include "platform/window/WindowPlace.h"
#include "shell/FolderDialog.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "shell/common/TitleRowDrag.h"
#include "shell/export/ExportDialogLayout.h"
#include "shell/export/ExportNaming.h"
#include "shell/source/SelectionRules.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"

using shell::guarded;

namespace {

constexpr size_t kHeaderSearchBytes = 8192 * 512;
constexpr int kQualityStart = 3;

template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

// The number of positions a scroll bar has, as the dialog's maximum; Qt keeps a maximum below 0 at 0.
int clampedMaximum(int64_t maximum) { return int(std::clamp<int64_t>(maximum, 0, INT32_MAX)); }

}  // namespace

TExport::TExport(shell::ExportDialogHost Owner, const exporting::TExportRequest& request)
    : QDialog(Owner.owner), form_(std::move(Owner)), request_(request), tool_(NoxTool.drives()),
      HeaderSearchBuffer(kHeaderSearchBytes) {
    fileMode_ = form_.fileMode;
    if (!fileMode_) {
        family_ = &form_.diskFamily(request_.Disk);
    } else if (request_.FileEntry) {
        family_ = &form_.fileFamily(*request_.FileEntry);
    } else {
        family_ = &storage::kRecordingFileFamily;
    }
    previewFacts_ = form_.recording;
    RecordFormat = previewFacts_.RecordFormat;
    for (QImage& bitmap : WorkBitmaps) {
        bitmap = QImage(352, 288, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
    }
    createControls();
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

void TExport::createControls() {
    setObjectName(QStringLiteral("Export"));
    setWindowTitle(QStringLiteral("Export"));
    // The skin draws the title row; a frame of the window system's would be a second one.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setFixedSize(shell::kExportDialogSize);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    const shell::ExportDialogPlaces p = shell::exportDialogPlaces();
    const char* imageNames[] = {"Image8", "Image1", "Image2", "Image3", "Image4", "Image5", "Image6"};
    const QRect imagePlaces[] = {p.window, p.titleBar, p.start.frame, p.end.frame,
                                 p.optionsBackdrop, p.pathBackdrop, p.bottomBackdrop};
    const char* imageStyles[] = {"background: white; border: 1px solid rgb(90, 100, 120);",
                                 "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(70, 96, 140),"
                                 " stop:1 rgb(38, 56, 92));",
                                 "background: rgb(40, 44, 52);",
                                 "background: rgb(40, 44, 52);",
                                 "background: rgb(236, 239, 244); border-radius: 3px;",
                                 "background: rgb(236, 239, 244); border-radius: 3px;",
                                 "background: rgb(224, 228, 236);"};
    for (size_t i = 0; i < Images.size(); ++i) {
        Images[i] = named(new QFrame(this), imageNames[i]);
        Images[i]->setGeometry(imagePlaces[i]);
        Images[i]->setStyleSheet(QString::fromLatin1(imageStyles[i]));
    }
    auto* caption = label(Images[1], "Caption", QStringLiteral("  Export"));
    caption->setGeometry(QRect(QPoint(0, 0), p.titleBar.size()));
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
    new shell::TitleRowDrag(Images[1]);
    ImgClose = new shell::SkinImage(this, "ImgClose");
    ImgClose->setStretch(true);
    ImgClose->loadFace(shell::SkinFace::Quit);
    ImgClose->setGeometry(p.close);

    const auto makeSide = [this](const shell::ExportSidePlaces& s, bool start) {
        auto* image = new shell::SkinImage(this, start ? "imgStart" : "imgEnd");
        image->setGeometry(s.preview);
        auto* cover = named(new QFrame(this), start ? "Shape1" : "Shape2");
        cover->setGeometry(s.preview);
        cover->setStyleSheet(QStringLiteral("background: black;"));
        cover->hide();
        auto* bar = named(new QScrollBar(Qt::Horizontal, this), start ? "tbStart" : "tbEnd");
        bar->setGeometry(s.position);
        bar->setRange(0, 0);
        auto* captionLabel = label(this, start ? "Label2" : "Label5", start ? QStringLiteral("Start") : QStringLiteral("End"));
        captionLabel->setGeometry(s.caption);
        auto* time = label(this, start ? "lblStart" : "lblEnd", QStringLiteral("0"));
        time->setGeometry(s.time);
        auto* search = named(new QLineEdit(this), start ? "lblStart2" : "lblEnd2");
        search->setGeometry(s.searchText);
        search->hide();
        auto* set = named(new QPushButton(QStringLiteral("Set"), this), start ? "btnStart" : "btnEnd");
        set->setGeometry(s.searchButton);
        set->hide();
        auto* back = named(new QPushButton(QStringLiteral("<"), this), start ? "btnStartF" : "btnEndF");
        back->setGeometry(s.stepBack);
        back->hide();
        auto* forward = named(new QPushButton(QStringLiteral(">"), this), start ? "btnStartB" : "btnEndB");
        forward->setGeometry(s.stepForward);
        forward->hide();
        auto* track = named(new QSlider(Qt::Horizontal, this), start ? "tbStart1" : "tbEnd1");
        track->setGeometry(s.trackBar);
        track->hide();
        if (start) {
            std::tie(imgStart, Shape1, tbStart, Label2, lblStart, lblStart2, btnStart, btnStartF, btnStartB, tbStart1) =
                std::tie(image, cover, bar, captionLabel, time, search, set, back, forward, track);
        } else {
            std::tie(imgEnd, Shape2, tbEnd, Label5, lblEnd, lblEnd2, btnEnd, btnEndF, btnEndB, tbEnd1) =
                std::tie(image, cover, bar, captionLabel, time, search, set, back, forward, track);
        }
    };
    makeSide(p.start, true);
    makeSide(p.end, false);
    startPicture = QImage(p.start.preview.size(), QImage::Format_RGB32);
    startPicture.fill(QColor(40, 44, 52));
    endPicture = startPicture;

    Label4 = label(this, "Label4", QStringLiteral("File Format :"));
    Label4->setGeometry(p.formatLabel);
    rbAVI = named(new QRadioButton(QStringLiteral("AVI"), this), "rbAVI");
    rbAVI->setGeometry(p.avi);
    rbJPEG = named(new QRadioButton(QStringLiteral("JPG"), this), "rbJPEG");
    rbJPEG->setGeometry(p.jpeg);
    rbDATA = named(new QRadioButton(QStringLiteral("RAW"), this), "rbDATA");
    rbDATA->setGeometry(p.raw);
    Label7 = label(this, "Label7", QStringLiteral("Resolution :"));
    Label7->setGeometry(p.resolutionLabel);
    Label6 = label(this, "Label6", QString());
    Label6->setGeometry(p.resolutionNote);
    cbSize352 = named(new QCheckBox(QStringLiteral("Low"), this), "cbSize352");
    cbSize352->setGeometry(p.low);
    cbSize720 = named(new QCheckBox(QStringLiteral("High"), this), "cbSize720");
    cbSize720->setGeometry(p.high);
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label6, cbSize352, cbSize720}) w->hide();

    Label3 = label(this, "Label3", QStringLiteral("Image Quality :"));
    Label3->setGeometry(p.qualityLabel);
    tbQuality = named(new QSlider(Qt::Horizontal, this), "tbQuality");
    tbQuality->setGeometry(p.quality);
    lblQuality = label(this, "lblQuality", QStringLiteral("3"));
    lblQuality->setGeometry(p.qualityValue);
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, tbQuality, lblQuality}) w->hide();

    Label1 = label(this, "Label1", QStringLiteral("Directory Path:"));
    Label1->setGeometry(p.pathLabel);
    edtPath = named(new QLineEdit(this), "edtPath");
    edtPath->setGeometry(p.path);
    ImgDir = new shell::SkinImage(this, "ImgDir");
    ImgDir->setStretch(true);
    ImgDir->loadFace(shell::SkinFace::Folder);
    ImgDir->setToolTip(QStringLiteral("Select Directory"));
    ImgDir->setGeometry(p.folderButton);
    lblPrefix = label(this, "lblPrefix", QStringLiteral("File Name :"));
    lblPrefix->setGeometry(p.prefixLabel);
    edtPrefix = named(new QLineEdit(this), "edtPrefix");
    edtPrefix->setGeometry(p.prefix);
    Label10 = label(this, "Label10", QStringLiteral(". a v i"));
    Label10->setGeometry(p.extension);
    LblAutoExec = label(this, "LblAutoExec", QStringLiteral("1/10"));
    LblAutoExec->setGeometry(p.batchCounter);

    udCount = named(new QSpinBox(this), "udCount");
    udCount->setRange(0, 9999);
    udCount->setGeometry(p.count);
    udCount->hide();
    medtCount = named(new QLineEdit(this), "medtCount");
    medtCount->setInputMask(QStringLiteral("9999;_"));
    medtCount->setGeometry(p.countText);
    medtCount->hide();

    lblRTText = label(this, "lblRTText", QStringLiteral("Progress :"));
    lblRTText->setGeometry(p.progressLabel);
    pbSave = named(new QProgressBar(this), "pbSave");
    pbSave->setRange(0, 100);
    pbSave->setGeometry(p.progress);
    Label8 = label(this, "Label8", QStringLiteral("Processing"));
    Label8->setGeometry(p.processing);
    Label9 = label(this, "Label9", QStringLiteral(". . ."));
    Label9->setGeometry(p.dots);
    for (QLabel* red : {Label8, Label9}) red->setStyleSheet(QStringLiteral("color: red;"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblRTText, pbSave, Label8, Label9}) w->hide();
    lblEsthour = label(this, "lblEsthour", QStringLiteral("00 :"));
    lblEstminute = label(this, "lblEstminute", QStringLiteral("00 :"));
    lblEstsecond = label(this, "lblEstsecond", QStringLiteral("00"));
    const std::array<QLabel*, 3> estimates = {lblEsthour, lblEstminute, lblEstsecond};
    for (size_t i = 0; i < estimates.size(); ++i) {
        estimates[i]->setGeometry(p.estimates[i]);
        estimates[i]->hide();
    }
    btnDir = named(new QPushButton(this), "btnDir");
    btnDir->setGeometry(p.dirButton);

    btnSave = named(new QPushButton(QStringLiteral("Save"), this), "btnSave");
    btnSave->setGeometry(p.save);
    btnExit = named(new QPushButton(QStringLiteral("Exit"), this), "btnExit");
    btnExit->setGeometry(p.exit);
    btnSave->setDefault(false);
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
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
    connect(rbAVI, &QRadioButton::toggled, this, [this](bool on) {
        if (on) shell::guardHandler([&] { rbAVIClick(rbAVI); });
    });
    connect(rbJPEG, &QRadioButton::toggled, this, [this](bool on) {
        if (on) shell::guardHandler([&] { rbJPEGClick(rbJPEG); });
    });
    connect(rbDATA, &QRadioButton::toggled, this, [this](bool on) {
        if (on) shell::guardHandler([&] { rbDATAClick(rbDATA); });
    });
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
    if ((fileMode_ || (!wideDisk() && !disk5802())) && mpeg4()) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblStart2, lblEnd2, btnStart, btnEnd}) w->show();
    }
    tbStart->setValue(1);
    // The end opens on the bar's last position, which the position rule
    // shared with the viewer puts on the recording's last picture, so the
    // range the dialog opens with (and every Export All file) ends there.
    tbEnd->setValue(tbEnd->maximum());
    StartSearchMoves = 0;
    EndSearchMoves = 0;
    tbQuality->setRange(1, 10);
    tbQuality->setValue(kQualityStart);
    rbDATA->hide();
    form_.exportState.ExportKind = int32_t(exporting::ExportKind::Avi);
    rbAVI->setChecked(true);
    rbAVIClick(rbAVI);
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
    int64_t maximum = 0;
    if (fileMode_) {
        const uint64_t size = request_.FileEntry ? request_.FileEntry->FileSize : 0;
        maximum = shell::filePositionMaximum(size).value_or(0);
    } else if (wideDisk()) {
        const TEntryRowWide row = request_.WideEntry.value_or(TEntryRowWide{});
        maximum = shell::widePositionMaximum(row.FirstSector, row.LastSector);
    } else if (disk5802()) {
        FirstEndPreview5802 = 1;
        Shape1->show();
        Shape2->show();
        if (request_.Entry5802) {
            maximum = int32_t(request_.Entry5802->LastPosition - request_.Entry5802->FirstPosition);
        }
    } else {
        // The main form's bar and the dialog's reach the same pictures.
        maximum = request_.Entry ? shell::defaultPositionMaximum(request_.Entry->FirstSector, request_.Entry->LastSector)
                                 : 0;
    }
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

void TExport::proposeNumbers() {
    const QString base = outputBase();
    FileNumber = shell::NextFreeFileNumber(base, QStringLiteral("????.avi"));
    FolderNumber = shell::NextFreeFolderNumber(base, QStringLiteral("????"));
    showNumber(FileNumber);
}

void TExport::showNumber(int32_t number) {
    const QSignalBlocker blockCount(udCount);
    const QSignalBlocker blockText(medtCount);
    udCount->setValue(number);
    medtCount->setText(QStringLiteral("%1").arg(udCount->value(), 4, 10, QLatin1Char('0')));
}

void TExport::rbAVIClick(QObject*) {
    edtPath->setText(checkedFolder(form_.exportState.AviDir));
    edtPrefix->setText(form_.exportState.AviFileName);
    udCount->hide();
    medtCount->hide();
    lblPrefix->setText(QStringLiteral("File Name :"));
    showNumber(FileNumber);
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, cbSize352, cbSize720, Label10}) w->show();
    Label10->setText(QStringLiteral(". a v i"));
    form_.exportState.ExportKind = int32_t(exporting::ExportKind::Avi);
    rbAVI->setChecked(true);
}

void TExport::rbJPEGClick(QObject*) {
    edtPath->setText(checkedFolder(form_.exportState.AviDir));
    edtPrefix->setText(form_.exportState.JpegPathName);
    lblPrefix->setText(QStringLiteral("File Path :"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, cbSize352, cbSize720, Label10}) w->hide();
    form_.exportState.ExportKind = int32_t(exporting::ExportKind::Jpg);
    rbJPEG->setChecked(true);
}

void TExport::rbDATAClick(QObject*) {
    edtPath->setText(checkedFolder(form_.exportState.DataDir));
    edtPrefix->setText(form_.exportState.DataFileName);
    lblPrefix->setText(QStringLiteral("File Name :"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, cbSize352, cbSize720}) w->hide();
    Label10->show();
    Label10->setText(QStringLiteral(". V O D"));
    form_.exportState.ExportKind = int32_t(exporting::ExportKind::Raw);
    rbDATA->setChecked(true);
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
    if (rbAVI->isChecked()) {
        FileNumber = shell::NextFreeFileNumber(base, QStringLiteral("????.avi"));
        showNumber(FileNumber);
    } else {
        FolderNumber = shell::NextFreeFolderNumber(base, QStringLiteral("????"));
        showNumber(FolderNumber);
    }
}

void TExport::udCountClick(QObject*) {
    (rbAVI->isChecked() ? FileNumber : FolderNumber) = udCount->value();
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

void TExport::ImgCloseMouseDown(QObject*) { ImgClose->loadFace(shell::SkinFace::QuitPressed); }

void TExport::ImgDirMouseDown(QObject*) { ImgDir->loadFace(shell::SkinFace::FolderPressed); }

void TExport::ImgDirMouseUp(QObject*) { ImgDir->loadFace(shell::SkinFace::Folder); }

// While the worker runs it still uses the dialog: Exit and the close image
// stay disabled until the end handler has run, also after a Cancel.
void TExport::EnableControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{tbStart, tbEnd, btnStartF, btnStartB, btnEndF, btnEndB, rbAVI,
                                                      rbDATA, rbJPEG, cbSize352, cbSize720, ImgDir, edtPath,
                                                      edtPrefix, tbQuality, udCount, medtCount}) {
        w->setEnabled(enabled);
    }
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
    if (fileMode_) {
        form_.reselect(true);
    } else if (disk5802()) {
        form_.reselect(false);
    }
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
