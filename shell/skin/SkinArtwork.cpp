// The drawings behind the skin faces. Each family has one drawing function;
// a face's look (normal, pressed, disabled, selected) changes its colours
// and nudges a pressed glyph by a pixel, as a button pushed in would.
#include "shell/skin/SkinArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace skin {
namespace {

using G = Glyph;
using L = Look;
using F = Family;
using shell::SkinFace;

// Face sizes in pixels: 38 square for the transport and the large action buttons, 28 square for
// the small action buttons (time search, folder, rescan), 20 square for the window buttons, and 26
// wide by 22 high for the channel and layout buttons. drawActionFace picks its corner radius by
// whether a face is wider than kSmall.
constexpr int kTransport = 38;
constexpr int kSmall = 28;
constexpr int kWindowButton = 20;
constexpr int kChannelWidth = 26;
constexpr int kChannelHeight = 22;

// Numbered faces, then design-time pictures of the main form by control name.
constexpr FaceSpec kFaces[] = {
    {SkinFace::PausePressed, nullptr, F::Transport, G::Pause, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Pause, nullptr, F::Transport, G::Pause, L::Normal, 0, kTransport, kTransport},
    {SkinFace::PlayPressed, nullptr, F::Transport, G::Play, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::PlayDisabled, nullptr, F::Transport, G::Play, L::Disabled, 0, kTransport, kTransport},
    {SkinFace::Play, nullptr, F::Transport, G::Play, L::Normal, 0, kTransport, kTransport},
    {SkinFace::StopPressed, nullptr, F::Transport, G::Stop, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::StopSelected, nullptr, F::Transport, G::Stop, L::Selected, 0, kTransport, kTransport},
    {SkinFace::Stop, nullptr, F::Transport, G::Stop, L::Normal, 0, kTransport, kTransport},
    {SkinFace::FastPressed, nullptr, F::Transport, G::Fast, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Fast, nullptr, F::Transport, G::Fast, L::Normal, 0, kTransport, kTransport},
    {SkinFace::StepForwardPressed, nullptr, F::Transport, G::StepForward, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::StepForward, nullptr, F::Transport, G::StepForward, L::Normal, 0, kTransport, kTransport},
    {SkinFace::StepBackPressed, nullptr, F::Transport, G::StepBack, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::StepBackSelected, nullptr, F::Transport, G::StepBack, L::Selected, 0, kTransport, kTransport},
    {SkinFace::StepBack, nullptr, F::Transport, G::StepBack, L::Normal, 0, kTransport, kTransport},
    {SkinFace::SlowPressed, nullptr, F::Transport, G::Slow, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Slow, nullptr, F::Transport, G::Slow, L::Normal, 0, kTransport, kTransport},
    {SkinFace::ExportPressed, nullptr, F::Action, G::Export, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Export, nullptr, F::Action, G::Export, L::Normal, 0, kTransport, kTransport},
    {SkinFace::SnapshotPressed, nullptr, F::Action, G::Snapshot, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Snapshot, nullptr, F::Action, G::Snapshot, L::Normal, 0, kTransport, kTransport},
    {SkinFace::SnapshotDisabled, nullptr, F::Action, G::Snapshot, L::Disabled, 0, kTransport, kTransport},
    {SkinFace::PreviousPressed, nullptr, F::Transport, G::Previous, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Previous, nullptr, F::Transport, G::Previous, L::Normal, 0, kTransport, kTransport},
    {SkinFace::NextPressed, nullptr, F::Transport, G::Next, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Next, nullptr, F::Transport, G::Next, L::Normal, 0, kTransport, kTransport},
    {SkinFace::Channel1, nullptr, F::Channel, G::ChannelNumber, L::Normal, 1, kChannelWidth, kChannelHeight},
    {SkinFace::Channel1Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 1, kChannelWidth, kChannelHeight},
    {SkinFace::Channel2, nullptr, F::Channel, G::ChannelNumber, L::Normal, 2, kChannelWidth, kChannelHeight},
    {SkinFace::Channel2Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 2, kChannelWidth, kChannelHeight},
    {SkinFace::Channel3, nullptr, F::Channel, G::ChannelNumber, L::Normal, 3, kChannelWidth, kChannelHeight},
    {SkinFace::Channel3Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 3, kChannelWidth, kChannelHeight},
    {SkinFace::Channel4, nullptr, F::Channel, G::ChannelNumber, L::Normal, 4, kChannelWidth, kChannelHeight},
    {SkinFace::Channel4Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 4, kChannelWidth, kChannelHeight},
    {SkinFace::Grid4, nullptr, F::Layout, G::Grid, L::Normal, 4, kChannelWidth, kChannelHeight},
    {SkinFace::Grid4Selected, nullptr, F::Layout, G::Grid, L::Selected, 4, kChannelWidth, kChannelHeight},
    {SkinFace::Restore, nullptr, F::Window, G::Restore, L::Normal, 0, kWindowButton, kWindowButton},
    {SkinFace::Maximize, nullptr, F::Window, G::Maximize, L::Normal, 0, kWindowButton, kWindowButton},
    {SkinFace::RestorePressed, nullptr, F::Window, G::Restore, L::Pressed, 0, kWindowButton, kWindowButton},
    {SkinFace::MaximizePressed, nullptr, F::Window, G::Maximize, L::Pressed, 0, kWindowButton, kWindowButton},
    {SkinFace::Quit, nullptr, F::Window, G::Quit, L::Normal, 0, kWindowButton, kWindowButton},
    {SkinFace::QuitPressed, nullptr, F::Window, G::Quit, L::Pressed, 0, kWindowButton, kWindowButton},
    {SkinFace::TimeSearch, nullptr, F::Action, G::Search, L::Normal, 0, kSmall, kSmall},
    {SkinFace::TimeSearchPressed, nullptr, F::Action, G::Search, L::Pressed, 0, kSmall, kSmall},
    {SkinFace::Folder, nullptr, F::Action, G::Folder, L::Normal, 0, kSmall, kSmall},
    {SkinFace::FolderPressed, nullptr, F::Action, G::Folder, L::Pressed, 0, kSmall, kSmall},
    {SkinFace::Channel5, nullptr, F::Channel, G::ChannelNumber, L::Normal, 5, kChannelWidth, kChannelHeight},
    {SkinFace::Channel5Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 5, kChannelWidth, kChannelHeight},
    {SkinFace::Channel6, nullptr, F::Channel, G::ChannelNumber, L::Normal, 6, kChannelWidth, kChannelHeight},
    {SkinFace::Channel6Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 6, kChannelWidth, kChannelHeight},
    {SkinFace::Channel7, nullptr, F::Channel, G::ChannelNumber, L::Normal, 7, kChannelWidth, kChannelHeight},
    {SkinFace::Channel7Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 7, kChannelWidth, kChannelHeight},
    {SkinFace::Channel8, nullptr, F::Channel, G::ChannelNumber, L::Normal, 8, kChannelWidth, kChannelHeight},
    {SkinFace::Channel8Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 8, kChannelWidth, kChannelHeight},
    {SkinFace::Grid9, nullptr, F::Layout, G::Grid, L::Normal, 9, kChannelWidth, kChannelHeight},
    {SkinFace::Grid9Selected, nullptr, F::Layout, G::Grid, L::Selected, 9, kChannelWidth, kChannelHeight},
    {SkinFace::Rescan, nullptr, F::Action, G::Rescan, L::Normal, 0, kSmall, kSmall},
    {SkinFace::Grid16, nullptr, F::Layout, G::Grid, L::Normal, 16, kChannelWidth, kChannelHeight},
    {SkinFace::Grid16Selected, nullptr, F::Layout, G::Grid, L::Selected, 16, kChannelWidth, kChannelHeight},
    {SkinFace::Channel9, nullptr, F::Channel, G::ChannelNumber, L::Normal, 9, kChannelWidth, kChannelHeight},
    {SkinFace::Channel9Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 9, kChannelWidth, kChannelHeight},
    {SkinFace::Channel10, nullptr, F::Channel, G::ChannelNumber, L::Normal, 10, kChannelWidth, kChannelHeight},
    {SkinFace::Channel10Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 10, kChannelWidth, kChannelHeight},
    {SkinFace::Channel11, nullptr, F::Channel, G::ChannelNumber, L::Normal, 11, kChannelWidth, kChannelHeight},
    {SkinFace::Channel11Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 11, kChannelWidth, kChannelHeight},
    {SkinFace::Channel12, nullptr, F::Channel, G::ChannelNumber, L::Normal, 12, kChannelWidth, kChannelHeight},
    {SkinFace::Channel12Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 12, kChannelWidth, kChannelHeight},
    {SkinFace::Channel13, nullptr, F::Channel, G::ChannelNumber, L::Normal, 13, kChannelWidth, kChannelHeight},
    {SkinFace::Channel13Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 13, kChannelWidth, kChannelHeight},
    {SkinFace::Channel14, nullptr, F::Channel, G::ChannelNumber, L::Normal, 14, kChannelWidth, kChannelHeight},
    {SkinFace::Channel14Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 14, kChannelWidth, kChannelHeight},
    {SkinFace::Channel15, nullptr, F::Channel, G::ChannelNumber, L::Normal, 15, kChannelWidth, kChannelHeight},
    {SkinFace::Channel15Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 15, kChannelWidth, kChannelHeight},
    {SkinFace::Channel16, nullptr, F::Channel, G::ChannelNumber, L::Normal, 16, kChannelWidth, kChannelHeight},
    {SkinFace::Channel16Selected, nullptr, F::Channel, G::ChannelNumber, L::Selected, 16, kChannelWidth, kChannelHeight},
    {SkinFace::ChannelPageLow, nullptr, F::Channel, G::PageLow, L::Normal, 0, kChannelWidth, kChannelHeight},
    {SkinFace::ChannelPageHigh, nullptr, F::Channel, G::PageHigh, L::Normal, 0, kChannelWidth, kChannelHeight},
    {SkinFace::PanelShrink, nullptr, F::PanelToggle, G::PanelShrink, L::Normal, 0, 6, 337},
    {SkinFace::PanelRestore, nullptr, F::PanelToggle, G::PanelRestore, L::Normal, 0, 6, 337},
    {SkinFace::GpsSettings, nullptr, F::Action, G::Gps, L::Normal, 0, kTransport, kTransport},
    {SkinFace::GpsSettingsPressed, nullptr, F::Action, G::Gps, L::Pressed, 0, kTransport, kTransport},
    {SkinFace::Grid1, nullptr, F::Layout, G::Grid, L::Normal, 1, kChannelWidth, kChannelHeight},
    {SkinFace::Grid1Selected, nullptr, F::Layout, G::Grid, L::Selected, 1, kChannelWidth, kChannelHeight},
    {SkinFace::Grid2, nullptr, F::Layout, G::Grid, L::Normal, 2, kChannelWidth, kChannelHeight},
    {SkinFace::Grid2Selected, nullptr, F::Layout, G::Grid, L::Selected, 2, kChannelWidth, kChannelHeight},
    {SkinFace::Grid3, nullptr, F::Layout, G::Grid, L::Normal, 3, kChannelWidth, kChannelHeight},
    {SkinFace::Grid3Selected, nullptr, F::Layout, G::Grid, L::Selected, 3, kChannelWidth, kChannelHeight},
    {SkinFace::Grid5, nullptr, F::Layout, G::Grid, L::Normal, 5, kChannelWidth, kChannelHeight},
    {SkinFace::Grid5Selected, nullptr, F::Layout, G::Grid, L::Selected, 5, kChannelWidth, kChannelHeight},
    {SkinFace::Grid6, nullptr, F::Layout, G::Grid, L::Normal, 6, kChannelWidth, kChannelHeight},
    {SkinFace::Grid6Selected, nullptr, F::Layout, G::Grid, L::Selected, 6, kChannelWidth, kChannelHeight},
    {SkinFace::Grid7, nullptr, F::Layout, G::Grid, L::Normal, 7, kChannelWidth, kChannelHeight},
    {SkinFace::Grid7Selected, nullptr, F::Layout, G::Grid, L::Selected, 7, kChannelWidth, kChannelHeight},
    {SkinFace::Grid8, nullptr, F::Layout, G::Grid, L::Normal, 8, kChannelWidth, kChannelHeight},
    {SkinFace::Grid8Selected, nullptr, F::Layout, G::Grid, L::Selected, 8, kChannelWidth, kChannelHeight},
    {SkinFace::None, "iconStop", F::Signal, G::Brake, L::Normal, 0, 24, 24},
    {SkinFace::None, "iconLeft", F::Signal, G::IndicatorLeft, L::Normal, 0, 24, 24},
    {SkinFace::None, "iconRight", F::Signal, G::IndicatorRight, L::Normal, 0, 24, 24},
    {SkinFace::None, "exportHint", F::Action, G::ExportOff, L::Disabled, 0, kTransport, kTransport},
    {SkinFace::None, "Image1", F::Window, G::SizeGrip, L::Normal, 0, 17, 17},
};

// Glyph inks: light on normal and selected plates, a little darker while pressed, grey when
// disabled. kEdge is the one-pixel outline round every plate.
const QColor kGlyph(238, 243, 248);
const QColor kGlyphPressed(206, 220, 234);
const QColor kGlyphDisabled(120, 126, 134);
const QColor kEdge(20, 23, 28);

// Selected keeps the normal ink; only paintPlate's blue fill tells a selected face from a normal
// one.
QColor glyphColour(Look look) {
    switch (look) {
        case L::Pressed: return kGlyphPressed;
        case L::Disabled: return kGlyphDisabled;
        case L::Normal:
        case L::Selected: break;
    }
    return kGlyph;
}

// The raised plate every button face stands on.
void paintPlate(QPainter& p, const QRectF& r, Look look, qreal radius) {
    // The gradient runs from top to bottom. A normal plate is lighter at the top and a pressed one
    // darker at the top, so that the two read as raised and sunk.
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    switch (look) {
        case L::Normal:
            fill.setColorAt(0, QColor(92, 101, 114));
            fill.setColorAt(1, QColor(50, 56, 66));
            break;
        case L::Pressed:
            fill.setColorAt(0, QColor(38, 43, 51));
            fill.setColorAt(1, QColor(62, 69, 80));
            break;
        case L::Disabled:
            fill.setColorAt(0, QColor(60, 63, 68));
            fill.setColorAt(1, QColor(52, 55, 60));
            break;
        case L::Selected:
            fill.setColorAt(0, QColor(66, 150, 222));
            fill.setColorAt(1, QColor(30, 96, 158));
            break;
    }
    // The rectangle is pulled in by half a pixel so that the one-pixel edge falls on pixel centres
    // inside the image and is not clipped at the border; on a 38-pixel face the outline runs from
    // 0.5 to 37.5.
    p.setPen(QPen(kEdge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // Only the raised looks (normal and selected) get the faint white highlight 1.5 pixels below
    // the top. It is inset by the corner radius at both ends, so it stops where the corners begin
    // to curve.
    if (look == L::Normal || look == L::Selected) {
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    }
}

// The square a glyph is drawn in, centred in the face, shifted when pressed.
QRectF glyphBox(const FaceSpec& face, qreal share) {
    // The side is a share of the shorter edge, and the box is centred. A 38-pixel transport face
    // with share 0.42 gets a 15.96-pixel box at 11.02, 11.02, moved to 12.02 when pressed; every
    // glyph drawn in the box moves with it, which is the pressed nudge.
    const qreal side = std::min(face.width, face.height) * share;
    QRectF box((face.width - side) / 2, (face.height - side) / 2, side, side);
    if (face.look == L::Pressed) box.translate(1, 1);
    return box;
}

// A triangle filling r: its apex is the middle of the right edge when pointsRight, else the middle
// of the left edge, and its base spans the full height of the opposite edge.
QPainterPath triangle(const QRectF& r, bool pointsRight) {
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.bottom());
    }
    path.closeSubpath();
    return path;
}

// The sub-rectangle of box between fractions x0 to x1 across and y0 to y1 down; part(b, 0.5, 0, 1,
// 1) is the right half. Glyphs are laid out in such fractions so that they scale with the box.
QRectF part(const QRectF& box, qreal x0, qreal y0, qreal x1, qreal y1) {
    return QRectF(box.left() + box.width() * x0, box.top() + box.height() * y0, box.width() * (x1 - x0),
                  box.height() * (y1 - y0));
}

// The point at fractions x, y of box, in the same terms as part.
QPointF pt(const QRectF& box, qreal x, qreal y) {
    return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
}

// Transport glyphs are filled shapes with no outline, drawn in a box 42% of the face on a plate
// with 6-pixel corners.
void drawTransportFace(QPainter& p, const FaceSpec& face) {
    paintPlate(p, QRectF(0, 0, face.width, face.height), face.look, 6);
    const QRectF b = glyphBox(face, 0.42);
    p.setPen(Qt::NoPen);
    p.setBrush(glyphColour(face.look));
    switch (face.glyph) {
        // The triangle starts 12% into the box, so the play arrow sits a little right of centre.
        case G::Play: p.drawPath(triangle(part(b, 0.12, 0, 1, 1), true)); break;
        case G::Pause:
            p.drawRect(part(b, 0.1, 0, 0.4, 1));
            p.drawRect(part(b, 0.6, 0, 0.9, 1));
            break;
        case G::Stop: p.drawRect(part(b, 0.05, 0.05, 0.95, 0.95)); break;
        // Fast is two right-pointing triangles side by side, each half the box wide; Slow below is
        // the same pair pointing left.
        case G::Fast:
            p.drawPath(triangle(part(b, 0, 0.1, 0.5, 0.9), true));
            p.drawPath(triangle(part(b, 0.5, 0.1, 1, 0.9), true));
            break;
        case G::Slow:
            p.drawPath(triangle(part(b, 0, 0.1, 0.5, 0.9), false));
            p.drawPath(triangle(part(b, 0.5, 0.1, 1, 0.9), false));
            break;
        // A step glyph is one triangle and a thin bar on the side the triangle points to; step
        // back mirrors step forward.
        case G::StepForward:
            p.drawPath(triangle(part(b, 0.1, 0.05, 0.72, 0.95), true));
            p.drawRect(part(b, 0.76, 0.05, 0.92, 0.95));
            break;
        case G::StepBack:
            p.drawRect(part(b, 0.08, 0.05, 0.24, 0.95));
            p.drawPath(triangle(part(b, 0.28, 0.05, 0.9, 0.95), false));
            break;
        // Previous and next split the box into a bar 14% wide and two triangles of 43% each, with
        // the bar on the side they point to.
        case G::Previous:
            p.drawRect(part(b, 0, 0.1, 0.14, 0.9));
            p.drawPath(triangle(part(b, 0.14, 0.1, 0.57, 0.9), false));
            p.drawPath(triangle(part(b, 0.57, 0.1, 1, 0.9), false));
            break;
        case G::Next:
            p.drawPath(triangle(part(b, 0, 0.1, 0.43, 0.9), true));
            p.drawPath(triangle(part(b, 0.43, 0.1, 0.86, 0.9), true));
            p.drawRect(part(b, 0.86, 0.1, 1, 0.9));
            break;
        // A glyph of another family leaves the transport plate blank.
        default: break;
    }
}

// Action glyphs are stroked outlines, not fills. The stroke scales with the box but never drops
// under 1.5 pixels: a 38-pixel face's 21.28-pixel box gives about 2.36, and a 28-pixel face's
// 15.68-pixel box about 1.74.
void drawActionGlyph(QPainter& p, const FaceSpec& face, const QRectF& b) {
    const QColor ink = glyphColour(face.look);
    const qreal stroke = std::max<qreal>(1.5, b.width() / 9);
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (face.glyph) {
        // The snapshot glyph is a rounded body, a small bump on its top edge and a round lens
        // inside the body.
        case G::Snapshot: {
            p.drawRoundedRect(part(b, 0, 0.22, 1, 0.95), 2, 2);
            p.drawRect(part(b, 0.3, 0.08, 0.6, 0.22));
            p.drawEllipse(part(b, 0.3, 0.35, 0.7, 0.82));
            break;
        }
        case G::Export:
        // The disabled export picture shares the export drawing and adds a red diagonal from the
        // box's bottom left to its top right, in the same stroke width.
        case G::ExportOff: {
            p.drawRect(part(b, 0, 0.15, 0.62, 0.85));
            p.drawLine(pt(b, 0.62, 0.5), pt(b, 1, 0.5));
            p.drawLine(pt(b, 0.8, 0.32), pt(b, 1, 0.5));
            p.drawLine(pt(b, 0.8, 0.68), pt(b, 1, 0.5));
            if (face.glyph == G::ExportOff) {
                p.setPen(QPen(QColor(200, 70, 60), stroke));
                p.drawLine(b.bottomLeft(), b.topRight());
            }
            break;
        }
        // Path angles are degrees counter-clockwise from three o'clock. The arc starts at -60
        // (lower right of the head) and runs 300 degrees round to the lower left; arcTo joins it
        // to the point at the bottom centre, and closing the path gives the pin's tip. The small
        // circle is the hole in the head.
        case G::Gps: {
            QPainterPath pin;
            const QRectF head = part(b, 0.18, 0, 0.82, 0.64);
            pin.moveTo(b.center().x(), b.bottom());
            pin.arcTo(head, -60, 300);
            pin.closeSubpath();
            p.drawPath(pin);
            p.drawEllipse(part(b, 0.38, 0.2, 0.62, 0.44));
            break;
        }
        case G::Rescan: {
            const QRectF ring = part(b, 0.1, 0.1, 0.9, 0.9);
            // drawArc takes sixteenths of a degree: the ring starts at 30 degrees and runs 300,
            // leaving a 60-degree gap around three o'clock, and the arrowhead is placed near the
            // upper end of that gap.
            p.drawArc(ring, 30 * 16, 300 * 16);
            // The arrowhead is filled with the ink rather than stroked, so the pen is dropped
            // before it is drawn.
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            const QPointF tip(ring.right() - ring.width() * 0.07, ring.top() + ring.height() * 0.25);
            QPainterPath arrow;
            arrow.moveTo(tip + QPointF(-b.width() * 0.28, -b.height() * 0.02));
            arrow.lineTo(tip + QPointF(b.width() * 0.08, -b.height() * 0.3));
            arrow.lineTo(tip + QPointF(b.width() * 0.1, b.height() * 0.08));
            arrow.closeSubpath();
            p.drawPath(arrow);
            break;
        }
        // The lens is a circle in the upper-left 65% of the box, and the handle runs from inside
        // its rim down to the box's lower-right corner.
        case G::Search: {
            p.drawEllipse(part(b, 0, 0, 0.65, 0.65));
            p.drawLine(pt(b, 0.58, 0.58), b.bottomRight());
            break;
        }
        case G::Folder: {
            QPainterPath folder;
            folder.moveTo(pt(b, 0, 0.15));
            folder.lineTo(pt(b, 0.38, 0.15));
            folder.lineTo(pt(b, 0.5, 0.28));
            folder.lineTo(pt(b, 1, 0.28));
            folder.lineTo(pt(b, 1, 0.9));
            folder.lineTo(pt(b, 0, 0.9));
            folder.closeSubpath();
            p.drawPath(folder);
            break;
        }
        default: break;
    }
}

void drawActionFace(QPainter& p, const FaceSpec& face) {
    // Faces wider than kSmall (the 38-pixel ones) get 6-pixel corners and the 28-pixel ones 4. The
    // glyph box is 56% of the face, so a 28-pixel face gets a 15.68-pixel box.
    paintPlate(p, QRectF(0, 0, face.width, face.height), face.look, face.width > kSmall ? 6 : 4);
    drawActionGlyph(p, face, glyphBox(face, 0.56));
}

void drawWindowFace(QPainter& p, const FaceSpec& face) {
    const QRectF r(0, 0, face.width, face.height);
    const bool quit = face.glyph == G::Quit;
    // The window buttons sit on the light title row: dark glyphs, and a
    // coloured plate while pressed.
    const bool pressed = face.look == L::Pressed;
    // An unpressed window button gets no plate, so the image stays transparent there and the title
    // row shows through. While pressed, Quit gets a red plate and the others a grey one, and the
    // glyph turns light.
    if (pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(quit ? QColor(196, 52, 44) : QColor(120, 130, 146));
        p.drawRoundedRect(r, 3, 3);
    }
    const QRectF b = glyphBox(face, 0.5);
    // This pen serves the quit, maximize and restore glyphs; the size grip below replaces it with
    // filled squares.
    p.setPen(QPen(pressed ? kGlyph : QColor(18, 28, 64), 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The size grip is a staircase of six 2.5-pixel squares on a 4-pixel pitch: one in the top
    // row, at column 2, two in the middle row and three in the bottom row, so the steps rise
    // towards the lower right. In the 17-pixel face they span 4 to 14.5.
    if (face.glyph == G::SizeGrip) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 160, 174));
        for (int row = 0; row < 3; ++row) {
            for (int column = 2 - row; column < 3; ++column) p.drawRect(QRectF(4 + column * 4, 4 + row * 4, 2.5, 2.5));
        }
        return;
    }
    if (quit) {
        p.drawLine(b.topLeft(), b.bottomRight());
        p.drawLine(b.bottomLeft(), b.topRight());
    } else if (face.glyph == G::Maximize) {
        p.drawRect(b);
        p.drawLine(b.topLeft() + QPointF(0, 1.5), b.topRight() + QPointF(0, 1.5));
    } else {
        // Restore is a front window in the lower-left 70% of the box, with the top and right edges
        // of a window behind it drawn as one polyline.
        p.drawRect(part(b, 0, 0.3, 0.7, 1));
        p.drawPolyline(QPolygonF({pt(b, 0.3, 0), pt(b, 1, 0), pt(b, 1, 0.7)}));
    }
}

