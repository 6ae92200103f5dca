// The controls of the main form: the picture column on the left, the channel
// row, position bar and play controls under it, the list panel on the right,
// the title row with the window buttons on top. Where each lies is the
// layout's (MainFormLayout, set by TMarletLayout.cpp); here they are made,
// named and given their looks, hints and first faces.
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

#include "shell/MainFormLayout.h"
#include "shell/TMarlet.h"
#include "shell/WindowRules.h"
#include "shell/common/PositionScrollBar.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinBackdrop.h"
#include "shell/common/SkinFaces.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

using shell::SkinFace;
using shell::SkinImage;
using shell::SkinLabel;

namespace {

// The form is resized to this size and first laid out at it.
constexpr QSize kDesignSize(823, 433);
// X coordinate for controls parked far outside the window, along with being hidden.
constexpr int kOffScreen = -5000;

// Every disabled text role shares one grey (120, 126, 134). Tooltips get a pale background with
// black text against the dark body.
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

// Sets the object name and returns the same pointer with its own type, so a control can be built,
// named and assigned in one expression.
template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

// Qt stacks later-created siblings above earlier ones. The backdrops come first so they lie under
// everything, and Image1 comes after the rows so it lies on top of them.
void TMarlet::createControls() {
    setObjectName(QStringLiteral("Marlet"));
    setWindowTitle(QStringLiteral("Quillon Ver.2.37"));
    // The frameless flag removes the system title bar.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(darkPalette());
    // Without auto-fill, the palette's Window colour would not be painted behind the controls.
    setAutoFillBackground(true);
    resize(kDesignSize);
    tellMinimumSize();

    // Four pieces of one backdrop skin: the whole image, the right strip, the bottom strip and the
    // corner.
    noxbk02_0 = new shell::SkinBackdrop(this, "noxbk02_0", shell::SkinBackdrop::Part::Whole);
    noxbk02_1 = new shell::SkinBackdrop(this, "noxbk02_1", shell::SkinBackdrop::Part::RightStrip);
    noxbk02_2 = new shell::SkinBackdrop(this, "noxbk02_2", shell::SkinBackdrop::Part::BottomStrip);
    noxbk02_3 = new shell::SkinBackdrop(this, "noxbk02_3", shell::SkinBackdrop::Part::Corner);

    createTitleRow();
    createPictureColumn();
    createPlayControls();
    createChannelRow();
    createListPanel();
    createHiddenControls();

    Image1 = new SkinImage(this, "Image1");
    Image1->setCursor(Qt::SizeFDiagCursor);
    Image1->setPicture(shell::skinPicture("Image1"));

    // Placement runs last because layoutControls needs every control built above to exist.
    layoutControls(kDesignSize);
}

void TMarlet::createTitleRow() {
    Help = new SkinLabel(this, "Help", QStringLiteral("?"));
    min = new SkinLabel(this, "min", QStringLiteral("_"));
    // Both title labels get the same 15-pixel bold Arial Black, centred.
    for (SkinLabel* label : {Help, min}) {
        QFont font(QStringLiteral("Arial Black"));
        font.setPixelSize(15);
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
    }
    Help->setStyleSheet(QStringLiteral("color: navy"));
    min->setStyleSheet(QStringLiteral("color: navy"));
    Maximize = new SkinImage(this, "Maximize");
    Maximize->setToolTip(QStringLiteral("Window state"));
    Maximize->loadFace(SkinFace::Maximize);
    btnQuit = new SkinImage(this, "btnQuit");
    btnQuit->setToolTip(QStringLiteral("Exit"));
    btnQuit->loadFace(SkinFace::Quit);
}

// Auto-fill with a black Window colour turns this frame into a solid black area.
void TMarlet::createPictureColumn() {
    Shape1 = named(new QFrame(this), "Shape1");
    Shape1->setAutoFillBackground(true);
    QPalette backdrop = Shape1->palette();
    backdrop.setColor(QPalette::Window, Qt::black);
    Shape1->setPalette(backdrop);
    MuxPopMenu = new SkinImage(this, "MuxPopMenu");
    MuxPopMenu->setStretch(true);
    MuxMenu = named(new QMenu(this), "MuxMenu");
    Muxtiplexer = MuxMenu->addMenu(QStringLiteral("Muxtiplexer"));
    Muxtiplexer->setObjectName(QStringLiteral("Muxtiplexer"));
    // Hiding the submenu's action keeps the Muxtiplexer entry out of MuxMenu until it is made
    // visible.
    Muxtiplexer->menuAction()->setVisible(false);

    // Position and GPS texts float over the bottom of the picture.
    const QString overlay = QStringLiteral("color: rgb(242, 242, 234); background: transparent");
    speed = named(new QLabel(this), "speed");
    Latitude = named(new QLabel(this), "Latitude");
    Longitude = named(new QLabel(this), "Longitude");
    // The three overlay texts start hidden. The channel bar's hidePosition also hides Latitude and
    // Longitude.
    for (QLabel* label : {speed, Latitude, Longitude}) {
        label->setStyleSheet(overlay);
        label->hide();
    }
    iconLeft = new SkinImage(this, "iconLeft");
    iconStop = new SkinImage(this, "iconStop");
    iconRight = new SkinImage(this, "iconRight");
    for (SkinImage* icon : {iconLeft, iconStop, iconRight}) {
        // The object name doubles as the skin key, so renaming an icon changes which picture is
        // looked up.
        icon->setPicture(shell::skinPicture(icon->objectName().toLatin1().constData()));
        icon->hide();
    }

    // tbPicSel is the visible position bar. tbPicSel1 is a plain scroll bar parked off-screen and
    // hidden.
    tbPicSel = named(new shell::PositionScrollBar(Qt::Horizontal, this), "tbPicSel");
    tbPicSel1 = named(new QScrollBar(Qt::Horizontal, this), "tbPicSel1");
    tbPicSel1->setGeometry(kOffScreen, 0, 100, 16);
    tbPicSel1->hide();

    tmrPlay = new QTimer(this);
    tmrPlay->setObjectName(QStringLiteral("tmrPlay"));
    // The play timer ticks every 10 ms.
    tmrPlay->setInterval(10);
    // Playback measures its own time; a precise timer keeps the picture rate steady.
    tmrPlay->setTimerType(Qt::PreciseTimer);
}

void TMarlet::createPlayControls() {
    struct Face {
        SkinImage** member;
        const char* name;
        SkinFace face;
        const char* hint;
    };
    // One row per play button: the member it fills, its object name, face and tooltip.
    const Face faces[] = {
        {&left_pic, "left_pic", SkinFace::StepBack, "Step backward"},
        {&btnSlow, "btnSlow", SkinFace::Slow, "Slow backward"},
        {&btnPlay, "btnPlay", SkinFace::Play, "Play"},
        {&btnFast, "btnFast", SkinFace::Fast, "Slow forward"},
        {&right_pic, "right_pic", SkinFace::StepForward, "Step forward"},
        {&btnStop, "btnStop", SkinFace::Stop, "Stop"},
        {&btnprev, "btnprev", SkinFace::Previous, "Previous"},
        {&btnnext, "btnnext", SkinFace::Next, "Next"},
        {&btnShot, "btnShot", SkinFace::Snapshot, "Save a single picture "},
        {&btnExport, "btnExport", SkinFace::Export, "Save a video clip"},
        {&btnGPS, "btnGPS", SkinFace::GpsSettings, "Settings"},
    };
    // This keeps the table and playButtons_ the same length, so adding a button means changing
    // both.
    static_assert(std::size(faces) == shell::kPlayButtonCount);
    size_t slot = 0;
    for (const Face& entry : faces) {
        auto* image = new SkinImage(this, entry.name);
        image->setStretch(true);
        image->loadFace(entry.face);
        image->setToolTip(QString::fromLatin1(entry.hint));
        *entry.member = image;
        // playButtons_ follows table order: left_pic is at 0 and btnGPS at 10.
        playButtons_[slot++] = image;
    }
    exportHint = new SkinImage(this, "exportHint");
    exportHint->setStretch(true);
    exportHint->setPicture(shell::skinPicture("exportHint"));
    // The export hint picture starts hidden. It is handed to the channel bar as exportHint.
    exportHint->hide();

    ntsc_or_pal = named(new shell::StandardLabel(this), "ntsc_or_pal");
    lblStatus = named(new QLabel(QStringLiteral("STOP"), this), "lblStatus");
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The list type is spelled out because ntsc_or_pal is a StandardLabel* and lblStatus a
    // QLabel*, and a braced list of mixed types cannot be deduced.
    for (QLabel* label : std::initializer_list<QLabel*>{ntsc_or_pal, lblStatus}) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        label->setFont(font);
    }
}

