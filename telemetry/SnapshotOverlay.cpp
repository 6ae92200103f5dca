/*
 * Paints onto a picture that is being saved. The icons of the signals that are on go in a fixed
 * row near the bottom at fixed x positions. With a valid fix while the output is on, three text
 * lines with a shadow go above them. Every y position is measured from the picture's bottom, so
 * any picture height works.
 */
#include "telemetry/SnapshotOverlay.h"

#include <QFont>
#include <QPainter>

#include "telemetry/GpsTexts.h"

namespace telemetry {
namespace {

// The icons' top edge sits 23 pixels above the bottom.
constexpr int kIconRowFromBottom = 23;
constexpr int kStopIconLeft = 120;
constexpr int kLeftIconLeft = 150;
constexpr int kRightIconLeft = 180;
const QColor kTextColour(242, 242, 234);

struct OverlayLine {
    int fromBottom;  // the text's top edge, above the picture's bottom
    // A reference into the caller's strings; the lines exist only inside the drawing loop, while
    // those strings outlive it.
    const std::string& text;
};

// Black one pixel right and up, then the text colour: the lines stay
// readable over any picture.
void drawShadowedLine(QPainter& painter, int bottom, const OverlayLine& line) {
    const QString text = QString::fromStdString(line.text);
    const int top = bottom - line.fromBottom;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    painter.setPen(Qt::black);
    // The zero-size rectangle with TextDontClip only anchors the top-left corner. The shadow is at
    // x 2, one row higher; the text is at x 1.
    painter.drawText(QRect(2, top - 1, 0, 0), flags, text);
    painter.setPen(kTextColour);
    painter.drawText(QRect(1, top, 0, 0), flags, text);
}

}  // namespace

void DrawSnapshotOverlay(QImage& bitmap, const QFont& font, const SnapshotOverlayState& state) {
    QPainter painter(&bitmap);
    const int bottom = bitmap.height();
    // The stop icon's size is the source area for all three pictures, so larger left or right
    // pictures are cut to it.
    const QRect iconArea(QPoint(0, 0), state.iconStop.size());
    const SignalIcons icons = signalIconsFor(state.VehicleSignals);
    const struct {
        bool shown;
        int left;
        const QImage& picture;
    } placed[] = {
        {icons.stop, kStopIconLeft, state.iconStop},
        {icons.left, kLeftIconLeft, state.iconLeft},
        {icons.right, kRightIconLeft, state.iconRight},
    };
    for (const auto& icon : placed) {
        if (icon.shown) painter.drawImage(QPoint(icon.left, bottom - kIconRowFromBottom), icon.picture, iconArea);
    }

    // Icons are drawn even without a fix. GpsState 1 is the "on" value that the settings dialog
    // stores.
    if (state.GpsRecord.GpsValid == 0 || state.GpsState != 1) return;
    painter.setFont(font);
    const OverlayTexts texts = overlayTexts(state.GpsRecord, state.GpsSpeedUnit, state.speedInMph);
    for (const OverlayLine& line :
         {OverlayLine{48, texts.latitude}, OverlayLine{35, texts.longitude}, OverlayLine{22, texts.speed}}) {
        drawShadowedLine(painter, bottom, line);
    }
}

}  // namespace telemetry
