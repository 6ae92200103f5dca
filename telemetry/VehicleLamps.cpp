/*
 * Paints the vehicle status window's pictures at run time with QPainter. vehicleLampPicture picks
 * a 40x56 canvas for a door and 32x32 for any other lamp, clears it to transparent and chooses the
 * lamp's own colour when lit or one shared dark grey when not. It then calls the drawing helper
 * for that shape. vehiclePanelPicture paints the background: a vertical grey gradient, a darker
 * rounded plate behind the lamps and two divider lines. All coordinates are pixels of those
 * canvases.
 */
#include "telemetry/VehicleLamps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace telemetry {
namespace {

constexpr QSize kLampSize(32, 32);
constexpr QSize kDoorSize(40, 56);
// The one colour of every unlit lamp, also litColour's result for a value that none of its cases
// name.
const QColor kDark(84, 92, 102);

// Both indicators and dipped beam share one green; both doors share one orange.
QColor litColour(VehicleLamp lamp) {
    switch (lamp) {
        case VehicleLamp::Door1:
        case VehicleLamp::Door2:
            return QColor(255, 140, 0);
        case VehicleLamp::RightIndicator:
        case VehicleLamp::LeftIndicator:
        case VehicleLamp::DippedBeam:
            return QColor(46, 204, 84);
        case VehicleLamp::FullBeam:
            return QColor(48, 128, 255);
        case VehicleLamp::EngineRunning:
            return QColor(255, 184, 28);
        case VehicleLamp::Brake:
            return QColor(232, 44, 44);
    }
    return kDark;
}

// The arrow is drawn pointing left. For the right indicator it is mirrored by x' = 32 − x, so the
// tip at (2,16) moves to (30,16) and the arrow stays inside the 32 px canvas.
void drawIndicator(QPainter& p, QColor colour, bool pointsLeft) {
    QPainterPath arrow;
    arrow.moveTo(2, 16);
    arrow.lineTo(15, 4);
    arrow.lineTo(15, 11);
    arrow.lineTo(29, 11);
    arrow.lineTo(29, 21);
    arrow.lineTo(15, 21);
    arrow.lineTo(15, 28);
    arrow.closeSubpath();
    if (!pointsLeft) arrow = QTransform(-1, 0, 0, 1, 32, 0).map(arrow);
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(colour);
    p.drawPath(arrow);
}

// A headlamp facing left with its beams: level for full beam, sloping down
// for dipped beam.
void drawHeadlamp(QPainter& p, QColor colour, bool dipped) {
    // A filled D shape from (18,6) to (18,26) bulging right, with four beams drawn from x 13 out
    // to x 3. Dipped beams end 5 px lower, so the beam starting at (13,8) ends at (3,13).
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath lamp;
    lamp.moveTo(18, 6);
    lamp.cubicTo(34, 6, 34, 26, 18, 26);
    lamp.closeSubpath();
    p.setBrush(colour);
    p.drawPath(lamp);
    for (int y : {8, 13, 18, 23}) p.drawLine(QPointF(13, y), QPointF(3, dipped ? y + 5 : y));
}

// One closed outline of an engine block, filled with the colour and edged in a darker shade of it.
void drawEngine(QPainter& p, QColor colour) {
    QPainterPath engine;
    engine.moveTo(7, 11);
    engine.lineTo(12, 11);
    engine.lineTo(12, 7);
    engine.lineTo(22, 7);
    engine.lineTo(22, 11);
    engine.lineTo(25, 11);
    engine.lineTo(25, 14);
    engine.lineTo(29, 11);
    engine.lineTo(29, 25);
    engine.lineTo(25, 22);
    engine.lineTo(25, 25);
    engine.lineTo(11, 25);
    engine.lineTo(7, 21);
    engine.lineTo(3, 21);
    engine.lineTo(3, 15);
    engine.lineTo(7, 15);
    engine.closeSubpath();
    p.setPen(QPen(colour.darker(170), 1.2));
    p.setBrush(colour);
    p.drawPath(engine);
}

// A circle between two side arcs, with an exclamation mark inside. Arc angles are in sixteenths of
// a degree: the left arc spans 120° to 240° and the right arc spans −60° to 60°.
void drawBrake(QPainter& p, QColor colour) {
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(7, 6, 18, 20));
    p.drawArc(QRectF(1, 4, 12, 24), 120 * 16, 120 * 16);
    p.drawArc(QRectF(19, 4, 12, 24), -60 * 16, 120 * 16);
    p.drawLine(QPointF(16, 10), QPointF(16, 18));
    p.drawPoint(QPointF(16, 22));
}

// A door with a slanted top-left corner, a light window, a handle line at y 30 and the door's
// number in white below the window.
void drawDoor(QPainter& p, QColor colour, int number) {
    QPainterPath door;
    door.moveTo(6, 4);
    door.lineTo(36, 4);
    door.lineTo(36, 52);
    door.lineTo(4, 52);
    door.lineTo(4, 24);
    door.closeSubpath();
    p.setPen(QPen(colour.darker(170), 1.5));
    p.setBrush(colour);
    p.drawPath(door);
    p.setBrush(QColor(210, 228, 240));
    p.drawPolygon(QPolygonF({QPointF(9, 8), QPointF(32, 8), QPointF(32, 22), QPointF(8, 22)}));
    p.drawLine(QPointF(26, 30), QPointF(32, 30));
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 30, 32, 20), Qt::AlignCenter, QString::number(number));
}

}  // namespace

QPixmap vehicleLampPicture(VehicleLamp lamp, bool lit) {
    const bool door = lamp == VehicleLamp::Door1 || lamp == VehicleLamp::Door2;
    QPixmap picture(door ? kDoorSize : kLampSize);
    // A new QPixmap has undefined content, so it is cleared to transparent; the panel then shows
    // around the drawn shape.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = lit ? litColour(lamp) : kDark;
    switch (lamp) {
        case VehicleLamp::Door1:
            drawDoor(p, colour, 1);
            break;
        case VehicleLamp::Door2:
            drawDoor(p, colour, 2);
            break;
        case VehicleLamp::RightIndicator:
            drawIndicator(p, colour, false);
            break;
        case VehicleLamp::LeftIndicator:
            drawIndicator(p, colour, true);
            break;
        case VehicleLamp::FullBeam:
            drawHeadlamp(p, colour, false);
            break;
        case VehicleLamp::DippedBeam:
            drawHeadlamp(p, colour, true);
            break;
        case VehicleLamp::EngineRunning:
            drawEngine(p, colour);
            break;
        case VehicleLamp::Brake:
            drawBrake(p, colour);
            break;
    }
    return picture;
}

// No clearing is needed here, because the gradient fills the whole rectangle.
QPixmap vehiclePanelPicture(QSize size) {
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(226, 232, 238));
    shade.setColorAt(1, QColor(188, 198, 210));
    p.fillRect(picture.rect(), shade);
    // The lamps sit on a darker plate of their own.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 50, 58));
    // The plate spans x 318 to 558 and y 4 to 90. This covers the lamps placed from x 324 to door
    // 2's right edge at 512 + 40 = 552.
    p.drawRoundedRect(QRectF(318, 4, 240, 86), 8, 8);
    p.setPen(QPen(QColor(150, 160, 172), 1));
    // The vertical line at x 140 separates the identifiers from the speed. The horizontal line at
    // y 68 lies just above the position row, whose labels start at y 72.
    p.drawLine(140, 4, 140, 68);
    p.drawLine(2, 68, 312, 68);
    return picture;
}

}  // namespace telemetry
