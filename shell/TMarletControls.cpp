// The controls of the main form, placed as the form's design places them for
// a client area of 823 x 433: the picture column on the left, the play and
// channel controls under it, the list panel on the right, the title row with
// the window buttons on top. Controls that hang off the right or bottom edge
// are anchored there.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeView>

#include "shell/TMarlet.h"
#include "shell/WindowRules.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinBackdrop.h"
#include "shell/common/SkinFaces.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

using shell::AnchorBottom;
using shell::AnchorLeft;
using shell::AnchorRight;
using shell::AnchorTop;
using shell::SkinFace;
using shell::SkinImage;
using shell::SkinLabel;

namespace {

constexpr int kDesignWidth = 823;
constexpr int kDesignHeight = 433;
constexpr int kOffScreen = -5000;
constexpr int kFaceSize = 38;
constexpr int kChannelWidth = 26;
constexpr int kChannelHeight = 22;
constexpr int kPanelLeftFromRight = 306;  // the list panel's left edge, from the form's right edge
constexpr int kPanelWidth = 296;

constexpr int W = kDesignWidth;
constexpr int H = kDesignHeight;

QPalette darkPalette() {
    QPalette palette;
    const QColor text(228, 233, 238);
    palette.setColor(QPalette::Window, QColor(35, 39, 46));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(25, 28, 33));
    palette.setColor(QPalette::AlternateBase, QColor(36, 40, 47));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(58, 65, 76));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(47, 127, 201));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(250, 248, 220));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 126, 134));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 126, 134));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 126, 134));
    return palette;
}

template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

