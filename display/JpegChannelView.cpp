/*
 * Plans and draws JPEG picture records, whole or one channel. planJpegView finds, in tables keyed
 * by record group and size code, a work size and the copies of picture parts into it. show then
 * stretches a single part straight onto the canvas. For the four-picture whole view it instead
 * decodes the four pictures into the work bitmap and stretches that over the picture area. Picture
 * 0 is the record as read; pictures 1 to 4 are decoded from a copy whose picture select field is
 * set from its table. While the on-screen display is on, the time text is drawn, with channel
 * captions for the whole view.
 */
#include "display/JpegChannelView.h"

#include <QPainter>

#include <array>

#include "display/PictorImage.h"
#include "display/PictureTimeText.h"
#include "display/TimeOverlay.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace display {
namespace {

// Rectangles as (left, top, right, bottom), right and bottom exclusive.
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    // Corners of the two-point QRect form are inclusive, hence the 1 taken off.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

enum class Group { Frame, Field, FourPicture, Quad, ThreeCamera, TwoCamera };

using records::kFieldRecordFormat;
using records::kFieldRecordFormat2;
using records::kFourPictureRecordFormat;
using records::kLayoutRecordFormat;
using records::kOneOverOneLayout;
using records::kOneOverTwoLayout;
using records::kQuadRecordFormat;

// A choice can hold in several groups, e.g. a quad record in both Frame and Quad, so the row order
// of the tables decides; a pictureModeFlag of 0 puts every record format in Field.
bool holds(Group group, const JpegViewChoice& c) {
    switch (group) {
        case Group::Frame: return c.recordFormat == kQuadRecordFormat || c.recordFormat == kLayoutRecordFormat;
        case Group::Field:
            return c.pictureModeFlag == 0 || c.recordFormat == kFieldRecordFormat ||
                   c.recordFormat == kFieldRecordFormat2;
        case Group::FourPicture: return c.recordFormat == kFourPictureRecordFormat;
        case Group::Quad:
            return c.recordFormat == kQuadRecordFormat ||
                   (c.recordFormat == kLayoutRecordFormat && c.blockChannelLayout == records::kQuadLayout);
        case Group::ThreeCamera:
            return c.recordFormat == kLayoutRecordFormat && c.blockChannelLayout == kOneOverTwoLayout;
        case Group::TwoCamera:
            return c.recordFormat == kLayoutRecordFormat && c.blockChannelLayout == kOneOverOneLayout;
    }
    // Reached only for a value outside the listed groups.
    return false;
}

struct WholeRow {
    Group group;
    int sizeCode;
    QSize work;
    QRect source = QRect();  // empty for the four-picture composition
    // Rows marked so are skipped unless the choice is of a recording file.
    bool fileOnly = false;
};

// All channels: the first row whose group and size code both match.
constexpr std::array<WholeRow, 14> kWholeRows = {{
    {.group = Group::Frame, .sizeCode = 9, .work = {720, 480}, .source = ltrb(0, 2, 712, 480)},
    {.group = Group::Frame, .sizeCode = 10, .work = {720, 576}, .source = ltrb(0, 2, 712, 576)},
    {.group = Group::Frame, .sizeCode = 7, .work = {352, 480}, .source = ltrb(0, 2, 352, 480)},
    {.group = Group::Frame, .sizeCode = 8, .work = {352, 576}, .source = ltrb(0, 2, 352, 576)},
    {.group = Group::Frame, .sizeCode = 19, .work = {640, 480}, .source = ltrb(0, 2, 632, 480), .fileOnly = true},
    {.group = Group::Field, .sizeCode = 4, .work = {720, 240}, .source = ltrb(0, 12, 706, 240)},
    {.group = Group::Field, .sizeCode = 6, .work = {720, 288}, .source = ltrb(26, 12, 720, 288)},
    {.group = Group::Field, .sizeCode = 3, .work = {352, 240}, .source = ltrb(0, 12, 348, 240)},
    {.group = Group::Field, .sizeCode = 5, .work = {352, 288}, .source = ltrb(12, 12, 352, 288)},
    {.group = Group::Field, .sizeCode = 19, .work = {640, 480}, .source = ltrb(0, 2, 632, 480), .fileOnly = true},
    {.group = Group::FourPicture, .sizeCode = 9, .work = {720, 480}},
    {.group = Group::FourPicture, .sizeCode = 10, .work = {720, 576}},
    {.group = Group::FourPicture, .sizeCode = 7, .work = {704, 960}},
    {.group = Group::FourPicture, .sizeCode = 8, .work = {704, 1152}},
}};

// The same part of each picture goes into every cell; for code 9 the 344-wide part is stretched
// into cells 352 and 368 wide.
struct FourPictureRow {
    int sizeCode;
    QRect source;  // of each picture
    std::array<QRect, 4> cells;
};

// Cells in reading order; for codes 9 and 10 the right-hand cells are 368 wide.
constexpr std::array<FourPictureRow, 4> kFourPictureRows = {{
    {9, ltrb(0, 2, 344, 240),
     {ltrb(0, 0, 352, 240), ltrb(352, 0, 720, 240), ltrb(0, 240, 352, 480), ltrb(352, 240, 720, 480)}},
    {10, ltrb(0, 2, 344, 288),
     {ltrb(0, 0, 352, 288), ltrb(352, 0, 720, 288), ltrb(0, 288, 352, 576), ltrb(352, 288, 720, 576)}},
    {7, ltrb(0, 2, 352, 480),
     {ltrb(0, 0, 352, 480), ltrb(352, 0, 704, 480), ltrb(0, 480, 352, 960), ltrb(352, 480, 704, 960)}},
    {8, ltrb(0, 2, 352, 576),
     {ltrb(0, 0, 352, 576), ltrb(352, 0, 704, 576), ltrb(0, 576, 352, 1152), ltrb(352, 576, 704, 1152)}},
}};

// The row is found by group and code; the selected channel 1..4 then picks one of its four
// sources.
struct ChannelRow {
    Group group;
    int sizeCode;
    QSize work;
    std::array<QRect, 4> sources;  // of channels 1..4; an empty rectangle: the layout has no such camera
};

// One channel: the chosen camera's part fills the work bitmap.
constexpr std::array<ChannelRow, 8> kChannelRows = {{
    {Group::Quad, 9, {720, 480},
     {ltrb(0, 0, 352, 240), ltrb(360, 0, 712, 240), ltrb(0, 240, 352, 480), ltrb(360, 240, 712, 480)}},
    {Group::Quad, 10, {720, 576},
     {ltrb(0, 2, 352, 288), ltrb(360, 2, 712, 288), ltrb(0, 290, 352, 576), ltrb(360, 290, 712, 576)}},
    {Group::Quad, 7, {352, 480},
     {ltrb(0, 0, 176, 238), ltrb(178, 0, 352, 238), ltrb(0, 240, 176, 480), ltrb(178, 240, 352, 480)}},
    {Group::Quad, 8, {352, 576},
     {ltrb(0, 2, 176, 288), ltrb(178, 2, 352, 288), ltrb(0, 288, 176, 576), ltrb(178, 290, 352, 576)}},
    {Group::ThreeCamera, 9, {720, 480}, {ltrb(0, 0, 712, 240), ltrb(0, 240, 352, 480), ltrb(360, 240, 712, 480)}},
    {Group::ThreeCamera, 10, {720, 576}, {ltrb(0, 0, 712, 288), ltrb(0, 288, 352, 576), ltrb(360, 288, 712, 576)}},
    {Group::TwoCamera, 9, {720, 480}, {ltrb(0, 0, 712, 240), ltrb(0, 240, 712, 480)}},
    {Group::TwoCamera, 10, {720, 576}, {ltrb(0, 0, 712, 288), ltrb(0, 288, 712, 576)}},
}};

// One picture of a four-picture record fills the work bitmap; channels
// beyond 3 take the fourth picture.
struct FourPictureChannelRow {
    int sizeCode;
    QSize work;
};
constexpr std::array<FourPictureChannelRow, 4> kFourPictureChannelRows = {{
    {9, {352, 240}},
    {10, {352, 288}},
    {7, {352, 480}},
    {8, {352, 576}},
}};

// The first row whose size code matches and whose group holds is used. Frame and Field rows copy
// one part of the record as read over the whole work bitmap. A four-picture row copies pictures 1
// to 4 into the cells of its code. For example, code 10 gives a 720 x 576 work bitmap, and picture
// 2's part (0, 2)-(344, 288) is stretched into the 368-wide cell (352, 0)-(720, 288).
std::optional<JpegViewPlan> planWhole(const JpegViewChoice& choice) {
    for (const WholeRow& row : kWholeRows) {
        if (row.sizeCode != choice.sizeCode || !holds(row.group, choice)) continue;
        if (row.fileOnly && !choice.recordingFile) continue;
        if (row.group != Group::FourPicture) {
            return JpegViewPlan{row.work, {{.picture = 0, .source = row.source, .cell = QRect(QPoint(), row.work)}}};
        }
        for (const FourPictureRow& four : kFourPictureRows) {
            if (four.sizeCode != row.sizeCode) continue;
            JpegViewPlan plan{row.work, {}};
            for (int k = 1; k <= 4; ++k) plan.copies.push_back({k, four.source, four.cells[size_t(k - 1)]});
            return plan;
        }
    }
    return std::nullopt;
}

std::optional<JpegViewPlan> planChannel(const JpegViewChoice& choice) {
    const int s = choice.selChannel;
    for (const ChannelRow& row : kChannelRows) {
        if (row.sizeCode != choice.sizeCode || !holds(row.group, choice)) continue;
        // selChannel is at least 1 here. A channel above 4, or one whose source is the empty
        // default rectangle (channel 4 of a three-camera layout), gives no plan and no later row
        // is tried.
        if (s > int(row.sources.size()) || row.sources[size_t(s - 1)].isEmpty()) return std::nullopt;
        return JpegViewPlan{row.work, {{0, row.sources[size_t(s - 1)], QRect(QPoint(), row.work)}}};
    }
    // Reached only when no channel row matched. Channels above 3 take picture 4, e.g. 7 gives 4;
    // source and cell are both the whole work size.
    if (!holds(Group::FourPicture, choice)) return std::nullopt;
    for (const FourPictureChannelRow& row : kFourPictureChannelRows) {
        if (row.sizeCode != choice.sizeCode) continue;
        const int picture = s <= 3 ? s : 4;
        return JpegViewPlan{row.work, {{picture, QRect(QPoint(), row.work), QRect(QPoint(), row.work)}}};
    }
    return std::nullopt;
}

// Picture 0 decodes the record as read; the others decode a copy whose picture select field names
// that picture.
QImage decodePicture(std::span<const uint8_t> record, int picture) {
    if (picture == 0) return decodeWithPictor(record);
    const std::vector<uint8_t> selected = withPictureSelected(record, picture);
    return decodeWithPictor(selected);
}

}  // namespace

