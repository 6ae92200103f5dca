/*
 * Plans and draws the picture saved as a snapshot, and names its file. A planner chosen by the
 * picture layout turns the choice into a ShotPlan. The plan holds a work size and copies from a
 * source into work cells: a record picture, a channel or split bitmap of the display, or the
 * decoded MPEG-4 frame. It also holds an output size and whether the overlay is drawn.
 * composeSnapshot paints the copies into a black work image, scales it to the output, then draws
 * the time, the 5802 titles and the overlay. The naming helpers build a default name from the
 * record's time and a shot number, and add .jpg when no extension is given.
 */
#include "shell/export/SnapshotComposer.h"

#include <QPainter>

#include <algorithm>
#include <initializer_list>

#include "display/PictureCanvas.h"
#include "display/TimeOverlay.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"
#include "storage/records/RecTime.h"

namespace shell {
namespace {

using exporting::SnapshotLead;

// Rectangles are written as the recorders' tools give them: left, top, right, bottom (exclusive).
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, so ltrb(0, 0, 712, 478) is 712 by 478.
    return QRect(left, top, right - left, bottom - top);
}

constexpr QRect whole(QSize size) { return QRect(QPoint(0, 0), size); }

bool among(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

// Index 0 of a Record copy is the picture as stored; fromFourPictures uses 1 to 4 for the pictures
// of a four-picture record.
constexpr int kRecordAsStored = 0;
// The largest frame an MPEG-4 group may carry; the block's own size is not trusted beyond it.
constexpr QSize kLargestMpeg4Frame(720, 576);

// The crop fills the whole output directly, so work and output are the same size and
// composeSnapshot does not scale. The overlay is drawn.
ShotPlan onePicture(QRect from, QSize output, int picture = kRecordAsStored) {
    return {.work = output,
            .copies = {{.source = ShotSource::Record, .index = picture, .from = from, .to = whole(output)}},
            .output = output,
            .overlay = true};
}

// The source is cropped into a work picture of its own size, then scaled to the output.
ShotPlan viaWork(QRect from, QSize work, QSize output) {
    // Code 7, for example, crops 352 by 478 into a 352 by 480 work picture, which composeSnapshot
    // then scales to 720 by 480.
    ShotPlan plan = onePicture(from, output);
    plan.work = work;
    plan.copies.front().to = whole(work);
    return plan;
}

// Its empty work size makes composeSnapshot return a null image; the overlay flag only rides along
// in the plan.
ShotPlan nothingComposed(bool overlay) { return {.overlay = overlay}; }

// --- A: wide disks and multiplexed pictures, from the display's bitmaps ----------------------
ShotPlan fromDisplayBitmaps(const ShotChoice& c) {
    // For all cameras, the display's split bitmap is stretched, with no crop set here, to 1080 by
    // 720.
    if (c.selChannel == 0) {
        const QSize output(1080, 720);
        return {.work = output,
                .copies = {{.source = ShotSource::SplitBitmap, .to = whole(output)}},
                .output = output};
    }
    const int s = c.sizeCode;
    // Codes 11 and 3 save 352 by 240, codes 5 and 14 save 352 by 288, and codes 16, 10, 15 and 6
    // save 720 by 576. Any other code saves 720 by 480.
    const QSize output = among(s, {11, 3})            ? QSize(352, 240)
                         : among(s, {5, 14})          ? QSize(352, 288)
                         : among(s, {16, 10, 15, 6}) ? QSize(720, 576)
                                                      : QSize(720, 480);
    // The channel's bitmap loses its top 12 lines before the stretch, and the rest of it fills the
    // output.
    return {.work = output,
            .copies = {{.source = ShotSource::ChannelBitmap,
                        .index = c.selChannel - 1,
                        .cutTop = 12,
                        .to = whole(output)}},
            .output = output};
}

// --- B: 5802 disks, from the display's bitmaps --------------------------------------------------
ShotPlan from5802Bitmaps(const ShotChoice& c) {
    // For all cameras, the split bitmap is saved at 1408 by 1088, with the sixteen camera titles
    // marked to be written over it.
    if (c.selChannel == 0) {
        const QSize output(1408, 1088);
        return {.work = output,
                .copies = {{.source = ShotSource::SplitBitmap, .to = whole(output)}},
                .output = output,
                .text = ShotText::Titles5802};
    }
    const int s = c.sizeCode;
    // Codes 12 and 18 save 704 by 224, and codes 15, 17 and 6 save 704 by 544; otherwise the
    // result is 720 by 480. Unlike the display path, no top lines are cut.
    const QSize output = among(s, {12, 18}) ? QSize(704, 224) : among(s, {15, 17, 6}) ? QSize(704, 544) : QSize(720, 480);
    return {.work = output,
            .copies = {{.source = ShotSource::ChannelBitmap, .index = c.selChannel - 1, .to = whole(output)}},
            .output = output};
}

// --- C: four cameras in one picture -----------------------------------------------------------
std::optional<ShotPlan> fourWayAll(int s) {
    // The half-width codes 7 and 8 go through a work picture of their own size and are widened to
    // 720. Codes 9 and 10 are drawn straight into the output.
    switch (s) {
    case 7: return viaWork(ltrb(0, 0, 352, 478), {352, 480}, {720, 480});
    case 9: return onePicture(ltrb(0, 0, 712, 478), {720, 480});
    case 8: return viaWork(ltrb(0, 4, 352, 576), {352, 576}, {720, 576});
    case 10: return onePicture(ltrb(0, 4, 712, 576), {720, 576});
    default: return std::nullopt;
    }
}

struct QuarterRow {
    int sizeCode;
    std::array<QRect, 4> crops;  // cameras 1 to 4
    QSize work;
    QSize output;
};

// Codes 7 and 8 scale each quarter to double width, 352. Codes 9 and 10 stretch the 352-wide crop
// into a 360-wide work picture and save it at that size.
const QuarterRow kQuarters[] = {
    {.sizeCode = 7,
     .crops = {ltrb(0, 0, 176, 238), ltrb(178, 0, 352, 238), ltrb(0, 240, 176, 478), ltrb(178, 240, 352, 478)},
     .work = {176, 240},
     .output = {352, 240}},
    {.sizeCode = 8,
     .crops = {ltrb(0, 4, 176, 288), ltrb(178, 4, 352, 288), ltrb(0, 290, 176, 576), ltrb(178, 292, 352, 576)},
     .work = {176, 288},
     .output = {352, 288}},
    {.sizeCode = 9,
     .crops = {ltrb(0, 0, 352, 238), ltrb(360, 0, 712, 238), ltrb(0, 240, 352, 478), ltrb(360, 240, 712, 478)},
     .work = {360, 240},
     .output = {360, 240}},
    {.sizeCode = 10,
     .crops = {ltrb(0, 4, 352, 288), ltrb(360, 4, 712, 288), ltrb(0, 290, 352, 576), ltrb(360, 290, 712, 576)},
     .work = {360, 288},
     .output = {360, 288}},
};

// A camera of a split-layout picture, by the layout its byte 48 gives.
std::optional<ShotPlan> splitLayoutCamera(int s, uint8_t layout, int camera) {
    // Any code other than 9 is taken as 288 lines; the one caller reaches this only for codes 9
    // and 10.
    const int h = s == 9 ? 240 : 288;
    const QSize wide(720, 2 * h);
    const QSize half(360, h);
    // In one over two, camera 1's top half is saved at full 720 by 2h, and cameras 2 and 3 at 360
    // by h. Any other camera falls back to the whole picture.
    if (layout == records::kOneOverTwoLayout) {
        switch (camera) {
        case 1: return onePicture(ltrb(0, 0, 720, h), wide);
        case 2: return onePicture(ltrb(0, h, 360, 2 * h), half);
        case 3: return onePicture(ltrb(360, h, 720, 2 * h), half);
        default: return std::nullopt;
        }
    }
    // In one over one, both halves are saved at 720 by 2h, which doubles their height.
    switch (camera) {
    case 1: return onePicture(ltrb(0, 0, 720, h), wide);
    case 2: return onePicture(ltrb(0, h, 720, 2 * h), wide);
    default: return std::nullopt;
    }
}

// A camera the picture does not hold (beyond the four quarters, or beyond a
// split layout's cameras) saves the whole picture.
ShotPlan fromFourWayPicture(const ShotChoice& c) {
    const int s = c.sizeCode;
    // The all-cameras plan is also the fallback for a camera the picture lacks. An unknown code
    // gives an empty plan, which composes nothing but keeps the overlay flag set.
    const ShotPlan all = fourWayAll(s).value_or(nothingComposed(true));
    if (c.selChannel == 0) return all;
    if (among(s, {9, 10}) && c.recordFormat == records::kLayoutRecordFormat &&
        among(c.splitLayout, {records::kOneOverTwoLayout, records::kOneOverOneLayout})) {
        return splitLayoutCamera(s, c.splitLayout, c.selChannel).value_or(all);
    }
    // Camera 5 or above saves the whole picture, as does a size code with no quarter row.
    if (c.selChannel > 4) return all;
    for (const QuarterRow& row : kQuarters) {
        if (row.sizeCode == s) return viaWork(row.crops[size_t(c.selChannel - 1)], row.work, row.output);
    }
    return all;
}

// --- D: plain pictures of default-format disks ------------------------------------------------
ShotPlan fromPlainPicture(const ShotChoice& c) {
    // Codes 4 and 6 are saved at double height, 720 by 480 and 720 by 576, while codes 3 and 5
    // keep theirs. Code 4, for example, crops 704 by 228 and stretches it to 720 by 480.
    switch (c.sizeCode) {
    case 3: return onePicture(ltrb(0, 12, 348, 240), {352, 240});
    case 4: return onePicture(ltrb(2, 12, 706, 240), {720, 480});
    case 5: return onePicture(ltrb(12, 14, 352, 288), {352, 288});
    case 6: return onePicture(ltrb(28, 14, 720, 288), {720, 576});
    default: return nothingComposed(true);
    }
}

// --- E: four pictures in one record -----------------------------------------------------------
ShotPlan fromFourPictures(const ShotChoice& c) {
    const int s = c.sizeCode;
    if (c.selChannel != 0) {
        // A camera above 4 reads picture 4.
        const int camera = std::min(c.selChannel, 4);
        switch (s) {
        case 7: return onePicture(ltrb(0, 0, 352, 240), {352, 240}, camera);
        case 9: return onePicture(ltrb(0, 0, 352, 240), {720, 480}, camera);
        case 8: return onePicture(ltrb(0, 0, 352, 288), {352, 288}, camera);
        case 10: return onePicture(ltrb(0, 0, 352, 288), {720, 576}, camera);
        default: return nothingComposed(true);
        }
    }
    // The same crop of each of the four pictures goes into its own cell, in camera order.
    const auto quarters = [](QRect crop, std::array<QRect, 4> cells, QSize work, QSize output) {
        ShotPlan plan{.work = work, .output = output, .overlay = true};
        for (int k = 1; k <= 4; ++k) {
            plan.copies.push_back({.source = ShotSource::Record, .index = k, .from = crop, .to = cells[size_t(k - 1)]});
        }
        return plan;
    };
    switch (s) {
    // The four 352 by 480 cells fill a 704 by 960 work picture, which is then scaled to 352 by
    // 240.
    case 7:
        return quarters(ltrb(0, 0, 352, 478),
                        {ltrb(0, 0, 352, 480), ltrb(352, 0, 704, 480), ltrb(0, 480, 352, 960), ltrb(352, 480, 704, 960)},
                        {704, 960}, {352, 240});
    case 9:
        return quarters(ltrb(0, 0, 352, 240),
                        {ltrb(0, 0, 352, 240), ltrb(352, 0, 720, 240), ltrb(0, 240, 352, 480), ltrb(352, 240, 720, 480)},
                        {720, 480}, {720, 480});
    case 10:
        return quarters(ltrb(0, 4, 352, 288),
                        {ltrb(0, 0, 352, 288), ltrb(352, 0, 720, 288), ltrb(0, 288, 352, 576), ltrb(352, 288, 720, 576)},
                        {720, 576}, {720, 576});
    // For code 8 with all cameras, only picture 0, the record as stored, is saved.
    case 8: return onePicture(ltrb(0, 4, 352, 288), {352, 288});
    default: return nothingComposed(true);
    }
}

// --- F: MPEG-4 recordings, from the frame the display decoded ---------------------------------
ShotPlan fromMpeg4Frame(const ShotChoice& c) {
    const int w = c.mpeg4Frame.width();
    const int h = c.mpeg4Frame.height();
    ShotPlan plan{.lead = SnapshotLead::JpegApp0};
    // A frame under 16 by 4, or above 720 by 576, leaves the plan with only its lead set; its
    // empty sizes compose nothing.
    if (w < 16 || h < 4 || w > kLargestMpeg4Frame.width() || h > kLargestMpeg4Frame.height()) return plan;
    QRect from;
    QSize output;
    if (c.selChannel != 0) {
        // The cameras form a 2 by 2 grid. Camera 2 of a 720 by 576 frame is x 1, y 0, which gives
        // x 360 to 712, y 0 to 286, saved at 360 by 288.
        const int x = (c.selChannel - 1) % 2;
        const int y = (c.selChannel - 1) / 2;
        from = ltrb(x * w / 2, y * h / 2, x * w / 2 + w / 2 - 8, y * h / 2 + h / 2 - 2);
        output = QSize(w / 2, h / 2);
    } else {
        from = ltrb(0, 0, w - 8, h - 2);
        // A frame of 288 lines or fewer is saved at double height, so 720 by 240 becomes 720 by
        // 480.
        output = QSize(w, h > 288 ? h : 2 * h);
    }
    plan.work = output;
    plan.output = output;
    plan.copies = {{.source = ShotSource::Mpeg4Frame, .from = from, .to = whole(output)}};
    return plan;
}

// A missing source, or a channel index outside 0 to 15, gives a null image, which composeSnapshot
// skips, so its cell stays black.
QImage sourcePicture(const ShotCopy& copy, const ShotSources& sources) {
    switch (copy.source) {
    case ShotSource::Record: return sources.record ? sources.record(copy.index) : QImage();
    case ShotSource::ChannelBitmap:
        return sources.channelBitmaps && copy.index >= 0 && copy.index < 16 ? (*sources.channelBitmaps)[size_t(copy.index)]
                                                                             : QImage();
    case ShotSource::SplitBitmap: return sources.splitBitmap ? *sources.splitBitmap : QImage();
    case ShotSource::Mpeg4Frame: return sources.mpeg4Frame;
    }
    return {};
}

// With the OSD off nothing is written. Otherwise each text has a shadow copy one pixel right of
// and below its light copy.
void drawTexts(QImage& picture, const ShotPlan& plan, const ShotTexts& texts) {
    if (!texts.osdOn) return;
    std::vector<display::CanvasText> shadows{{.topLeft = {1, 2}, .colour = display::kOverlayShadow, .text = texts.timeText}};
    std::vector<display::CanvasText> lights{{.topLeft = {0, 1}, .colour = display::kOverlayLight, .text = texts.timeText}};
    if (plan.text == ShotText::Titles5802 && texts.titles) {
        const int w = picture.width();
        const int h = picture.height();
        // The sixteen titles sit in a 4 by 4 grid, each anchored from its cell's bottom right
        // corner. Title 5 of a 1408 by 1088 picture has its corner at (704, 544), so its light
        // text starts at (644, 531).
        for (int i = 0; i < 16; ++i) {
            const QString& title = (*texts.titles)[size_t(i)];
            const int x = (i % 4 + 1) * w / 4;
            const int y = (i / 4 + 1) * h / 4;
            shadows.push_back({.topLeft = {x - 59, y - 12}, .colour = display::kOverlayShadow, .text = title});
            lights.push_back({.topLeft = {x - 60, y - 13}, .colour = display::kOverlayLight, .text = title});
        }
    }
    // The lights are appended after all shadows, so no shadow is painted over any light text.
    shadows.insert(shadows.end(), lights.begin(), lights.end());
    display::ImageCanvas(picture).drawTexts(shadows);
}

}  // namespace

std::optional<ShotPlan> planWideSnapshot(const ShotChoice& c) { return fromDisplayBitmaps(c); }

std::optional<ShotPlan> planStreamSnapshot(const ShotChoice& c) {
    // A 5802 stream with a multiplexer type takes the display bitmap path with its 12-line top
    // cut; otherwise it takes the 5802 sizes.
    if (c.muxType != 0) return fromDisplayBitmaps(c);
    return from5802Bitmaps(c);
}

std::optional<ShotPlan> planMultiplexedSnapshot(const ShotChoice& c) {
    if (c.muxType != 0) return fromDisplayBitmaps(c);
    // The order matters: the multiplexer type is tested first, then four-way pictures other than
    // four-picture records, then the field formats, four-picture records and MPEG-4. Any other
    // format has no plan.
    if ((c.pictureModeFlag == 1 || c.recordFormat == records::kQuadRecordFormat) &&
        c.recordFormat != records::kFourPictureRecordFormat) {
        return fromFourWayPicture(c);
    }
    if (c.recordFormat == records::kFieldRecordFormat || c.recordFormat == records::kFieldRecordFormat2) {
        return fromPlainPicture(c);
    }
    if (c.recordFormat == records::kFourPictureRecordFormat) return fromFourPictures(c);
    if (c.recordFormat == records::kMpeg4RecordFormat) return fromMpeg4Frame(c);
    return std::nullopt;
}

QImage composeSnapshot(const ShotPlan& plan, const ShotSources& sources, const ShotTexts& texts) {
    // An empty work or output size, as nothingComposed and a rejected MPEG-4 frame give, yields a
    // null image.
    if (plan.work.isEmpty() || plan.output.isEmpty()) return QImage();
    QImage work(plan.work, QImage::Format_RGB32);
    // The black fill keeps the areas no copy covers, and the copies whose source is missing,
    // black.
    work.fill(Qt::black);
    {
        // The painter lives in its own block, so painting has ended before the work image is
        // copied or scaled below.
        QPainter painter(&work);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const ShotCopy& copy : plan.copies) {
            const QImage picture = sourcePicture(copy, sources);
            if (picture.isNull()) continue;
            // Without a crop, the picture below cutTop is used, so a 720 by 480 bitmap with cutTop
            // 12 gives y 12 to 480.
            const QRect from = copy.from.value_or(QRect(0, copy.cutTop, picture.width(), picture.height() - copy.cutTop));
            painter.drawImage(copy.to, picture, from);
        }
    }
    // The work image is kept when it already has the output size. Otherwise it is scaled to
    // exactly that size, ignoring the aspect ratio.
    QImage output = work.size() == plan.output
                        ? work
                        : work.scaled(plan.output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The texts are drawn after the scaling, so their positions and pixel sizes refer to the saved
    // picture.
    drawTexts(output, plan, texts);
    if (plan.overlay && texts.osdOn) telemetry::DrawSnapshotOverlay(output, texts.font, texts.overlay);
    return output;
}

// Shot 999 is numbered 1, and every other value passes through.
int32_t snapshotNumber(int32_t shotNumber) { return shotNumber == 999 ? 1 : shotNumber; }

QString snapshotDefaultName(std::span<const uint8_t> record, int32_t number) {
    // A record too short to hold its time gives an empty name.
    const std::optional<TRecTime> time = records::ByteReader(record).field<&TPictureRecord::Time>();
    if (!time) return {};
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // The name is the year as it stands, then the two-digit month and day, an underscore,
    // two-digit hour, minute and second, an underscore and the three-digit shot number. Shot 7
    // prints as 007, and shot 999 as 001.
    return QStringLiteral("%1%2%3_%4%5%6_%7")
        .arg(time->Year)
        .arg(two(time->Month), two(time->Day), two(time->Hour), two(time->Minute), two(time->Second))
        .arg(snapshotNumber(number), 3, 10, QLatin1Char('0'));
}

QString snapshotFileName(const QString& chosen) {
    // Only a dot fourth from the end counts as an extension: "a.jpg" stays as it is, but "a.jpeg"
    // becomes "a.jpeg.jpg".
    const bool hasExtension = chosen.size() >= 4 && chosen[chosen.size() - 4] == QLatin1Char('.');
    return hasExtension ? chosen : chosen + QStringLiteral(".jpg");
}

QFont savedPictureFont() {
    // The pixel size is the display overlay's, so the saved text matches the on-screen time text.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(display::kOverlayPixelSize);
    return font;
}

}  // namespace shell