// Digits and the dash as seven-segment figures, so that faces need no font.
void drawSegmentText(QPainter& p, const QString& text, const QRectF& box, const QColor& ink) {
    // Bit s of a figure's byte lights segments[s] below. The table holds one byte for each digit 0
    // to 9 and is indexed by digitValue.
    static constexpr std::array<uint8_t, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                        0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Sizes follow the box height: each figure is half as wide as the box is tall, a fifth of the
    // height separates figures, and the run is centred. In a 9.24-pixel box, "12" is 4.62 + 1.848
    // + 4.62 = 11.088 pixels wide.
    const qreal gap = box.height() * 0.2;
    const qreal digitWidth = box.height() * 0.5;
    const qreal total = text.size() * digitWidth + (text.size() - 1) * gap;
    qreal x = box.center().x() - total / 2;
    const qreal top = box.top();
    const qreal mid = box.center().y();
    const qreal bottom = box.bottom();
    p.setPen(QPen(ink, std::max<qreal>(1.4, box.height() / 7), Qt::SolidLine, Qt::RoundCap));
    for (QChar c : text) {
        const qreal l = x;
        const qreal r = x + digitWidth;
        // Any character that is not a digit gets 0x40, bit 6 alone, which lights only segments[6],
        // the middle bar. That is how the dash in "1-8" is drawn.
        const uint8_t bits = c.isDigit() ? kSegments[static_cast<size_t>(c.digitValue())] : 0x40;
        // Segment order: top, upper right, lower right, bottom, lower left, upper left, middle.
        // The verticals meet at mid, so each figure is two cells stacked.
        const QLineF segments[7] = {{l, top, r, top},       {r, top, r, mid},     {r, mid, r, bottom},
                                    {l, bottom, r, bottom}, {l, mid, l, bottom},  {l, top, l, mid},
                                    {l, mid, r, mid}};
        for (int s = 0; s < 7; ++s) {
            if (bits & (1 << s)) p.drawLine(segments[s]);
        }
        x += digitWidth + gap;
    }
}