void TMarlet::createChannelRow() {
    BitBtn0 = new SkinImage(this, "BitBtn0");
    BitBtn0->setStretch(true);
    BitBtn0->setToolTip(QStringLiteral("All Channels"));
    // The all-channels button opens with its selected four-grid face.
    BitBtn0->loadFace(SkinFace::Grid4Selected);
    // Channel buttons are named BitBtn1 upward and stored at channel - 1. For example, channel 9
    // becomes "BitBtn9" in ChannelButtons[8]. They start hidden.
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        const QByteArray name = "BitBtn" + QByteArray::number(channel);
        auto* button = new SkinImage(this, name.constData());
        button->setStretch(true);
        button->setToolTip(QStringLiteral("Channel %1").arg(channel));
        button->loadFace(shell::channelFace(channel));
        button->hide();
        ChannelButtons[static_cast<size_t>(channel - 1)] = button;
    }
    Mux_Up_Dn = new SkinImage(this, "Mux_Up_Dn");
    Mux_Up_Dn->setStretch(true);
    Mux_Up_Dn->setToolTip(QStringLiteral("Channel 9 - 16"));
    // The page button opens with the high-page face and tooltip, and hidden.
    Mux_Up_Dn->loadFace(SkinFace::ChannelPageHigh);
    Mux_Up_Dn->hide();

    lblPicTime = new SkinLabel(this, "lblPicTime");
    QFont timeFont(QStringLiteral("Arial"));
    timeFont.setPixelSize(12);
    lblPicTime->setFont(timeFont);
    lblPicTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPicTime->setToolTip(QStringLiteral("Time stamp"));
}

