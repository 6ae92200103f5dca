// Window and panel handling of the skinned main form: moving and sizing by
// the skin, the window buttons, help, the size rules and the list panel.
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include "platform/window/WindowPlace.h"
#include "shell/TMarlet.h"
#include "shell/WindowRules.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "ui/MessageBoxes.h"

using shell::guarded;
using shell::guardHandler;
using shell::SkinFace;
using shell::SkinImage;

void TMarlet::bindWindowHandlers() {
    for (SkinImage* background : {noxbk02_0, noxbk02_1, noxbk02_2, noxbk02_3}) {
        connect(background, &SkinImage::mouseDown, this, [this, background](Qt::MouseButton button, QPoint at) {
            guardHandler([&] { FormMouseDown(background, button, at.x(), at.y()); });
        });
        connect(background, &SkinImage::mouseMove, this, [this, background](Qt::MouseButtons buttons, QPoint at) {
            formDrag_.follow(this, buttons, background->mapToGlobal(at));
        });
        connect(background, &SkinImage::mouseUp, this, [this] { formDrag_.release(); });
    }
    connect(Image1, &SkinImage::mouseDown, this, [this](Qt::MouseButton button, QPoint at) {
        guardHandler([&] { Image1MouseDown(Image1, button, at.x(), at.y()); });
    });
    connect(Image1, &SkinImage::mouseMove, this, [this](Qt::MouseButtons buttons, QPoint at) {
        if (!sizingByHand_ || !(buttons & Qt::LeftButton)) return;
        const QPoint corner = Image1->mapToGlobal(at) - sizeOrigin_;
        setFormSize(QSize(corner.x(), corner.y()));
    });
    connect(Image1, &SkinImage::mouseUp, this, [this] { sizingByHand_ = false; });

    connect(btnQuit, &SkinImage::clicked, this, guarded([this] { btnQuitBClick(btnQuit); }));
    connect(btnQuit, &SkinImage::mouseDown, this, guarded([this] { btnQuitMouseDown(btnQuit); }));
    connect(btnQuit, &SkinImage::mouseUp, this, guarded([this] { btnQuitMouseUp(btnQuit); }));
    connect(Maximize, &SkinImage::clicked, this, guarded([this] { MaximizeClick(Maximize); }));
    connect(Maximize, &SkinImage::mouseDown, this, guarded([this] { MaximizeMouseDown(Maximize); }));
    connect(Maximize, &SkinImage::mouseUp, this, guarded([this] { MaximizeMouseUp(Maximize); }));
    connect(min, &shell::SkinLabel::clicked, this, guarded([this] { minClick(min); }));
    connect(min, &shell::SkinLabel::mouseDown, this, guarded([this] { minMouseDown(min); }));
    connect(min, &shell::SkinLabel::mouseUp, this, guarded([this] { minMouseUp(min); }));
    connect(Help, &shell::SkinLabel::clicked, this, guarded([this] { HelpClick(Help); }));
    connect(Help, &shell::SkinLabel::mouseDown, this, guarded([this] { HelpMouseDown(Help); }));
    connect(Help, &shell::SkinLabel::mouseUp, this, guarded([this] { HelpMouseUp(Help); }));
    connect(btn_closeList, &SkinImage::clicked, this, guarded([this] { closeListClick(btn_closeList); }));
    connect(MuxPopMenu, &SkinImage::doubleClicked, this, guarded([this] { closeListClick(MuxPopMenu); }));
}

void TMarlet::MarkFormClosed() { Window.StatusCode |= 1; }

uint32_t TMarlet::GetStatusCode() const { return Window.StatusCode; }

// The window opens in the middle of the screen it is on, whether or not a
// window manager places windows.
void TMarlet::centreOnScreen() {
    const QScreen* shownOn = screen();
    if (!shownOn) return;
    const QRect available = shownOn->availableGeometry();
    move(available.x() + (available.width() - width()) / 2, available.y() + (available.height() - height()) / 2);
}

