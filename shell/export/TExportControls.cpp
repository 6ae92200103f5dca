// The export dialog's controls: made, named and given their texts and looks,
// each where the dialog's layout (ExportDialogLayout) places it: the window's
// skin and title bar, the two ends with their previews, the format and size
// options, the folder and name, the progress and the buttons.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include <span>
#include <tuple>

#include "shell/common/SkinImage.h"
#include "shell/common/TitleRowDrag.h"
#include "shell/export/ExportDialogLayout.h"
#include "shell/export/TExport.h"

namespace {

// Sets the widget's object name from a Latin-1 C string and returns the same pointer with its
// concrete type, so a control can be created, named and stored in one expression. The callers'
// names are all ASCII literals.
template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Creates a named QLabel with its text as a child of parent. Qt's parent-child ownership deletes
// it with the parent, so the raw pointers kept in members need no delete.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

}  // namespace

// Qt stacks sibling widgets in creation order, later ones on top, so the order of the calls below
// matters. The frames of createFrame come first so that they lie behind every control made after
// them.
void TExport::createControls() {
    setObjectName(QStringLiteral("Export"));
    setWindowTitle(QStringLiteral("Export"));
    // The skin draws the title row; a frame of the window system's would be a second one.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    // The dialog cannot be resized, because every child is placed at a fixed rectangle from
    // exportDialogPlaces() rather than by a Qt layout.
    setFixedSize(shell::kExportDialogSize);
    // With autoFillBackground on, the frameless window paints its palette's Window colour (white
    // here) behind the children. Without it the area between frames would not be filled.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    // The places are computed once and handed to every builder, so all controls share one set of
    // rectangles.
    const shell::ExportDialogPlaces p = shell::exportDialogPlaces();
    createFrame(p);
    createSide(p.start, shell::ExportSide::Start);
    createSide(p.end, shell::ExportSide::End);
    // Both previews start as a dark image of the start preview's size. endPicture is assigned from
    // startPicture; QImage copies share their pixels until one of them is written.
    startPicture = QImage(p.start.preview.size(), QImage::Format_RGB32);
    startPicture.fill(QColor(40, 44, 52));
    endPicture = startPicture;
    createFormatOptions(p);
    createPathOptions(p);
    createProgress(p);
    createButtons(p);
}

void TExport::createFrame(const shell::ExportDialogPlaces& p) {
    // Three parallel arrays: entry i of each gives the name, rectangle and style sheet of
    // Images[i]. The loop runs to Images.size(), so each array needs at least that many entries in
    // the same order. Index 1 must stay the title bar, since the caption and the drag object are
    // attached to Images[1].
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
    // The caption is a child of the title-bar frame, so its rectangle is in that frame's
    // coordinates: it starts at (0, 0) and takes the bar's size. The two leading spaces keep the
    // text off the left edge.
    auto* caption = label(Images[1], "Caption", QStringLiteral("  Export"));
    caption->setGeometry(QRect(QPoint(0, 0), p.titleBar.size()));
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
    // The object is parented to the title-bar frame, which owns it; no member keeps it.
    new shell::TitleRowDrag(Images[1]);
    // Made after the frames, so the close image is drawn above the title bar.
    ImgClose = new shell::SkinImage(this, "ImgClose");
    ImgClose->setStretch(true);
    ImgClose->loadFace(shell::SkinFace::Quit);
    ImgClose->setGeometry(p.close);
}

// Builds the ten controls of one side into locals and then stores them in the start or end
// members. The names and texts differ only by side; the places come from s.
void TExport::createSide(const shell::ExportSidePlaces& s, shell::ExportSide which) {
    const bool start = which == shell::ExportSide::Start;
    auto* image = new shell::SkinImage(this, start ? "imgStart" : "imgEnd");
    image->setGeometry(s.preview);
    // The black cover has the preview's rectangle. Because it is created after the image, it hides
    // the preview when shown. It starts hidden.
    auto* cover = named(new QFrame(this), start ? "Shape1" : "Shape2");
    cover->setGeometry(s.preview);
    cover->setStyleSheet(QStringLiteral("background: black;"));
    cover->hide();
    auto* bar = named(new QScrollBar(Qt::Horizontal, this), start ? "tbStart" : "tbEnd");
    bar->setGeometry(s.position);
    // A range of 0 to 0 leaves the bar with a single position until a recording gives it a real
    // range.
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
    // Assigning one std::tie to another copies each local pointer into the member at the same
    // index, so the two lists must keep the same order. Swapping two entries would store a control
    // in the wrong member with no compiler error.
    if (start) {
        std::tie(imgStart, Shape1, tbStart, Label2, lblStart, lblStart2, btnStart, btnStartF, btnStartB, tbStart1) =
            std::tie(image, cover, bar, captionLabel, time, search, set, back, forward, track);
    } else {
        std::tie(imgEnd, Shape2, tbEnd, Label5, lblEnd, lblEnd2, btnEnd, btnEndF, btnEndB, tbEnd1) =
            std::tie(image, cover, bar, captionLabel, time, search, set, back, forward, track);
    }
}

