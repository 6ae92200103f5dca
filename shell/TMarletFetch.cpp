// The picture fetch and the paint of the main form, forwarded to the live
// view's PictureFetch: every change of tbPicSel's position fetches at once,
// and a redraw asked for runs once from the event loop. The picture area
// control shows the form's back buffer, which the views draw into.
#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>

#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"

namespace {

// Paints the part of the back buffer under the control and nothing else.
class CanvasPainter final : public QObject {
public:
    CanvasPainter(QWidget* area, const QImage& canvas) : QObject(area), area_(area), canvas_(canvas) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != area_ || event->type() != QEvent::Paint) return false;
        QPainter painter(area_);
        painter.drawImage(QPoint(0, 0), canvas_, area_->geometry());
        return true;
    }

private:
    QWidget* area_;
    const QImage& canvas_;
};

}  // namespace

void TMarlet::tbDiskPicSel1Change(QObject*) { Fetch.fetch(); }

void TMarlet::WMPaint() { Fetch.repaint(); }

void TMarlet::requestRedraw() {
    if (redrawPending_) return;
    redrawPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!redrawPending_) return;
            redrawPending_ = false;
            shell::guardHandler([this] { WMPaint(); });
        },
        Qt::QueuedConnection);
}

void TMarlet::bindPictureHandlers() {
    connect(tbPicSel, &QScrollBar::valueChanged, this, shell::guarded([this] { tbDiskPicSel1Change(tbPicSel); }));
    MuxPopMenu->installEventFilter(new CanvasPainter(MuxPopMenu, View.FormCanvas));
}