// A later picture that fails leaves its cell black.
void JpegChannelView::composeFourPictures(std::span<const uint8_t> record, const JpegViewPlan& plan,
                                          const QImage& first) {
    // Rebuilt black on each call, so a cell whose picture fails shows black, not the previous
    // record's picture.
    workBitmap_ = QImage(plan.work, QImage::Format_RGB32);
    workBitmap_.fill(Qt::black);
    QPainter painter(&workBitmap_);
    for (size_t i = 0; i < plan.copies.size(); ++i) {
        const PictureCopy& copy = plan.copies[i];
        // The first picture, already decoded by show, is reused rather than decoded again.
        const QImage picture = i == 0 ? first : decodePicture(record, copy.picture);
        if (!picture.isNull()) painter.drawImage(copy.cell, picture, copy.source);
    }
}

std::optional<JpegViewPlan> planJpegView(const JpegViewChoice& choice) {
    // 0 plans the whole picture, a negative channel nothing, and any other a single channel.
    if (choice.selChannel == 0) return planWhole(choice);
    if (choice.selChannel < 0) return std::nullopt;
    return planChannel(choice);
}

std::vector<uint8_t> withPictureSelected(std::span<const uint8_t> record, int k) {
    constexpr size_t kFields = TPictureSelectFields::kRecordOffset;
    const records::ByteReader reader(record);
    // Empty for k outside 1..4 or for a record whose bytes do not hold the picture select field;
    // the entry is the table's k-th, e.g. k = 2 reads element 1.
    if (k < 1 || k > 4 || !reader.field<&TPictureSelectFields::PictureSelect>(kFields)) return {};
    const auto entry = reader.element<&TPictureSelectFields::PictureSelectTable>(size_t(k - 1), kFields);
    if (!entry) return {};
    // The record as read stays untouched; only the copy gets the table entry written into its
    // picture select field.
    std::vector<uint8_t> copy(record.begin(), record.end());
    records::writeField<&TPictureSelectFields::PictureSelect>(copy, *entry, kFields);
    return copy;
}

