/*
 * Turns the dialog's preview choice into a drawing plan: a rule, an intermediate bitmap size,
 * source-to-cell copies and a left offset. Each public planner serves one picture layout. It picks
 * a table by size code, record format, mode flag and chosen camera, and the tables hold fixed crop
 * rectangles per size code. The default plan has rule Nothing and leaves the preview as it was;
 * unmatched codes and cameras give that plan. planGopPreview separately gives the MPEG-4 frame
 * size, and the crop shown for a camera.
 */
#include "shell/export/PreviewPlans.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "storage/records/BlockRecords.h"

namespace shell {
namespace {

// Rectangles as the recorders' tools give them: left, top, right, bottom (exclusive).
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, so ltrb(0, 12, 348, 240) is 348 by 228, starting at y 12.
    return QRect(left, top, right - left, bottom - top);
}

// left shifts the stretched bitmap over the preview, so -5 hides its first five columns.
struct TableARow {
    int sizeCode;
    QRect source;
    QSize bitmap;
    int left;
};

// Rows are found by size code, but the set of codes each caller passes to tableA decides which
// rows it may use. Codes 11 to 18 are reached only from the wide and stream plans.
const TableARow kTableA[] = {
    {.sizeCode = 3, .source = ltrb(0, 12, 348, 240), .bitmap = {352, 240}, .left = 0},
    {.sizeCode = 4, .source = ltrb(0, 12, 706, 240), .bitmap = {720, 240}, .left = -5},
    {.sizeCode = 11, .source = ltrb(0, 12, 352, 224), .bitmap = {352, 224}, .left = 0},
    {.sizeCode = 12, .source = ltrb(0, 12, 720, 224), .bitmap = {720, 224}, .left = -5},
    {.sizeCode = 5, .source = ltrb(12, 12, 352, 288), .bitmap = {352, 288}, .left = 0},
    {.sizeCode = 6, .source = ltrb(26, 12, 720, 288), .bitmap = {720, 288}, .left = 0},
    {.sizeCode = 14, .source = ltrb(12, 12, 352, 272), .bitmap = {352, 272}, .left = 0},
    {.sizeCode = 15, .source = ltrb(26, 12, 720, 272), .bitmap = {720, 272}, .left = 0},
    {.sizeCode = 18, .source = ltrb(0, 12, 704, 224), .bitmap = {704, 224}, .left = 0},
    {.sizeCode = 17, .source = ltrb(12, 12, 704, 272), .bitmap = {704, 272}, .left = 0},
};
// 5802 disks draw code 6 pictures from their top edge at 12 and without their left margin.
constexpr TableARow k5802Code6{.sizeCode = 6, .source = ltrb(0, 12, 720, 288), .bitmap = {720, 288}, .left = -5};

// A single copy: one picture's region stretched over the whole intermediate bitmap. Picture 0 is
// the record as stored.
PreviewPlan onePicture(QRect source, QSize bitmap, int left = 0, int picture = 0) {
    return {.rule = PreviewRule::Drawn,
            .bitmap = bitmap,
            .copies = {{.picture = picture, .source = source, .cell = QRect(QPoint(0, 0), bitmap)}},
            .left = left};
}

PreviewPlan tableA(int sizeCode, std::initializer_list<int> codes) {
    // A code outside the caller's set gives the Nothing plan even when the table has a row for it.
    // For example, code 18 in the wide plan leaves the preview unchanged.
    if (std::find(codes.begin(), codes.end(), sizeCode) == codes.end()) return {};
    for (const TableARow& row : kTableA) {
        if (row.sizeCode == sizeCode) return onePicture(row.source, row.bitmap, row.left);
    }
    return {};
}

// Table B: all cameras of a four-way picture.
PreviewPlan tableB(int sizeCode) {
    switch (sizeCode) {
    // Each source starts at y 2. For the 720-wide bitmaps it also ends at x 712, so the right 8
    // columns are dropped before the stretch.
    case 7: return onePicture(ltrb(0, 2, 352, 480), {352, 480});
    case 9: return onePicture(ltrb(0, 2, 712, 480), {720, 480});
    case 8: return onePicture(ltrb(0, 2, 352, 576), {352, 576});
    case 10: return onePicture(ltrb(0, 2, 712, 576), {720, 576});
    default: return {};
    }
}

struct TableCRow {
    int sizeCode;
    QSize bitmap;
    std::array<QRect, 4> quarters;
};

// The quarters run camera 1 top left, 2 top right, 3 bottom left, 4 bottom right. The columns
// leave a gap between them, for example x 352 to 360 for code 9.
const TableCRow kTableC[] = {
    {.sizeCode = 9,
     .bitmap = {720, 480},
     .quarters = {ltrb(0, 0, 352, 238), ltrb(360, 0, 712, 238), ltrb(0, 240, 352, 480), ltrb(360, 240, 712, 480)}},
    {.sizeCode = 10,
     .bitmap = {720, 576},
     .quarters = {ltrb(0, 2, 352, 288), ltrb(360, 2, 712, 288), ltrb(0, 290, 352, 576), ltrb(360, 290, 712, 576)}},
    {.sizeCode = 7,
     .bitmap = {352, 480},
     .quarters = {ltrb(0, 0, 176, 238), ltrb(178, 0, 352, 238), ltrb(0, 240, 176, 480), ltrb(178, 240, 352, 480)}},
    {.sizeCode = 8,
     .bitmap = {352, 576},
     .quarters = {ltrb(0, 2, 176, 288), ltrb(178, 2, 352, 288), ltrb(0, 288, 176, 576), ltrb(178, 290, 352, 576)}},
};

// Table C: one camera of a four-way picture, or of the three- and two-camera
// layouts of split pictures; a camera the picture does not hold draws nothing.
PreviewPlan tableC(const PreviewChoice& c) {
    const int s = c.sizeCode;
    const int channel = c.selChannel;
    // Split layouts apply only to the layout record format whose byte 48 names one of the two
    // layouts, and below only for codes 9 and 10.
    const bool splitLayouts =
        c.recordFormat == records::kLayoutRecordFormat &&
        (c.splitLayout == records::kOneOverTwoLayout || c.splitLayout == records::kOneOverOneLayout);
    if ((s == 9 || s == 10) && splitLayouts) {
        // Code 9 has 240-line halves and skips 8 left columns in the one-over-one layout; code 10
        // has 288-line halves with no skip. The bitmap is therefore 720 by 480 or 720 by 576.
        const int h = s == 9 ? 240 : 288;
        const int l = s == 9 ? 8 : 0;
        const QSize bitmap(720, 2 * h);
        // In one over two, camera 1 is the top half and cameras 2 and 3 are the bottom left and
        // right; any other camera draws nothing.
        if (c.splitLayout == records::kOneOverTwoLayout) {
            switch (channel) {
            case 1: return onePicture(ltrb(0, 0, 716, h), bitmap);
            case 2: return onePicture(ltrb(0, h, 360, 2 * h), bitmap);
            case 3: return onePicture(ltrb(360, h, 716, 2 * h), bitmap);
            default: return {};
            }
        }
        switch (channel) {
        case 1: return onePicture(ltrb(l, 0, 716, h), bitmap);
        case 2: return onePicture(ltrb(l, h, 716, 2 * h), bitmap);
        default: return {};
        }
    }
    // Outside the split layouts only cameras 1 to 4 exist, and a code without a table row also
    // draws nothing.
    if (channel < 1 || channel > 4) return {};
    for (const TableCRow& row : kTableC) {
        if (row.sizeCode == s) return onePicture(row.quarters[size_t(channel - 1)], row.bitmap);
    }
    return {};
}

// Table D: four pictures in one record.
PreviewPlan tableD(const PreviewChoice& c) {
    const int s = c.sizeCode;
    // A chosen camera draws its own picture of the record. Cameras 1 to 3 read their own number,
    // and any other value, such as 5 or -1, reads picture 4.
    if (c.selChannel != 0) {
        const int picture = c.selChannel >= 1 && c.selChannel <= 3 ? c.selChannel : 4;
        switch (s) {
        // Codes 9 and 10 stretch a 352-wide picture over a 720-wide bitmap; codes 7 and 8 keep it
        // at 352.
        case 9: return onePicture(ltrb(0, 0, 352, 240), {720, 480}, 0, picture);
        case 10: return onePicture(ltrb(0, 0, 352, 288), {720, 576}, 0, picture);
        case 7: return onePicture(ltrb(0, 0, 352, 240), {352, 240}, 0, picture);
        case 8: return onePicture(ltrb(0, 0, 352, 288), {352, 288}, 0, picture);
        default: return {};
        }
    }
    // All cameras: the four pictures tiled, for the half-width codes as for the full ones.
    const int h = (s == 9 || s == 7) ? 240 : (s == 10 || s == 8) ? 288 : 0;
    if (h == 0) return {};
    PreviewPlan plan{.rule = PreviewRule::Drawn, .bitmap = {720, 2 * h}};
    const std::array<QRect, 4> quarters = {ltrb(0, 0, 352, h), ltrb(352, 0, 720, h), ltrb(0, h, 352, 2 * h),
                                           ltrb(352, h, 720, 2 * h)};
    for (int k = 1; k <= 4; ++k) {
        // Each picture is read from y 2, dropping two top lines, and lands in its own quadrant in
        // camera order.
        plan.copies.push_back({.picture = k, .source = ltrb(0, 2, 352, h), .cell = quarters[size_t(k - 1)]});
    }
    return plan;
}

}  // namespace

