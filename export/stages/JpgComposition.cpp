/*
 * Chooses what an exported JPEG file holds, based on the picture's size code, record format,
 * picture mode flag and chosen camera. The options are one camera's quarter of a quad picture, one
 * picture or the mosaic of a four-picture record, or the whole picture sized from the disk table
 * or the file table. It also gives the date order of the time stamp for each size code.
 */
#include "export/stages/JpgComposition.h"

#include <array>

#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

struct QuadRow {
    int sizeCode;
    QSize quarter;
    QSize output;
};
constexpr std::array<QuadRow, 4> kQuadRows = {{
    {9, {352, 240}, {720, 480}},
    {10, {352, 288}, {720, 576}},
    {7, {176, 240}, {352, 240}},
    {8, {176, 288}, {352, 288}},
}};

// The output size of a whole picture, by size code 3 to 10; the recording
// files' walk keeps 352 x 480 pictures and halves 352 x 576 ones.
constexpr std::array<QSize, 8> kDiskWholeSizes = {{
    {352, 240},
    {720, 480},
    {352, 288},
    {720, 576},
    {352, 240},
    {720, 576},
    {720, 480},
    {720, 576},
}};
constexpr std::array<QSize, 8> kFileWholeSizes = {{
    {352, 240},
    {720, 480},
    {352, 288},
    {720, 576},
    {352, 480},
    {352, 288},
    {720, 480},
    {720, 576},
}};

std::optional<Composition> quadCamera(int camera, int sizeCode) {
    // Cameras 1 to 4 fill the quarters left to right, then top to bottom; camera 3 of size code 9
    // takes column 0, row 1, so its quarter is 352 x 240 at (0, 240).
    const int column = (camera - 1) % 2;
    const int row = (camera - 1) / 2;
    for (const QuadRow& r : kQuadRows) {
        if (r.sizeCode != sizeCode) continue;
        const QRect quarter(QPoint(r.quarter.width() * column, r.quarter.height() * row), r.quarter);
        return wholePicture(r.output, quarter);
    }
    return std::nullopt;
}

std::optional<Composition> fourPictureCamera(int camera, int sizeCode) {
    if (sizeCode == 9) return wholePicture(QSize(720, 480), QRect(), camera);
    if (sizeCode == 10) return wholePicture(QSize(720, 576), QRect(), camera);
    return std::nullopt;
}

std::optional<Composition> wholeRecordedPicture(const JpgPictureFacts& f) {
    if (f.sizeCode < 3 || f.sizeCode > 10) return std::nullopt;
    // Size code 3 is entry 0; code 7 gives 352 x 480 in file mode but 352 x 240 in disk mode.
    const QSize output = (f.fileMode ? kFileWholeSizes : kDiskWholeSizes)[size_t(f.sizeCode - 3)];
    // Only disk mode with a multiplexer moves the top edge up, to -kMuxCodeLines.
    const int top = !f.fileMode && f.muxType != 0 ? -kMuxCodeLines : 0;
    return Composition{output, {{1, QRect(), edges(0, top, output.width(), output.height())}}};
}

}  // namespace

// A camera above 4 of a quad picture has no quarter: the whole picture is saved.
std::optional<Composition> jpgComposition(const JpgPictureFacts& f) {
    const int c = f.selChannel;
    // File mode judges a quad picture by its record format alone; disk mode also takes a picture
    // mode flag of 1.
    const bool quad = f.fileMode ? f.recordFormat == records::kQuadRecordFormat
                                 : f.pictureModeFlag == 1 || f.recordFormat == records::kQuadRecordFormat;
    // A camera above 4 of a quad picture fails this test and falls through to the whole picture.
    if (f.recordFormat != records::kFourPictureRecordFormat && c != 0 && quad && c <= 4)
        return quadCamera(c, f.sizeCode);
    if (f.recordFormat == records::kFourPictureRecordFormat && c != 0) return fourPictureCamera(c, f.sizeCode);
    if (f.recordFormat == records::kFourPictureRecordFormat) {
        // A four-picture record with all cameras and a size code other than 9 or 10 has no
        // composition.
        if (f.sizeCode == 9 || f.sizeCode == 10) return fourPictureMosaic(f.sizeCode);
        return std::nullopt;
    }
    return wholeRecordedPicture(f);
}

int jpgTimeOrder(int sizeCode) {
    // Codes 5, 6, 8, 10 and 17 give 2; every other code gives 1.
    switch (sizeCode) {
        case 5:
        case 6:
        case 8:
        case 10:
        case 17:
            return 2;
        default:
            return 1;
    }
}

}  // namespace exporting
