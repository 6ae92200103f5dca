/*
 * Works out an MPEG-4 frame's size from its size code and decides whether a single camera's
 * quarter is wanted. From those two answers it builds either the AVI's cut of the frame or the
 * JPEG file's picture.
 */
#include "export/stages/Mpeg4Composition.h"

#include <optional>

#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

bool isPalSize(int sizeCode) { return sizeCode == 6 || sizeCode == 10; }
bool isHalfHeight(int sizeCode) { return sizeCode == 4 || sizeCode == 6; }

QSize frameSize(int sizeCode) {
    const int height = isPalSize(sizeCode) ? 576 : 480;
    // Code 6 is both PAL and half height, giving 720 x 288; code 9 gives 720 x 480.
    return {720, isHalfHeight(sizeCode) ? height / 2 : height};
}

// Only full-height frames of an MPEG-4 recording hold four cameras; a
// camera above 4, or a half-height frame, gives the whole frame.
std::optional<int> quarterOf(const Mpeg4FrameFacts& f) {
    if (f.recordFormat != records::kMpeg4RecordFormat || f.selChannel < 1 || f.selChannel > 4) return std::nullopt;
    if (isHalfHeight(f.sizeCode)) return std::nullopt;
    return f.selChannel - 1;
}

}  // namespace

Composition mpeg4AviComposition(const Mpeg4FrameFacts& f) {
    const QSize frame = frameSize(f.sizeCode);
    const std::optional<int> quarter = quarterOf(f);
    if (!quarter) return wholePicture(kWholeOutput, edges(0, kMarkLines, frame.width(), frame.height()));
    const int m = *quarter % 2;
    const int d = *quarter / 2;
    const QRect area = f.sizeCode == 10 ? edges(360 * m, 288 * d + 2, 360 * m + 352, 288 * d + 288)
                                        : edges(360 * m, 240 * d, 360 * m + 352, 240 * d + 238);
    return wholePicture(kWholeOutput, area);
}

Composition mpeg4JpgComposition(const Mpeg4FrameFacts& f) {
    const QSize output(720, isPalSize(f.sizeCode) ? 576 : 480);
    if (const std::optional<int> quarter = quarterOf(f)) {
        const int h = output.height() / 2;
        // Camera 2 of a 576-line frame starts at (352, 0) and is 352 x 288.
        return wholePicture(output, QRect(QPoint(352 * (*quarter % 2), h * (*quarter / 2)), QSize(352, h)));
    }
    const int top = f.muxType != 0 ? -kMuxCodeLines : 0;
    return Composition{output, {{1, QRect(), edges(0, top, output.width(), output.height())}}};
}

}  // namespace exporting