PreviewPlan planWidePreview(const PreviewChoice& c) {
    // The start preview takes its own rule with no copies, so the size code is consulted only once
    // startPreview is false.
    if (c.startPreview) return {.rule = PreviewRule::WideStart};
    return tableA(c.sizeCode, {3, 4, 11, 12, 5, 6, 14, 15});
}

PreviewPlan planStreamPreview(const PreviewChoice& c) {
    const int s = c.sizeCode;
    // Code 6 has its own 5802 row, read from x 0 and shifted 5 left, instead of table A's code 6
    // row.
    if (s == 6) return onePicture(k5802Code6.source, k5802Code6.bitmap, k5802Code6.left);
    return tableA(s, {4, 18, 17, 15});
}

PreviewPlan planMultiplexedPreview(const PreviewChoice& c) {
    const int s = c.sizeCode;
    const int format = c.recordFormat;
    // A picture counts as four-way by the mode flag or by the quad format, but a four-picture
    // record never takes this branch and is left to the later ones.
    const bool fourWay = c.pictureModeFlag == 1 || format == records::kQuadRecordFormat;
    if (fourWay && format != records::kFourPictureRecordFormat) {
        if (c.selChannel == 0) return tableB(s);
        return tableC(c);
    }
    // This branch is reached by a set mode flag outside the field format, by the second field
    // format, or by a multiplexer channel other than the chosen camera. With muxChannel 2, camera
    // 3 matches (3 - 1 = 2) and skips it. Only the second field format and four-picture records
    // then draw anything.
    if ((c.pictureModeFlag != 0 && format != records::kFieldRecordFormat) || format == records::kFieldRecordFormat2 ||
        (c.muxType != 0 && c.muxChannel != c.selChannel - 1)) {
        if (format == records::kFieldRecordFormat2) return tableA(s, {3, 4, 5, 6});
        if (format == records::kFourPictureRecordFormat) return tableD(c);
        return {};
    }
    // A plain picture uses table A's rows for codes 3 to 6 only.
    return tableA(s, {3, 4, 5, 6});
}

std::optional<GopPreview> planGopPreview(int sizeCode, int selChannel) {
    QSize frame;
    // Codes 4 and 6 give half-height frames of 720 by 240 and 720 by 288; codes 9 and 10 give full
    // frames.
    switch (sizeCode) {
    case 4: frame = {720, 240}; break;
    case 6: frame = {720, 288}; break;
    case 9: frame = {720, 480}; break;
    case 10: frame = {720, 576}; break;
    default: return std::nullopt;
    }
    const int w = frame.width();
    const int h = frame.height();
    // For all cameras the frame is shown from y 2, without its right 8 columns.
    if (selChannel == 0) return GopPreview{frame, ltrb(0, 2, w - 8, h)};
    // The cameras form a 2 by 2 grid in reading order. Camera 3 of a 720 by 480 frame is column 0,
    // row 1, which gives x 0 to 352 and y 240 to 478.
    const int column = (selChannel - 1) % 2;
    const int row = (selChannel - 1) / 2;
    return GopPreview{frame,
                      ltrb(column * w / 2, row * h / 2, column * w / 2 + w / 2 - 8, (row + 1) * h / 2 - 2)};
}

}  // namespace shell
