// The main form's life cycle: construction (controls, settings, state),
// show, close and destruction.
#include "shell/TMarlet.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>

#include "shell/MarletPlaySite.h"
#include "shell/QuillonApplication.h"
#include "shell/playback/AudioPlayer.h"
#include "shell/playback/Transport.h"
#include "shell/source/MarletSelectionSite.h"
#include "shell/source/RowSelection.h"

TMarlet* Marlet = nullptr;

namespace {

shell::SettingsLocation defaultSettingsLocation() {
    return shell::settingsLocationOfProgram(QCoreApplication::applicationFilePath());
}

}  // namespace

// The form variable is set before the form's own start-up runs, because that
// start-up (the view set-up and the scans it starts) reaches the form through it.
TMarlet::TMarlet(QWidget* Owner, std::optional<shell::SettingsLocation> settings)
    : QWidget(Owner),
      fetchSite_{fetchSiteForm()},
      snapshot_{snapshotSite()},
      exportLauncher_{exportLaunchSite()},
      views_{pictureViewsSite()},
      channelButtons_{channelButtonSite()},
      timeSearch_{timeSearchSite()},
      sources_{{.source = Source,
                .position = Position,
                .view = View,
                .tool = NoxTool,
                .lists = lists_,
                .folder = folder_},
               sourcePanelSite()},
      settingsLocation_(settings ? *settings : defaultSettingsLocation()) {
    Marlet = this;
    try {
        createControls();
        attachPictureViews();
        createRowSelection();
        createPlayback();
        bindWindowHandlers();
        bindTelemetryHandlers();
        bindPictureHandlers();
        bindChannelHandlers();
        createMuxMenuEntries();
        bindTimeSearchHandlers();
        createRecordingLists();
        createSourcePanel();
        bindExportHandlers();
        LoadSettings();
        FormCreate(this);
    } catch (...) {
        Marlet = nullptr;
        throw;
    }
}

TMarlet::~TMarlet() {
    SaveSettingsAndRelease();
    if (Marlet == this) Marlet = nullptr;
}

void TMarlet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placedOnScreen_) {
        placedOnScreen_ = true;
        if (windowIsNormal()) centreOnScreen();
    }
    FormShow(this);
}

// The window comes forward through the toolkit alone; no system-wide
// foreground rule is changed for it.
void TMarlet::FormShow(QObject*) {
    raise();
    activateWindow();
}

// Closing the main form hides it and asks the application to end; the
// application may refuse (live automation clients), and the program then
// goes on with its window hidden.
void TMarlet::closeEvent(QCloseEvent* event) {
    FormClose(this);
    event->accept();
    if (auto* application = qobject_cast<shell::QuillonApplication*>(QCoreApplication::instance())) {
        application->requestEnd();
    }
}

void TMarlet::FormClose(QObject*) {
    hide();
    MarkFormClosed();
}

// A size the window system gives (the operator dragging the grip or a
// border) passes the same minimum-size rule as the program's own changes.
// The form answers a size below the minimum once: a window system that
// gives that size again keeps it, so the two never go on asking each other.
// The size is the one the window has now, not the event's: when the window
// system reports two sizes at once (a window mapped maximized), the toolkit
// gives the form the later one at once and delivers the earlier one's
// event, and none for the later.
void TMarlet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize given = size();
    int newWidth = given.width();
    int newHeight = given.height();
    FormCanResize(this, newWidth, newHeight);
    const QSize allowed(newWidth, newHeight);
    if (windowIsNormal() && allowed != given && sizeAnswered_ != given) {
        sizeAnswered_ = given;
        setFormSize(allowed);
        return;
    }
    if (allowed == given) sizeAnswered_.reset();
    layoutControls(given);
    FormResize(this);
    views_.fitFormCanvas();
    requestRedraw();
}