void drawChannelFace(QPainter& p, const FaceSpec& face) {
    paintPlate(p, QRectF(0, 0, face.width, face.height), face.look, 3);
    QString text;
    switch (face.glyph) {
        // The two page buttons carry fixed labels; every other channel face shows its number from
        // value.
        case G::PageLow: text = QStringLiteral("1-8"); break;
        case G::PageHigh: text = QStringLiteral("9-16"); break;
        default: text = QString::number(face.value); break;
    }
    // Labels longer than two characters get a lower figure height so that they fit the 26-pixel
    // width. "9-16" at 22 × 0.3 = 6.6 pixels tall is 4 × 3.3 + 3 × 1.32 = 17.16 wide; at 0.42 it
    // would be about 24.02.
    const qreal height = text.size() > 2 ? face.height * 0.3 : face.height * 0.42;
    QRectF box(0, (face.height - height) / 2, face.width, height);
    // Channel text is not drawn in a glyphBox, so the pressed one-pixel nudge is applied here.
    if (face.look == L::Pressed) box.translate(1, 1);
    drawSegmentText(p, text, box, glyphColour(face.look));
}

// The all-channels button shows the cells of the split it stands for.
void drawLayoutFace(QPainter& p, const FaceSpec& face) {
    paintPlate(p, QRectF(0, 0, face.width, face.height), face.look, 3);
    // value is the number of cells, taken as at least 1. Up to 3 cells lie in one row, 5 to 8 in
    // (cells + 1) / 2 columns, and any other count in the square root rounded up. So 3 gives 3×1,
    // 4 gives 2×2, 6 gives 3×2, 7 gives 4×2, 9 gives 3×3 and 16 gives 4×4.
    const int cells = std::max(1, face.value);
    int columns = cells <= 3 ? cells : static_cast<int>(std::ceil(std::sqrt(double(cells))));
    if (cells > 4 && cells <= 8) columns = (cells + 1) / 2;
    // Rows are the cells divided by the columns, rounded up.
    const int rows = (cells + columns - 1) / columns;
    // The grid keeps a margin of 5 pixels at the sides and 4 at the top and bottom. In a 26 × 22
    // face the area is 16 × 14, so a 2×2 grid has 8 × 7 cells; each is drawn 0.6 pixels in on
    // every side, which leaves a gap between neighbours.
    const QRectF area(5, 4, face.width - 10, face.height - 8);
    const qreal cellWidth = area.width() / columns;
    const qreal cellHeight = area.height() / rows;
    p.setPen(Qt::NoPen);
    p.setBrush(glyphColour(face.look));
    for (int i = 0; i < cells; ++i) {
        // Cells fill row by row, so with 7 cells on a 4×2 grid the second row holds three and its
        // last place stays empty.
        const QRectF cell(area.left() + (i % columns) * cellWidth, area.top() + (i / columns) * cellHeight,
                          cellWidth, cellHeight);
        p.drawRect(cell.adjusted(0.6, 0.6, -0.6, -0.6));
    }
}

