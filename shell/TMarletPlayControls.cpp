// The play controls of the main form: the form's handlers of the play row,
// the play timer, the recording lists' double clicks and keys, bound to
// their controls, each handing its event to the transport (shell::Transport).
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include "shell/ListKeyFilter.h"
#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "shell/playback/Transport.h"

using shell::guarded;
using shell::SkinImage;

// Most play buttons send both press and release to the transport. The pause button pairs its press
// with a click instead of a release. left_pic sends press, click and release, while right_pic has
// no click.
void TMarlet::bindPlayHandlers() {
    connect(btnPlay, &SkinImage::mouseDown, this, guarded([this] { btnPlayMouseDown(btnPlay); }));
    connect(btnPlay, &SkinImage::mouseUp, this, guarded([this] { btnPlayMouseUp(btnPlay); }));
    connect(btnPause, &SkinImage::mouseDown, this, guarded([this] { btnPauseMouseDown(btnPause); }));
    // The pause button's release is reported as a click, which keeps the current speeds.
    connect(btnPause, &SkinImage::clicked, this, guarded([this] { btnPauseBClick(btnPause); }));
    connect(btnStop, &SkinImage::mouseDown, this, guarded([this] { btnStopMouseDown(btnStop); }));
    connect(btnStop, &SkinImage::mouseUp, this, guarded([this] { btnStopMouseUp(btnStop); }));
    connect(btnFast, &SkinImage::mouseDown, this, guarded([this] { btnFastMouseDown(btnFast); }));
    connect(btnFast, &SkinImage::mouseUp, this, guarded([this] { btnFastMouseUp(btnFast); }));
    connect(btnSlow, &SkinImage::mouseDown, this, guarded([this] { btnSlowMouseDown(btnSlow); }));
    connect(btnSlow, &SkinImage::mouseUp, this, guarded([this] { btnSlowMouseUp(btnSlow); }));
    // left_pic reports all three events: press, click and release.
    connect(left_pic, &SkinImage::mouseDown, this, guarded([this] { left_picMouseDown(left_pic); }));
    connect(left_pic, &SkinImage::clicked, this, guarded([this] { left_picClick(left_pic); }));
    connect(left_pic, &SkinImage::mouseUp, this, guarded([this] { left_picMouseUp(left_pic); }));
    connect(right_pic, &SkinImage::mouseDown, this, guarded([this] { right_picMouseDown(right_pic); }));
    connect(right_pic, &SkinImage::mouseUp, this, guarded([this] { right_picMouseUp(right_pic); }));
    connect(go_pic, &SkinImage::mouseDown, this, guarded([this] { go_picMouseDown(go_pic); }));
    connect(go_pic, &SkinImage::mouseUp, this, guarded([this] { go_picMouseUp(go_pic); }));
    connect(btnnext, &SkinImage::mouseDown, this, guarded([this] { btnnextMouseDown(btnnext); }));
    connect(btnnext, &SkinImage::mouseUp, this, guarded([this] { btnnextMouseUp(btnnext); }));
    connect(btnprev, &SkinImage::mouseDown, this, guarded([this] { btnprevMouseDown(btnprev); }));
    connect(btnprev, &SkinImage::mouseUp, this, guarded([this] { btnprevMouseUp(btnprev); }));
    // Each timeout of tmrPlay becomes one transport tick. The timer's interval and running state
    // are set through the play site.
    connect(tmrPlay, &QTimer::timeout, this, guarded([this] { tmrPlayTimer(tmrPlay); }));

    // The 5802 lists stand in for the disk list and take its handlers.
    auto* keys = new shell::ListKeyFilter(this, [this](QObject* list, int key, bool repeat) {
        // taken starts false. If lstvwRecKeyDown does not return normally inside guardHandler, the
        // filter reports the key as not taken.
        bool taken = false;
        shell::guardHandler([&] { taken = lstvwRecKeyDown(list, key, repeat); });
        return taken;
    });
    // All four lists share one key filter and one double-click handler. The list is passed as the
    // sender, but lstvwRecDblClick ignores it.
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm, lstvwRec}) {
        connect(list, &QTreeView::doubleClicked, this, guarded([this, list] { lstvwRecDblClick(list); }));
        list->installEventFilter(keys);
    }
}

// The handlers below ignore their sender and forward straight to transport_, which must be set
// before any of them runs.
void TMarlet::btnPlayMouseDown(QObject*) { transport_->playPressed(); }
void TMarlet::btnPlayMouseUp(QObject*) { transport_->playReleased(); }
void TMarlet::btnPauseMouseDown(QObject*) { transport_->pausePressed(); }
// Pause by click, as distinct from pauseKeepingSpeeds' pressed counterpart above.
void TMarlet::btnPauseBClick(QObject*) { transport_->pauseKeepingSpeeds(); }
void TMarlet::btnStopMouseDown(QObject*) { transport_->stopPressed(); }
void TMarlet::btnStopMouseUp(QObject*) { transport_->stopReleased(); }
void TMarlet::btnStopBClick(QObject*) { transport_->endOfPlayback(); }
// These calls take no sender. Other concerns reach the transport through them, such as the
// row-selection site calling ShowStoppedState and the snapshot calling PlayToPause.
void TMarlet::PlayToPause() { transport_->playToPause(); }
void TMarlet::StartPlayback() { transport_->startPlayback(); }
void TMarlet::ShowStoppedState() { transport_->showStoppedState(); }
void TMarlet::ShowNoRecordState() { transport_->showNoRecordState(); }
// Runs once per tmrPlay timeout.
void TMarlet::tmrPlayTimer(QObject*) { transport_->tick(); }
void TMarlet::lstvwRecDblClick(QObject*) { transport_->rowDoubleClicked(); }
void TMarlet::btnFastMouseDown(QObject*) { transport_->fastPressed(); }
void TMarlet::btnFastMouseUp(QObject*) { transport_->fastReleased(); }
void TMarlet::btnSlowMouseDown(QObject*) { transport_->slowPressed(); }
void TMarlet::btnSlowMouseUp(QObject*) { transport_->slowReleased(); }
void TMarlet::left_picMouseDown(QObject*) { transport_->stepBackPressed(); }
void TMarlet::left_picClick(QObject*) { transport_->stepBackClicked(); }
void TMarlet::left_picMouseUp(QObject*) { transport_->stepBackReleased(); }
void TMarlet::right_picMouseDown(QObject*) { transport_->stepForwardPressed(); }
void TMarlet::right_picMouseUp(QObject*) { transport_->stepForwardReleased(); }
void TMarlet::go_picMouseDown(QObject*) { transport_->timeSearchPressed(); }
void TMarlet::go_picMouseUp(QObject*) { transport_->timeSearchReleased(); }
void TMarlet::btnnextMouseDown(QObject*) { transport_->nextPressed(); }
void TMarlet::btnnextMouseUp(QObject*) { transport_->nextReleased(); }
void TMarlet::btnprevMouseDown(QObject*) { transport_->previousPressed(); }
void TMarlet::btnprevMouseUp(QObject*) { transport_->previousReleased(); }
// The transport's answer goes back through the key filter and decides whether the list still sees
// the key.
bool TMarlet::lstvwRecKeyDown(QObject*, int Key, bool repeat) { return transport_->listKey(Key, repeat); }