// The kind, a radio button a row of the output kinds, the resolution and the
// quality; the last two show only for the kinds that use them.
void TExport::createFormatOptions(const shell::ExportDialogPlaces& p) {
    Label4 = label(this, "Label4", QStringLiteral("File Format :"));
    Label4->setGeometry(p.formatLabel);
    const std::span<const exporting::OutputKind> outputs = exporting::outputKinds();
    // Each output kind gets a radio button at p.outputs[row], so p.outputs needs at least
    // outputs.size() rectangles. Kinds that are not offered are still made but hidden. This keeps
    // outputButtons at one entry per kind, in the kinds' order. The radio buttons share one
    // parent, so Qt's auto-exclusive rule allows only one of them to be checked.
    for (size_t row = 0; row < outputs.size(); ++row) {
        auto* button = named(new QRadioButton(QString::fromLatin1(outputs[row].caption), this), outputs[row].button);
        button->setGeometry(p.outputs[row]);
        if (!outputs[row].offered) button->hide();
        outputButtons.push_back(button);
    }
    Label7 = label(this, "Label7", QStringLiteral("Resolution :"));
    Label7->setGeometry(p.resolutionLabel);
    Label6 = label(this, "Label6", QString());
    Label6->setGeometry(p.resolutionNote);
    // These are check boxes, not radio buttons, so Low and High are not exclusive by themselves.
    cbSize352 = named(new QCheckBox(QStringLiteral("Low"), this), "cbSize352");
    cbSize352->setGeometry(p.low);
    cbSize720 = named(new QCheckBox(QStringLiteral("High"), this), "cbSize720");
    cbSize720->setGeometry(p.high);
    // The resolution controls start hidden; they are shown only for the kinds that use them.
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label6, cbSize352, cbSize720}) w->hide();

    Label3 = label(this, "Label3", QStringLiteral("Image Quality :"));
    Label3->setGeometry(p.qualityLabel);
    tbQuality = named(new QSlider(Qt::Horizontal, this), "tbQuality");
    tbQuality->setGeometry(p.quality);
    lblQuality = label(this, "lblQuality", QStringLiteral("3"));
    lblQuality->setGeometry(p.qualityValue);
    // The quality label, slider and value start hidden for the same reason.
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, tbQuality, lblQuality}) w->hide();
}

// The folder, the name and its number.
void TExport::createPathOptions(const shell::ExportDialogPlaces& p) {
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
    // The spaced letters are the extension's displayed text only; the name the worker writes is
    // not built from this label.
    Label10 = label(this, "Label10", QStringLiteral(". a v i"));
    Label10->setGeometry(p.extension);
    LblAutoExec = label(this, "LblAutoExec", QStringLiteral("1/10"));
    LblAutoExec->setGeometry(p.batchCounter);

    // The count spin box accepts 0 to 9999 and starts hidden.
    udCount = named(new QSpinBox(this), "udCount");
    udCount->setRange(0, 9999);
    udCount->setGeometry(p.count);
    udCount->hide();
    medtCount = named(new QLineEdit(this), "medtCount");
    // In a Qt input mask, each 9 is a digit position, and the part after ';' sets the blank
    // character. This allows up to four digits, with unfilled places shown as '_'.
    medtCount->setInputMask(QStringLiteral("9999;_"));
    medtCount->setGeometry(p.countText);
    medtCount->hide();
}

// The progress of an export and the time it estimates, hidden until one runs.
void TExport::createProgress(const shell::ExportDialogPlaces& p) {
    lblRTText = label(this, "lblRTText", QStringLiteral("Progress :"));
    lblRTText->setGeometry(p.progressLabel);
    pbSave = named(new QProgressBar(this), "pbSave");
    // The progress bar counts from 0 to 100. The worker's progress values are fed to it directly.
    pbSave->setRange(0, 100);
    pbSave->setGeometry(p.progress);
    Label8 = label(this, "Label8", QStringLiteral("Processing"));
    Label8->setGeometry(p.processing);
    Label9 = label(this, "Label9", QStringLiteral(". . ."));
    Label9->setGeometry(p.dots);
    // Only the two "Processing . . ." labels are red.
    for (QLabel* red : {Label8, Label9}) red->setStyleSheet(QStringLiteral("color: red;"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblRTText, pbSave, Label8, Label9}) w->hide();
    lblEsthour = label(this, "lblEsthour", QStringLiteral("00 :"));
    lblEstminute = label(this, "lblEstminute", QStringLiteral("00 :"));
    lblEstsecond = label(this, "lblEstsecond", QStringLiteral("00"));
    // The array keeps the hour, minute and second labels in the order of p.estimates[0..2]. Each
    // label takes the rectangle with the same index and starts hidden.
    const std::array<QLabel*, 3> estimates = {lblEsthour, lblEstminute, lblEstsecond};
    for (size_t i = 0; i < estimates.size(); ++i) {
        estimates[i]->setGeometry(p.estimates[i]);
        estimates[i]->hide();
    }
}

void TExport::createButtons(const shell::ExportDialogPlaces& p) {
    // btnDir has no text; only its rectangle is set.
    btnDir = named(new QPushButton(this), "btnDir");
    btnDir->setGeometry(p.dirButton);

    btnSave = named(new QPushButton(QStringLiteral("Save"), this), "btnSave");
    btnSave->setGeometry(p.save);
    btnExit = named(new QPushButton(QStringLiteral("Exit"), this), "btnExit");
    btnExit->setGeometry(p.exit);
    // Neither Save nor Exit becomes the default button that Return presses in a dialog, so
    // pressing Return in a line edit does not start or leave an export.
    btnSave->setDefault(false);
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
}
