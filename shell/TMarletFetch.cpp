// The picture fetch and the paint of the main form, forwarded to the live
// view's PictureFetch: every change of tbPicSel's position fetches at once,
// and a redraw asked for runs once from the event loop. The picture area
// control shows the form's back buffer, which the views draw into.
#include <QEvent>
#include <QPaintEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>

#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"

namespace {

// Paints the part of the back buffer under the control and nothing else.
// While the views have covered the control's part with opaque pixels, the
// control is marked opaque and nothing beneath it is painted first.
class CanvasPainter final : public QObject {
public:
    CanvasPainter(QWidget* area, const QImage& canvas) : QObject(area), area_(area), canvas_(canvas) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != area_) return false;
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            // The back buffer's opaque part may no longer cover the control.
            area_->setAttribute(Qt::WA_OpaquePaintEvent, false);
            return false;
        }
        if (event->type() != QEvent::Paint) return false;
        QPainter painter(area_);
        const QRect dirty = static_cast<QPaintEvent*>(event)->rect();
        const QRect source = dirty.translated(area_->pos()) & canvas_.rect();
        if (source.isEmpty()) return true;
        if (area_->testAttribute(Qt::WA_OpaquePaintEvent)) {
            painter.drawImage(dirty.topLeft(), opaquePart(source));
        } else {
            painter.drawImage(dirty.topLeft(), canvas_, source);
        }
        return true;
    }

private:
    // The canvas's pixels, opaque throughout, seen as pixels without alpha
    // (premultiplied with alpha 255 they are the same bytes): they are
    // copied onto the screen instead of blended pixel by pixel.
    QImage opaquePart(const QRect& source) const {
        const uchar* first = canvas_.constScanLine(source.top()) + size_t(source.left()) * sizeof(QRgb);
        return QImage(first, source.width(), source.height(), canvas_.bytesPerLine(), QImage::Format_RGB32);
    }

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

shell::MarletFetchSite::Form TMarlet::fetchSiteForm() {
    return {.Source = Source,
            .Position = Position,
            .Playback = Playback,
            .View = View,
            .Telemetry = Telemetry,
            .Mpeg4 = Mpeg4,
            .views_ = views_,
            .FileMode = FileMode,
            .btnPlay = btnPlay,
            .fetchRoad = [this] { return recordingFamily().fetchRoad; },
            .fileFetchRoad = [](const TVodFileRow& file) -> const shell::FetchRoad& {
                return *fileFamily(file).fetchRoad;
            },
            .transport = [this]() -> shell::Transport& { return transport(); },
            .ReadPictureGps = [this](std::span<const uint8_t> record,
                                     bool UpdateIcons) { return ReadPictureGps(record, UpdateIcons); },
            .ShowGpsInfo = [this] { ShowGpsInfo(); },
            .passMpeg4GpsText = [this](std::span<const uint8_t> gpsPart) { passMpeg4GpsText(gpsPart); },
            .ShowSignalIcons = [this](uint8_t signalByte) { ShowSignalIcons(signalByte); },
            .PlayAudioBlock = [this](int length, const QByteArray& stream) { return PlayAudioBlock(length, stream); },
            .requestRedraw = [this] { requestRedraw(); },
            .pictureDrawn = [this] { pictureDrawn(); }};
}