void drawPanelToggleFace(QPainter& p, const FaceSpec& face) {
    const QRectF r(0, 0, face.width, face.height);
    // The panel toggle is a thin strip with no plate, shaded from left to right; its look changes
    // nothing.
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, QColor(70, 78, 90));
    fill.setColorAt(1, QColor(40, 45, 53));
    p.fillRect(r, fill);
    // The arrow is 12 pixels tall, centred vertically and one pixel in from each side. In the 6 ×
    // 337 face it covers 1 to 5 across and 162.5 to 174.5 down. It points right for PanelShrink
    // and left for PanelRestore.
    const QRectF arrow(1, face.height / 2.0 - 6, face.width - 2, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(triangle(arrow, face.glyph == G::PanelShrink));
}

void drawSignalFace(QPainter& p, const FaceSpec& face) {
    // Signal icons have no plate and do not depend on the look. They use 90% of the 24-pixel face,
    // a 21.6-pixel box starting at 1.2.
    const QRectF b = glyphBox(face, 0.9);
    // Brake is a red ring with an exclamation mark inside, made of a bar and a dot.
    if (face.glyph == G::Brake) {
        p.setPen(QPen(QColor(232, 64, 52), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(part(b, 0.1, 0.1, 0.9, 0.9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 64, 52));
        p.drawRect(part(b, 0.45, 0.26, 0.55, 0.58));
        p.drawEllipse(part(b, 0.44, 0.64, 0.56, 0.76));
        return;
    }
    // An indicator is a green arrowhead on the side it points to, with a shaft behind it; left
    // mirrors right.
    const bool right = face.glyph == G::IndicatorRight;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(72, 200, 96));
    p.drawPath(triangle(right ? part(b, 0.45, 0.1, 1, 0.9) : part(b, 0, 0.1, 0.55, 0.9), right));
    p.drawRect(right ? part(b, 0.05, 0.35, 0.46, 0.65) : part(b, 0.54, 0.35, 0.95, 0.65));
}

}  // namespace