void TMarlet::createControls() {
    setObjectName(QStringLiteral("Marlet"));
    setWindowTitle(QStringLiteral("Quillon Ver.2.37"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(darkPalette());
    setAutoFillBackground(true);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(shell::kMinimumWidthShrunk, shell::kMinimumHeight);

    noxbk02_0 = new shell::SkinBackdrop(this, "noxbk02_0", shell::SkinBackdrop::Part::Whole);
    noxbk02_0->setGeometry(0, 0, W, H);
    anchors_.add(noxbk02_0, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    noxbk02_1 = new shell::SkinBackdrop(this, "noxbk02_1", shell::SkinBackdrop::Part::RightStrip);
    noxbk02_1->setGeometry(W - 6, 0, 6, H);
    anchors_.add(noxbk02_1, AnchorTop | AnchorRight | AnchorBottom);
    noxbk02_2 = new shell::SkinBackdrop(this, "noxbk02_2", shell::SkinBackdrop::Part::BottomStrip);
    noxbk02_2->setGeometry(0, H - 6, W, 6);
    anchors_.add(noxbk02_2, AnchorLeft | AnchorRight | AnchorBottom);
    noxbk02_3 = new shell::SkinBackdrop(this, "noxbk02_3", shell::SkinBackdrop::Part::Corner);
    noxbk02_3->setGeometry(W - 6, H - 6, 6, 6);
    anchors_.add(noxbk02_3, AnchorRight | AnchorBottom);

    createTitleRow();
    createPictureColumn();
    createPlayControls();
    createChannelRow();
    createListPanel();
    createHiddenControls();

    Image1 = new SkinImage(this, "Image1");
    Image1->setGeometry(W - 19, H - 19, 17, 17);
    Image1->setCursor(Qt::SizeFDiagCursor);
    Image1->setPicture(shell::skinPicture("Image1"));

    anchors_.setLaidOutFor(size());
}

void TMarlet::createTitleRow() {
    Help = new SkinLabel(this, "Help", QStringLiteral("?"));
    Help->setGeometry(W - 88, 3, 16, 22);
    min = new SkinLabel(this, "min", QStringLiteral("_"));
    min->setGeometry(W - 68, 0, 18, 24);
    for (SkinLabel* label : {Help, min}) {
        QFont font(QStringLiteral("Arial Black"));
        font.setPixelSize(15);
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        anchors_.add(label, AnchorTop | AnchorRight);
    }
    Help->setStyleSheet(QStringLiteral("color: navy"));
    min->setStyleSheet(QStringLiteral("color: navy"));
    Maximize = new SkinImage(this, "Maximize");
    Maximize->setGeometry(W - 48, 4, 20, 20);
    Maximize->setToolTip(QStringLiteral("Window state"));
    Maximize->loadFace(SkinFace::Maximize);
    btnQuit = new SkinImage(this, "btnQuit");
    btnQuit->setGeometry(W - 26, 4, 20, 20);
    btnQuit->setToolTip(QStringLiteral("Exit"));
    btnQuit->loadFace(SkinFace::Quit);
    anchors_.add(Maximize, AnchorTop | AnchorRight);
    anchors_.add(btnQuit, AnchorTop | AnchorRight);
}

void TMarlet::createPictureColumn() {
    Shape1 = named(new QFrame(this), "Shape1");
    Shape1->setGeometry(8, 30, W - 327, H - 140);
    Shape1->setAutoFillBackground(true);
    QPalette backdrop = Shape1->palette();
    backdrop.setColor(QPalette::Window, Qt::black);
    Shape1->setPalette(backdrop);
    MuxPopMenu = new SkinImage(this, "MuxPopMenu");
    MuxPopMenu->setGeometry(Shape1->geometry());
    MuxPopMenu->setStretch(true);
    MuxMenu = named(new QMenu(this), "MuxMenu");
    for (QWidget* picture : {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(MuxPopMenu)}) {
        anchors_.add(picture, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    }

    // Position and GPS texts float over the bottom of the picture.
    const QString overlay = QStringLiteral("color: rgb(242, 242, 234); background: transparent");
    speed = named(new QLabel(this), "speed");
    speed->setGeometry(14, H - 176, 120, 18);
    Latitude = named(new QLabel(this), "Latitude");
    Latitude->setGeometry(14, H - 158, 160, 18);
    Longitude = named(new QLabel(this), "Longitude");
    Longitude->setGeometry(14, H - 140, 160, 18);
    for (QLabel* label : {speed, Latitude, Longitude}) {
        label->setStyleSheet(overlay);
        label->hide();
        anchors_.add(label, AnchorLeft | AnchorBottom);
    }
    iconLeft = new SkinImage(this, "iconLeft");
    iconStop = new SkinImage(this, "iconStop");
    iconRight = new SkinImage(this, "iconRight");
    int iconLeftEdge = W - 410;
    for (SkinImage* icon : {iconLeft, iconStop, iconRight}) {
        icon->setGeometry(iconLeftEdge, 36, 24, 24);
        icon->setPicture(shell::skinPicture(icon->objectName().toLatin1().constData()));
        icon->hide();
        anchors_.add(icon, AnchorTop | AnchorRight);
        iconLeftEdge += 28;
    }

    tbPicSel = named(new QScrollBar(Qt::Horizontal, this), "tbPicSel");
    tbPicSel->setGeometry(8, H - 106, W - 327, 16);
    anchors_.add(tbPicSel, AnchorLeft | AnchorRight | AnchorBottom);
    tbPicSel1 = named(new QScrollBar(Qt::Horizontal, this), "tbPicSel1");
    tbPicSel1->setGeometry(kOffScreen, 0, 100, 16);
    tbPicSel1->hide();

    tmrPlay = new QTimer(this);
    tmrPlay->setObjectName(QStringLiteral("tmrPlay"));
    tmrPlay->setInterval(10);
}

void TMarlet::createPlayControls() {
    struct Face {
        SkinImage** member;
        const char* name;
        int left;
        SkinFace face;
        const char* hint;
    };
    const Face faces[] = {
        {&left_pic, "left_pic", 8, SkinFace::StepBack, "Step backward"},
        {&btnSlow, "btnSlow", 48, SkinFace::Slow, "Slow backward"},
        {&btnPlay, "btnPlay", 88, SkinFace::Play, "Play"},
        {&btnFast, "btnFast", 128, SkinFace::Fast, "Slow forward"},
        {&right_pic, "right_pic", 168, SkinFace::StepForward, "Step forward"},
        {&btnStop, "btnStop", 208, SkinFace::Stop, "Stop"},
        {&btnprev, "btnprev", 252, SkinFace::Previous, "Previous"},
        {&btnnext, "btnnext", 292, SkinFace::Next, "Next"},
        {&btnShot, "btnShot", 336, SkinFace::Snapshot, "Snapshot"},
        {&btnExport, "btnExport", 376, SkinFace::Export, "Save a video clip"},
        {&btnGPS, "btnGPS", 416, SkinFace::GpsSettings, "Settings"},
    };
    for (const Face& entry : faces) {
        auto* image = new SkinImage(this, entry.name);
        image->setGeometry(entry.left, H - 86, kFaceSize, kFaceSize);
        image->loadFace(entry.face);
        image->setToolTip(QString::fromLatin1(entry.hint));
        anchors_.add(image, AnchorLeft | AnchorBottom);
        *entry.member = image;
    }
    exportHint = new SkinImage(this, "exportHint");
    exportHint->setGeometry(376, H - 86, kFaceSize, kFaceSize);
    exportHint->setPicture(shell::skinPicture("exportHint"));
    exportHint->hide();
    anchors_.add(exportHint, AnchorLeft | AnchorBottom);

    ntsc_or_pal = named(new QLabel(QStringLiteral("NTSC"), this), "ntsc_or_pal");
    ntsc_or_pal->setGeometry(W - 370, H - 84, 48, 18);
    lblStatus = named(new QLabel(QStringLiteral("STOP"), this), "lblStatus");
    lblStatus->setGeometry(W - 370, H - 64, 48, 18);
    for (QLabel* label : {ntsc_or_pal, lblStatus}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        anchors_.add(label, AnchorRight | AnchorBottom);
    }
}

void TMarlet::createChannelRow() {
    const int top = H - 44;
    BitBtn0 = new SkinImage(this, "BitBtn0");
    BitBtn0->setGeometry(8, top, kChannelWidth, kChannelHeight);
    BitBtn0->loadFace(SkinFace::Grid4Selected);
    anchors_.add(BitBtn0, AnchorLeft | AnchorBottom);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        const QByteArray name = "BitBtn" + QByteArray::number(channel);
        auto* button = new SkinImage(this, name.constData());
        button->setGeometry(38 + ((channel - 1) % 8) * 28, top, kChannelWidth, kChannelHeight);
        button->loadFace(shell::channelFace(channel));
        button->hide();
        anchors_.add(button, AnchorLeft | AnchorBottom);
        ChannelButtons[static_cast<size_t>(channel - 1)] = button;
    }
    Mux_Up_Dn = new SkinImage(this, "Mux_Up_Dn");
    Mux_Up_Dn->setGeometry(266, top, kChannelWidth, kChannelHeight);
    Mux_Up_Dn->loadFace(SkinFace::ChannelPageHigh);
    Mux_Up_Dn->hide();
    Muxtiplexer = new SkinImage(this, "Muxtiplexer");
    Muxtiplexer->setGeometry(296, top, kChannelWidth, kChannelHeight);
    Muxtiplexer->setPicture(shell::skinPicture("Muxtiplexer"));
    for (SkinImage* image : {Mux_Up_Dn, Muxtiplexer}) anchors_.add(image, AnchorLeft | AnchorBottom);

    lblPicTime = new SkinLabel(this, "lblPicTime");
    lblPicTime->setGeometry(W - 447, top + 2, 150, 18);
    lblPicTime->setToolTip(QStringLiteral("Time stamp"));
    anchors_.add(lblPicTime, AnchorRight | AnchorBottom);
}

void TMarlet::createListPanel() {
    const int left = W - kPanelLeftFromRight;
    const auto anchorTopRight = [this](QWidget* control) { anchors_.add(control, AnchorTop | AnchorRight); };
    const auto anchorStretchDown = [this](QWidget* control) {
        anchors_.add(control, AnchorTop | AnchorRight | AnchorBottom);
    };

    btn_closeList = new SkinImage(this, "btn_closeList");
    btn_closeList->setGeometry(W - 316, 30, 6, 337);
    btn_closeList->setToolTip(QStringLiteral("Shrink the Playlist panel"));
    btn_closeList->loadFace(SkinFace::PanelShrink);
    anchorTopRight(btn_closeList);

    DiskMode = named(new QRadioButton(QStringLiteral("Disk Mode"), this), "DiskMode");
    DiskMode->setGeometry(left, 33, 100, 20);
    DiskMode->setChecked(true);
    FileMode = named(new QRadioButton(QStringLiteral("File Mode"), this), "FileMode");
    FileMode->setGeometry(left + 104, 33, 100, 20);
    ReScan = new SkinImage(this, "ReScan");
    ReScan->setGeometry(W - 38, 30, 28, 28);
    ReScan->setToolTip(QStringLiteral("Rescan disk"));
    ReScan->setEnabled(false);
    for (QWidget* control : {static_cast<QWidget*>(DiskMode), static_cast<QWidget*>(FileMode),
                             static_cast<QWidget*>(ReScan)}) {
        anchorTopRight(control);
    }

    cboDrive = named(new QComboBox(this), "cboDrive");
    cboDrive->setGeometry(left, 62, kPanelWidth, 24);
    DriveComboBox1 = named(new QComboBox(this), "DriveComboBox1");
    DriveComboBox1->setGeometry(left, 62, kPanelWidth - 34, 24);
    FileModePath = new SkinImage(this, "FileModePath");
    FileModePath->setGeometry(W - 38, 60, 28, 28);
    FileModePath->loadFace(SkinFace::Folder);
    const QStringList types = {QStringLiteral("All"), QStringLiteral("Manual"), QStringLiteral("Alarm / Motion"),
                               QStringLiteral("Rec in"), QStringLiteral("Timer")};
    rgDiskRecType = new shell::RadioGroup(this, "rgDiskRecType", types, 3);
    rgDiskRecType->setGeometry(left, 90, kPanelWidth, 52);
    rgDiskRecType->setItemIndex(0);
    rgRecType = new shell::RadioGroup(this, "rgRecType", types, 3);
    rgRecType->setGeometry(left, 90, kPanelWidth, 52);
    rgRecType->setItemIndex(0);
    for (QWidget* control : {static_cast<QWidget*>(cboDrive), static_cast<QWidget*>(DriveComboBox1),
                             static_cast<QWidget*>(FileModePath), static_cast<QWidget*>(rgDiskRecType),
                             static_cast<QWidget*>(rgRecType)}) {
        anchorTopRight(control);
    }

    const auto makeList = [this](const char* name) {
        auto* list = named(new QTreeView(this), name);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAlternatingRowColors(true);
        list->header()->setStretchLastSection(true);
        return list;
    };
    DisklstvwRec = makeList("DisklstvwRec");
    DisklstvwRec->setGeometry(left, 146, kPanelWidth, H - 146 - 64);
    listView5802All = makeList("listView5802All");
    listView5802Alarm = makeList("listView5802Alarm");
    for (QTreeView* list : {listView5802All, listView5802Alarm}) {
        list->setGeometry(DisklstvwRec->geometry());
        list->hide();
    }
    DirectoryListBox1 = named(new QListWidget(this), "DirectoryListBox1");
    DirectoryListBox1->setGeometry(left, 146, kPanelWidth, 100);
    lstvwRec = makeList("lstvwRec");
    lstvwRec->setGeometry(left, 250, kPanelWidth, H - 250 - 64);
    anchorTopRight(DirectoryListBox1);
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm, lstvwRec}) anchorStretchDown(list);
    ListMenu = named(new QMenu(this), "ListMenu");
    ExportAll1 = new QAction(QStringLiteral("Export All"), this);
    ExportAll1->setObjectName(QStringLiteral("ExportAll1"));
    ListMenu->addAction(ExportAll1);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setGeometry(left, H - 58, kPanelWidth, 36);
    Panel1->setFrameShape(QFrame::StyledPanel);
    dtpDate = named(new QDateEdit(Panel1), "dtpDate");
    dtpDate->setGeometry(4, 6, 124, 24);
    dtpDate->setDisplayFormat(QStringLiteral(" MM / dd / yyyy"));
    dtpTime = named(new QTimeEdit(Panel1), "dtpTime");
    dtpTime->setGeometry(132, 6, 100, 24);
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    go_pic = new SkinImage(Panel1, "go_pic");
    go_pic->setGeometry(262, 4, 28, 28);
    go_pic->setToolTip(QStringLiteral("Time search"));
    go_pic->loadFace(SkinFace::TimeSearch);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setGeometry(left, H - 18, kPanelWidth, 10);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    for (QWidget* control : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(ProgressBar1)}) {
        anchors_.add(control, AnchorRight | AnchorBottom);
    }

    // The form opens in Disk Mode: the File Mode controls wait hidden.
    for (QWidget* control : {static_cast<QWidget*>(DriveComboBox1), static_cast<QWidget*>(FileModePath),
                             static_cast<QWidget*>(rgRecType), static_cast<QWidget*>(DirectoryListBox1),
                             static_cast<QWidget*>(lstvwRec)}) {
        control->hide();
    }
}

// Controls the operator never reaches: the code calls their handlers.
void TMarlet::createHiddenControls() {
    btnPause = new SkinImage(this, "btnPause");
    btnPause->setGeometry(kOffScreen, 0, kFaceSize, kFaceSize);
    btnPause->setEnabled(false);
    btnPause->hide();
    FileListBox1 = named(new QListWidget(this), "FileListBox1");
    FileListBox1->setGeometry(kOffScreen, 0, 10, 10);
    FileListBox1->hide();
}