bool TMarlet::windowIsNormal() const {
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// Every size the program asks for passes the minimum-size rule first, as a
// size the operator drags does. The controls are placed at once, so code that
// reads their places right after the change sees the new layout. A place, when
// given, goes with the size in one request; otherwise the window stays where
// the window system has it, which after the window manager moved or restored
// the frameless form can differ from where the toolkit last heard it was, and
// a size request carries a place.
void TMarlet::setFormSize(QSize size, std::optional<QPoint> at) {
    int newWidth = size.width();
    int newHeight = size.height();
    FormCanResize(this, newWidth, newHeight);
    const QSize allowed(newWidth, newHeight);
    if (!at) {
        if (const std::optional<QRect> place = platform::windowPlace(windowHandle())) at = place->topLeft();
    }
    if (at) {
        setGeometry(QRect(*at, allowed));
    } else {
        resize(allowed);
    }
    layoutControls(allowed);
    FormResize(this);
}

QSize TMarlet::fittedSize(int width) const {
    const bool shrunk = Window.ListPanelShrunk == 1;
    const int allowed = shell::constrainFormSize(QSize(width, shell::kMinimumHeight), shrunk).width();
    const bool ntsc = ntsc_or_pal->standard() == shell::ShownStandard::Ntsc;
    return QSize(allowed, shell::heightForWidth(allowed, shrunk, ntsc));
}

void TMarlet::tellMinimumSize() { setMinimumSize(shell::minimumFormSize(Window.ListPanelShrunk == 1)); }

// The skin's background moves the window as the dialogs' title rows do.
void TMarlet::FormMouseDown(QObject* Sender, Qt::MouseButton Button, int X, int Y) {
    formDrag_.press(this, Button, static_cast<QWidget*>(Sender)->mapToGlobal(QPoint(X, Y)));
}

void TMarlet::Image1MouseDown(QObject*, Qt::MouseButton Button, int X, int Y) {
    if (Button != Qt::LeftButton) return;
    QWindow* window = windowHandle();
    if (window && window->startSystemResize(Qt::RightEdge | Qt::BottomEdge)) return;
    sizingByHand_ = true;
    const QSize current = laidOutFor_;
    sizeOrigin_ = Image1->mapToGlobal(QPoint(X, Y)) - QPoint(current.width(), current.height());
}

void TMarlet::FormResize(QObject*) {
    const QSize client = laidOutFor_;
    Image1->move(client.width() - Image1->width() - 2, client.height() - Image1->height() - 2);
}

bool TMarlet::FormCanResize(QObject*, int& NewWidth, int& NewHeight) {
    const QSize allowed = shell::constrainFormSize(QSize(NewWidth, NewHeight), Window.ListPanelShrunk == 1);
    NewWidth = allowed.width();
    NewHeight = allowed.height();
    return true;
}

void TMarlet::btnQuitBClick(QObject*) {
    if (Audio.WaveOut != 0) ResetAudioDevice();
    close();
}

void TMarlet::btnQuitMouseDown(QObject*) { btnQuit->loadFace(SkinFace::QuitPressed); }
void TMarlet::btnQuitMouseUp(QObject*) { btnQuit->loadFace(SkinFace::Quit); }

// Each toggle is one state change and at most one size, asked of the window
// system once: leaving maximized takes the place and width the window had
// before, with the height that follows the width, in one request, and
// maximizing goes there directly, never through minimized, so the window
// system answers each change once and the window settles. While maximized
// the toolkit holds the maximized place as the window's, so the place to go
// back to is given with the size; a window that started maximized has none
// and takes the restored width where the window system puts it.
void TMarlet::MaximizeClick(QObject*) {
    views_.blankMaximizedLayout();
    if (!windowIsNormal()) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        Image1->show();
        if (normalPlace_) {
            setFormSize(fittedSize(normalPlace_->width()), normalPlace_->topLeft());
        } else {
            setFormSize(fittedSize(shell::kRestoredWidth));
        }
        Window.WindowNormal = 1;
    } else {
        normalPlace_ = platform::windowPlace(windowHandle()).value_or(geometry());
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        Window.WindowNormal = 0;
    }
}

void TMarlet::MaximizeMouseDown(QObject*) {
    Maximize->loadFace(windowIsNormal() ? SkinFace::MaximizePressed : SkinFace::RestorePressed);
}
void TMarlet::MaximizeMouseUp(QObject*) {
    Maximize->loadFace(windowIsNormal() ? SkinFace::Maximize : SkinFace::Restore);
}