// The faces in table order; the build tool writes one PNG for each entry, in this order.
std::span<const FaceSpec> allFaces() { return kFaces; }

// Named faces all have SkinFace::None, so the name is tested first; without that test they would
// all share None's number. A named face gives a path like :/skin/iconStop.png, and a numbered one
// uses its enum value as the file name.
QString facePath(const FaceSpec& face) {
    if (face.name) return QStringLiteral(":/skin/%1.png").arg(QLatin1String(face.name));
    return facePath(face.face);
}

// The path of a numbered face, built from its enum value.
QString facePath(shell::SkinFace face) { return QStringLiteral(":/skin/%1.png").arg(int(face)); }

QImage drawFace(const FaceSpec& face) {
    // Premultiplied ARGB filled with transparency, so whatever a drawing leaves unpainted stays
    // see-through: the corners outside rounded plates, unpressed window buttons and the background
    // of signal icons. Antialiasing smooths diagonals and arcs.
    QImage image(face.width, face.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each of the seven families named in the table has its own drawing function, picked here by
    // the face's family.
    switch (face.family) {
        case F::Transport: drawTransportFace(p, face); break;
        case F::Action: drawActionFace(p, face); break;
        case F::Window: drawWindowFace(p, face); break;
        case F::Channel: drawChannelFace(p, face); break;
        case F::Layout: drawLayoutFace(p, face); break;
        case F::PanelToggle: drawPanelToggleFace(p, face); break;
        case F::Signal: drawSignalFace(p, face); break;
    }
    return image;
}

}  // namespace skin