void TMarlet::createListPanel() {
    btn_closeList = new SkinImage(this, "btn_closeList");
    btn_closeList->setToolTip(QStringLiteral("Shrink the Playlist panel"));
    btn_closeList->loadFace(SkinFace::PanelShrink);

    DiskMode = named(new QRadioButton(QStringLiteral("Disk Mode"), this), "DiskMode");
    // The form opens in Disk Mode, which matches the File Mode controls being hidden at the end of
    // this method.
    DiskMode->setChecked(true);
    FileMode = named(new QRadioButton(QStringLiteral("File Mode"), this), "FileMode");
    ReScan = new SkinImage(this, "ReScan");
    ReScan->setToolTip(QStringLiteral("Rescan disk"));
    // Rescan starts disabled.
    ReScan->setEnabled(false);

    cboDrive = named(new QComboBox(this), "cboDrive");
    DriveComboBox1 = named(new QComboBox(this), "DriveComboBox1");
    FileModePath = new SkinImage(this, "FileModePath");
    FileModePath->loadFace(SkinFace::Folder);
    // The two type lists differ only in their last entry: "Timer" for disk and "Time" for file.
    const QStringList diskTypes = {QStringLiteral("All"), QStringLiteral("Manual"), QStringLiteral("Alarm / Motion"),
                                   QStringLiteral("Rec in"), QStringLiteral("Timer")};
    const QStringList fileTypes = {QStringLiteral("All"), QStringLiteral("Manual"), QStringLiteral("Alarm / Motion"),
                                   QStringLiteral("Rec in"), QStringLiteral("Time")};
    rgDiskRecType = new shell::RadioGroup(this, "rgDiskRecType", diskTypes, 2);
    rgRecType = new shell::RadioGroup(this, "rgRecType", fileTypes, 2);
    for (shell::RadioGroup* group : {rgDiskRecType, rgRecType}) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        group->setFont(font);
        // Index 0 selects "All" in both groups.
        group->setItemIndex(0);
    }

    // Every record list shares this setup: no root decoration, uniform rows, alternating colours
    // and a stretched last column.
    const auto makeList = [this](const char* name) {
        auto* list = named(new QTreeView(this), name);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAlternatingRowColors(true);
        list->header()->setStretchLastSection(true);
        return list;
    };
    DisklstvwRec = makeList("DisklstvwRec");
    listView5802All = makeList("listView5802All");
    listView5802Alarm = makeList("listView5802Alarm");
    // Of the three disk-side lists, only DisklstvwRec starts visible.
    listView5802All->hide();
    listView5802Alarm->hide();
    DirectoryListBox1 = named(new QListWidget(this), "DirectoryListBox1");
    lstvwRec = makeList("lstvwRec");
    // The list context menu holds Export All and Copy.
    ListMenu = named(new QMenu(this), "ListMenu");
    ExportAll1 = new QAction(QStringLiteral("Export All"), this);
    ExportAll1->setObjectName(QStringLiteral("ExportAll1"));
    ListMenu->addAction(ExportAll1);
    copy1 = new QAction(QStringLiteral("Copy"), this);
    copy1->setObjectName(QStringLiteral("copy1"));
    ListMenu->addAction(copy1);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Panel1's children get fixed positions in the panel's own coordinates. dtpDate spans x 4 to
    // 128, dtpTime spans 132 to 232, and go_pic is 28 pixels square at 262.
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
    // The progress bar runs from 0 to 100, shows no text and starts hidden.
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    // The form opens in Disk Mode: the File Mode controls wait hidden.
    for (QWidget* control : {static_cast<QWidget*>(DriveComboBox1), static_cast<QWidget*>(FileModePath),
                             static_cast<QWidget*>(rgRecType), static_cast<QWidget*>(DirectoryListBox1),
                             static_cast<QWidget*>(lstvwRec)}) {
        control->hide();
    }
}

// Controls the operator never reaches: the code calls their handlers.
void TMarlet::createHiddenControls() {
    // btnPause is disabled, hidden and parked off-screen, so no click can reach it.
    btnPause = new SkinImage(this, "btnPause");
    btnPause->setGeometry(kOffScreen, 0, 38, 38);
    btnPause->setEnabled(false);
    btnPause->hide();
    // FileListBox1 is parked and hidden the same way.
    FileListBox1 = named(new QListWidget(this), "FileListBox1");
    FileListBox1->setGeometry(kOffScreen, 0, 10, 10);
    FileListBox1->hide();
}