void TMarlet::minClick(QObject*) { setWindowState(windowState() | Qt::WindowMinimized); }

void TMarlet::minMouseDown(QObject*) {
    QFont font = min->font();
    font.setFamily(QStringLiteral("Arial"));
    min->setFont(font);
}

void TMarlet::minMouseUp(QObject*) {
    QFont font = min->font();
    font.setFamily(QStringLiteral("Arial Black"));
    min->setFont(font);
}

// The help file is looked for in the folder that was current at start-up,
// not beside the program.
void TMarlet::HelpClick(QObject*) {
    const QString path = Window.StartDir + QStringLiteral("/Quillon.chm");
    QFile test(path);
    if (!test.open(QIODevice::ReadOnly)) {
        ui::showPlainMessage(QStringLiteral("Couldn't find HELP file."));
        return;
    }
    test.close();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TMarlet::HelpMouseDown(QObject*) { Help->setStyleSheet(QStringLiteral("color: red")); }
void TMarlet::HelpMouseUp(QObject*) { Help->setStyleSheet(QStringLiteral("color: navy")); }

void TMarlet::ChangeWindowSize() {
    if (!windowIsNormal()) return;
    // Every row click asks; a form already of its fitted size and laid out for it stays as it is.
    const QSize fitted = fittedSize(laidOutFor_.width());
    if (fitted == size() && fitted == laidOutFor_) return;
    setFormSize(fitted);
}

// The controls of the list panel, by mode; the panel toggle hides them all
// and brings back those of the mode in use.
void TMarlet::showListPanelControls(bool shown) {
    const bool fileMode = FileMode->isChecked();
    const std::initializer_list<QWidget*> diskControls = {cboDrive, rgDiskRecType, ActiveDiskList()};
    const std::initializer_list<QWidget*> fileControls = {DirectoryListBox1, rgRecType, lstvwRec, DriveComboBox1,
                                                          FileModePath};
    const std::initializer_list<QWidget*> common = {Panel1, FileMode, DiskMode, ReScan, dtpDate, dtpTime, go_pic};
    if (!shown) {
        for (QWidget* control : diskControls) control->hide();
        for (QWidget* control : fileControls) control->hide();
        for (QWidget* control : common) control->hide();
        ProgressBar1->hide();
        return;
    }
    if (fileMode) {
        for (QWidget* control : {static_cast<QWidget*>(cboDrive), static_cast<QWidget*>(rgDiskRecType),
                                 static_cast<QWidget*>(DisklstvwRec)}) {
            control->hide();
        }
        for (QWidget* control : fileControls) control->show();
    } else {
        for (QWidget* control : diskControls) control->show();
        for (QWidget* control : fileControls) control->hide();
    }
    for (QWidget* control : common) control->show();
    ProgressBar1->hide();
}

// A normal window takes its new width and the height that follows it in one
// request; the minimum the window system is told follows the panel, lowered
// before the window narrows and raised after it widens.
void TMarlet::closeListClick(QObject*) {
    const bool shrink = Window.ListPanelShrunk == 0;
    const int width = laidOutFor_.width() + (shrink ? -shell::kListPanelWidthChange : shell::kListPanelWidthChange);
    if (shrink) {
        showListPanelControls(false);
        Window.ListPanelShrunk = 1;
        Window.SidePanelWidth = shell::kSidePanelWidthShrunk;
        tellMinimumSize();
        if (windowIsNormal()) setFormSize(fittedSize(width));
    } else {
        showListPanelControls(true);
        Window.ListPanelShrunk = 0;
        Window.SidePanelWidth = shell::kSidePanelWidthShown;
        if (windowIsNormal()) setFormSize(fittedSize(width));
        tellMinimumSize();
    }
    // The picture column and the panel toggle take their places for the new
    // state, also while maximized, when the window keeps its size.
    layoutControls(laidOutFor_);
    btn_closeList->setToolTip(shrink ? QStringLiteral("Restore the Playlist panel")
                                     : QStringLiteral("Shrink the Playlist panel"));
    btn_closeList->loadFace(shrink ? SkinFace::PanelRestore : SkinFace::PanelShrink);
    // The picture area changed its width, also where the window kept its size
    // (maximized) and so no resize redraws it.
    views_.fitFormCanvas();
    requestRedraw();
}
