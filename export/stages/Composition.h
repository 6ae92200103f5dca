// How an exported picture is put together from the decoded pictures of one
// record: a canvas of a size, and parts of the record's pictures scaled
// into rectangles of it. Rendering draws every part straight into the
// output picture, scaled from the canvas to the output's size, so a canvas
// that would only be scaled again is never made.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <vector>

namespace exporting {

// The recorder's own marks fill a picture's top lines, which an AVI frame
// leaves out.
inline constexpr int kMarkLines = 12;
// The multiplexer stamps its code into the top lines of the picture; a
// whole picture is stretched by this many lines so that they fall outside.
inline constexpr int kMuxCodeLines = 15;

struct Placement {
    int picture = 1;  // 1 to 4: the record's pictures, 1 the record itself
    QRect from;       // of the picture; empty: the whole picture
    QRect to;         // of the canvas, which it may overhang
};

struct Composition {
    QSize canvas;
    std::vector<Placement> parts;
};

// A rectangle by its left, top, right and bottom edges, the right and bottom
// ones outside it.
inline QRect edges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

// A canvas that stands for the whole output, whatever its size.
inline constexpr QSize kWholeOutput{1, 1};

// The whole of the picture, or of the rectangle of it, scaled over the whole canvas.
Composition wholePicture(QSize canvas, QRect from = {}, int picture = 1);

// The four pictures of a record side by side, the right column stretched
// to the canvas's edge: 720 x 480 for size code 9, 720 x 576 for 10, and
// for 7 four 352 x 480 pictures on 704 x 960. None for other codes.
std::optional<Composition> fourPictureMosaic(int sizeCode);

// The size of a picture of the size code as the recorder stores it; empty
// for a code of another disk family.
QSize recordedSize(int sizeCode);

// Picture k of the record, decoded; throws when it cannot be.
using RecordPicture = std::function<const QImage&(int picture)>;

// Draws the composition into the output, black where no part lands; the
// output keeps its size and format.
void renderComposition(const Composition& composition, const RecordPicture& picture, QImage& output);

}  // namespace exporting