JpegViewResult JpegChannelView::show(PictureCanvas& canvas, std::span<const uint8_t> record,
                                     const JpegViewChoice& choice, const ViewFrame& frame) {
    // decoded starts true, so a choice without a plan still draws the overlay.
    JpegViewResult result{pictureTimeText(record, frame.videoStandard), true};
    if (const std::optional<JpegViewPlan> plan = planJpegView(choice)) {
        const QRect area = pictureArea(frame.form);
        const PictureCopy& copy = plan->copies[0];
        // More than one copy happens only for the four-picture whole view.
        if (plan->copies.size() == 1) {
            // Copying the part into a work bitmap of its own size would only
            // stretch it twice: it goes straight into the picture area, row
            // by row as it is decoded.
            const std::vector<uint8_t> selected =
                copy.picture == 0 ? std::vector<uint8_t>{} : withPictureSelected(record, copy.picture);
            // For picture 0 the empty vector is never read; the record itself is passed.
            result.decoded = canvas.stretchDrawJpeg(copy.picture == 0 ? record : selected, copy.source, area);
        } else {
            const QImage first = decodePicture(record, copy.picture);
            // A failed first picture leaves the canvas as it was and skips the overlay; later
            // failures only blacken their cells.
            result.decoded = !first.isNull();
            if (result.decoded) {
                composeFourPictures(record, *plan, first);
                canvas.stretchDraw(workBitmap_, workBitmap_.rect(), area);
            }
        }
        if (!result.decoded) return result;
    }
    if (frame.osdOn) {
        const CaptionSet set = captionSetFor(choice.recordFormat, choice.blockChannelLayout, 0);
        // Channel captions go only over the whole view; a single channel gets the time alone.
        drawOverlay(canvas, result.timeText, choice.selChannel == 0 ? channelCaptions(set, frame.form)
                                                                    : std::vector<OverlayText>{});
    }
    return result;
}

}  // namespace display
