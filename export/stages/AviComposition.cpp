/*
 * Chooses which rectangle of which record picture fills an AVI frame, and the day-and-month order
 * of its time text. aviComposition tries the split layouts first, then the quad picture, then the
 * four-picture record. Otherwise it takes the whole picture without its mark lines. The two area
 * helpers give no rectangle for a size code or camera outside their tables.
 */
#include "export/stages/AviComposition.h"

#include <optional>

#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

// A camera's area on the 720-wide canvas of a split layout.
std::optional<QRect> splitArea(uint8_t layout, int camera, int sizeCode) {
    if (sizeCode != 9 && sizeCode != 10) return std::nullopt;
    // Code 9 has 480 lines and code 10 has 576. For 9, h = 240: in the one-over-two layout camera
    // 2 takes (0,240)-(360,480) and camera 3 the right half of that row.
    const int H = sizeCode == 9 ? 480 : 576;
    const int h = H / 2;
    if (layout == records::kOneOverTwoLayout) {
        switch (camera) {
            case 1:
                return edges(0, 0, 720, h);
            case 2:
                return edges(0, h, 360, H);
            case 3:
                return edges(360, h, 720, H);
            default:
                return std::nullopt;
        }
    }
    switch (camera) {
        case 1:
            return edges(0, 0, 720, h);
        case 2:
            return edges(0, h, 720, H);
        default:
            return std::nullopt;
    }
}

// A camera's quarter of a quad picture, the seams between the quarters left out.
std::optional<QRect> quadArea(int camera, int sizeCode) {
    if (camera < 1 || camera > 4) return std::nullopt;
    // m is the column and d the row. Camera 3 is m 0, d 1, which for code 10 gives
    // (0,290)-(352,576).
    const int m = (camera - 1) % 2;
    const int d = (camera - 1) / 2;
    switch (sizeCode) {
        case 9:
            return d == 0 ? edges(360 * m, 0, 360 * m + 352, 238) : edges(360 * m, 240, 360 * m + 352, 480);
        case 10:
            return edges(360 * m, 288 * d + 2, 360 * m + 352, 288 * d + 288);
        case 7:
            return d == 0 ? edges(178 * m, 0, 176 * m + 176, 238) : edges(178 * m, 240, 176 * m + 176, 480);
        case 8: {
            static const QRect kQuarters[4] = {edges(0, 2, 176, 288), edges(178, 2, 352, 288), edges(0, 288, 176, 576),
                                               edges(178, 290, 352, 576)};
            return kQuarters[camera - 1];
        }
        default:
            return std::nullopt;
    }
}

Composition withoutTopLines(int sizeCode) {
    const QSize size = recordedSize(sizeCode);
    if (size.isEmpty()) return wholePicture(kWholeOutput);
    return wholePicture(size, edges(0, kMarkLines, size.width(), size.height()));
}

}  // namespace

// A camera that the layout does not have, and a size the tables do not
// name, give the whole picture.
Composition aviComposition(const AviPictureFacts& f) {
    const int c = f.selChannel;
    if (f.splitLayouts && f.recordFormat == records::kLayoutRecordFormat &&
        (f.splitLayout == records::kOneOverTwoLayout || f.splitLayout == records::kOneOverOneLayout) && c != 0) {
        const std::optional<QRect> area = splitArea(f.splitLayout, c, f.sizeCode);
        // An area the helper does not name becomes an empty rectangle, which renders the whole
        // picture.
        return wholePicture(kWholeOutput, area.value_or(QRect()));
    }
    if ((f.pictureModeFlag == 1 || f.recordFormat == records::kQuadRecordFormat) &&
        f.recordFormat != records::kFourPictureRecordFormat && c != 0) {
        const std::optional<QRect> area = quadArea(c, f.sizeCode);
        return wholePicture(kWholeOutput, area.value_or(QRect()));
    }
    if (f.recordFormat == records::kFourPictureRecordFormat) {
        // A selected camera of a four-picture record is drawn whole from record picture c.
        if (c != 0) return wholePicture(kWholeOutput, QRect(), c);
        return fourPictureMosaic(f.sizeCode).value_or(wholePicture(kWholeOutput));
    }
    return withoutTopLines(f.sizeCode);
}

int aviTimeOrderAfter(int sizeCode, int previous) {
    switch (sizeCode) {
        case 3:
        case 4:
        case 7:
        case 9:
            return 1;
        case 5:
        case 6:
        case 8:
        case 10:
            return 2;
        default:
            return previous;
    }
}

}  // namespace exporting
