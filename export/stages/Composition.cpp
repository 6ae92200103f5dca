// Drawing a composition into the output picture, nearest pixel, as a
// stretching copy does.
#include "export/stages/Composition.h"

#include <QPainter>

namespace exporting {
namespace {

QRectF scaledTo(const QRect& rect, QSize canvas, QSize output) {
    // kWholeOutput's 1 x 1 canvas makes the factors equal the output's own size, so its one
    // rectangle covers the output exactly. For example, a 704 x 960 canvas drawn onto 352 x 480
    // halves every edge.
    const double sx = double(output.width()) / canvas.width();
    const double sy = double(output.height()) / canvas.height();
    return QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

}  // namespace

Composition wholePicture(QSize canvas, QRect from, int picture) {
    // This makes one placement that fills the canvas; an empty from stands for the whole source
    // picture.
    return {canvas, {{picture, from, QRect(QPoint(0, 0), canvas)}}};
}

std::optional<Composition> fourPictureMosaic(int sizeCode) {
    if (sizeCode == 7) {
        const QRect from = edges(0, 0, 352, 480);
        return Composition{QSize(704, 960),
                           {{1, from, edges(0, 0, 352, 480)},
                            {2, from, edges(352, 0, 704, 480)},
                            {3, from, edges(0, 480, 352, 960)},
                            {4, from, edges(352, 480, 704, 960)}}};
    }
    if (sizeCode != 9 && sizeCode != 10) return std::nullopt;
    // The right column runs from 352 to 720, so each right-hand picture is stretched from 352 to
    // 368 columns.
    const int h = sizeCode == 9 ? 240 : 288;
    const QRect from = edges(0, 0, 352, h);
    return Composition{QSize(720, 2 * h),
                       {{1, from, edges(0, 0, 352, h)},
                        {2, from, edges(352, 0, 720, h)},
                        {3, from, edges(0, h, 352, 2 * h)},
                        {4, from, edges(352, h, 720, 2 * h)}}};
}

QSize recordedSize(int sizeCode) {
    switch (sizeCode) {
        case 3:
            return {352, 240};
        case 4:
            return {720, 240};
        case 5:
            return {352, 288};
        case 6:
            return {720, 288};
        case 7:
            return {352, 480};
        case 8:
            return {352, 576};
        case 9:
            return {720, 480};
        case 10:
            return {720, 576};
        default:
            // Any other code gives an empty size, which withoutTopLines takes as no known size.
            return {};
    }
}

void renderComposition(const Composition& composition, const RecordPicture& picture, QImage& output) {
    output.fill(Qt::black);
    // An empty canvas would make the scale factors divide by zero, so the frame stays black.
    if (composition.canvas.isEmpty()) return;
    QPainter painter(&output);
    // Source mode replaces the pixels outright instead of blending them over the black.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Placement& part : composition.parts) {
        const QImage& source = picture(part.picture);
        const QRect from = part.from.isEmpty() ? source.rect() : part.from;
        painter.drawImage(scaledTo(part.to, composition.canvas, output.size()), source, QRectF(from));
    }
}

}  // namespace exporting
