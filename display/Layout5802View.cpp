/*
 * Lays out the 5802 split view: a table gives each size code's source part and clean-copy size,
 * channels 1..16 map to 704 x 544 cells four to a row, and titles are read from records and shrunk
 * or elided to fit their cells. place decodes each picture into its channel's bitmap and either
 * notes a single channel to show or draws into the composition, LayoutBitmaps[2]; finish then
 * draws the result to the canvas once. takeComposition and finish hand the composition's pixels
 * between the composition and SplitBitmap, so for each stream header the place calls come first
 * and finish last.
 */
#include "display/Layout5802View.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <utility>

#include "display/PictureArea.h"
#include "display/PictureTimeText.h"
#include "display/TimeOverlay.h"
#include "storage/records/PictureRecord.h"

namespace display {
namespace {

// Four cells across and four down at this size make the 2816 x 2176 composition.
constexpr int kCellWidth = 704;
constexpr int kCellHeight = 544;
constexpr int kCellsToARow = 4;
constexpr int kMaximisedPixels = 75;
constexpr int kNormalPixels = 88;  // 66 points
// Subtracted from a shadow's place to give its light copy's place.
constexpr QPoint kShadowOffset{3, 3};
constexpr QPoint kTimeShadow{3, 3};
constexpr int kTitleMargin = 8;  // kept clear between a title and its cell's right edge

// right and bottom are exclusive, but QRect's point constructor takes an inclusive corner, hence
// the minus 1: ltrb(0, 0, 704, 272) is 704 x 272.
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

struct PartRow {
    int sizeCode;
    Layout5802Part part;
};

// Codes 6 and 4 keep 720-wide clean copies, codes 17 and 18 copies exactly as wide as the source;
// any other code has no part.
constexpr PartRow kPartRows[] = {
    {6, {ltrb(0, 0, 704, 272), {720, 288}}},
    {17, {ltrb(0, 0, 704, 272), {704, 272}}},
    {4, {ltrb(0, 0, 704, 224), {720, 240}}},
    {18, {ltrb(0, 0, 704, 224), {704, 224}}},
};

bool isChannel(int channel) { return channel >= 1 && channel <= kSplitChannels; }

// The shadow of title k: the composition's share of the form, worked out in
// single precision from the form's own size as the recorders' player does, so
// a place may lie a pixel off the plain product.
QPoint titleShadow(QSize form, int k) {
    // c and r count from 1: title 6 has c = 2, r = 2, and with an empty form its shadow sits at
    // 704 x 2 - 384 = 1024, 544 x 2 - 100 = 988. In exact arithmetic the scaled sum gives the same
    // 704c - 384; truncation after float rounding may give one less.
    const int c = (k - 1) % kCellsToARow + 1;
    const int r = (k - 1) / kCellsToARow + 1;
    if (form.width() <= 0 || form.height() <= 0) return {kCellWidth * c - 384, kCellHeight * r - 100};
    const float across = float(kComposition5802.width()) / float(form.width());
    const float down = float(kComposition5802.height()) / float(form.height());
    const float x = float(form.width()) * across * float(c) / 4.0f - 384.0f;
    const float y = float(form.height()) * down * float(r) / 4.0f - 100.0f;
    return {int(std::trunc(x)), int(std::trunc(y))};
}

// A title keeps the overlay's size where its cell has room for it from its
// place on. A longer one (the recorders take 24 bytes) would run into the
// next cell or past the composition's edge: it is drawn smaller, down to
// half the size, and what still does not fit is cut short with an ellipsis.
struct FittedTitle {
    QString text;
    int pixelSize;
};

FittedTitle fitTitle(const QString& title, int pixels, int room) {
    QFont font;
    // widthAt changes the shared font's size each time it measures.
    const auto widthAt = [&font, &title](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font).horizontalAdvance(title);
    };
    const int width = widthAt(pixels);
    if (width <= room) return {title, pixels};
    const int smallest = pixels / 2;
    // The first guess scales the size by room over width: 88 pixels, room 300 and width 400 give
    // 66, never below half (44). From there it steps down one pixel at a time until the title fits
    // or half is reached, and elidedText cuts only what still overruns.
    int size = std::max(smallest, int(int64_t(pixels) * room / width));
    while (size > smallest && widthAt(size) > room) --size;
    font.setPixelSize(size);
    return {QFontMetrics(font).elidedText(title, Qt::ElideRight, room), size};
}

}  // namespace

std::optional<Layout5802Part> layout5802Part(int sizeCode) {
    for (const PartRow& row : kPartRows) {
        if (row.sizeCode == sizeCode) return row.part;
    }
    return std::nullopt;
}

QRect layout5802Cell(int channel) {
    // Channel 6 gives column 1, row 1, so its cell starts at (704, 544); channel 16 starts at
    // (2112, 1632).
    const int col = (channel - 1) % kCellsToARow;
    const int row = (channel - 1) / kCellsToARow;
    return QRect(kCellWidth * col, kCellHeight * row, kCellWidth, kCellHeight);
}

QString channelTitleOf(std::span<const uint8_t> record) {
    const std::span<const uint8_t> bytes = records::channelTitleBytes(record);
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(length));
}

std::vector<CanvasText> layout5802Overlay(const QString& timeText, const std::array<QString, kSplitChannels>& titles,
                                          QSize formSize, bool maximised) {
    const int pixels = maximised ? kMaximisedPixels : kNormalPixels;
    std::array<FittedTitle, kSplitChannels> fitted;
    for (int k = 1; k <= kSplitChannels; ++k) {
        // The shadow reaches furthest right.
        const int room = layout5802Cell(k).right() + 1 - kTitleMargin - titleShadow(formSize, k).x();
        fitted[size_t(k - 1)] = fitTitle(titles[size_t(k - 1)], pixels, room);
    }
    std::vector<CanvasText> texts;
    // All shadows go in before any light copy, so no text's shadow is drawn over another's light
    // copy.
    texts.push_back({kTimeShadow, kOverlayShadow, timeText, pixels});
    for (int k = 1; k <= kSplitChannels; ++k) {
        const FittedTitle& title = fitted[size_t(k - 1)];
        texts.push_back({titleShadow(formSize, k), kOverlayShadow, title.text, title.pixelSize});
    }
    texts.push_back({kTimeShadow - kShadowOffset, kOverlayLight, timeText, pixels});
    for (int k = 1; k <= kSplitChannels; ++k) {
        const FittedTitle& title = fitted[size_t(k - 1)];
        texts.push_back({titleShadow(formSize, k) - kShadowOffset, kOverlayLight, title.text, title.pixelSize});
    }
    return texts;
}

Layout5802View::Layout5802View(PictureCanvas& canvas, const ViewFrame& frame, SplitViewBitmaps bitmaps)
    : canvas_(canvas), frame_(frame), bitmaps_(bitmaps) {}

SplitViewResult Layout5802View::place(std::span<const uint8_t> record, const Layout5802Choice& choice) {
    SplitViewResult result;
    result.timeText = pictureTimeText(record, frame_.videoStandard);
    const auto decodeInto = [&](int channel) { return decodeIntoChannel(record, channel, bitmaps_, result); };

    // In single-channel mode the picture is decoded into its own channel, but finish shows
    // selChannel's bitmap. A failed decode returns before channelShown_ is set, leaving the
    // previous choice in place.
    if (choice.selChannel != 0) {
        if (isChannel(choice.channel) && !decodeInto(choice.channel)) return result;
        channelShown_ = ChannelShown{choice.selChannel, frame_.osdOn ? result.timeText : std::nullopt};
        return result;
    }

    QImage& composition = bitmaps_.LayoutBitmaps[2];
    fitBitmap(composition, kComposition5802);
    const std::optional<Layout5802Part> part = layout5802Part(choice.sizeCode);
    if (part) {
        fitBitmap(bitmaps_.LayoutBitmaps[0], part->cleanCopy);
        fitBitmap(bitmaps_.LayoutBitmaps[1], part->cleanCopy);
    }
    if (isChannel(choice.channel)) {
        // The title is stored before decoding, so a picture that fails to decode still updates its
        // cell's title.
        bitmaps_.ChannelTitles[size_t(choice.channel - 1)] = channelTitleOf(record);
        if (!decodeInto(choice.channel)) return result;
    }
    // Must come before the ImageCanvas writes: while SplitBitmap still shares the composition's
    // pixels, writing to it would copy them.
    takeComposition();
    ImageCanvas composed(composition);
    // A size without a part updates its channel's picture only.
    if (isChannel(choice.channel) && part) {
        const QImage& picture = bitmaps_.ChannelBitmaps[size_t(choice.channel - 1)];
        composed.stretchDraw(picture, part->source, layout5802Cell(choice.channel));
        // Only channels 1 and 2 keep clean copies; each is drawn at the source's own place, not
        // into a cell.
        if (choice.channel <= 2) {
            ImageCanvas clean(bitmaps_.LayoutBitmaps[size_t(choice.channel - 1)]);
            clean.stretchDraw(picture, part->source, part->source);
        }
    }
    if (frame_.osdOn) {
        if (part) {
            // With the overlay on, cells 1 and 2 are wiped from their clean copies on every
            // placement, whichever channel came, before the texts are drawn again.
            for (int channel = 1; channel <= 2; ++channel) {
                composed.stretchDraw(bitmaps_.LayoutBitmaps[size_t(channel - 1)], part->source,
                                     layout5802Cell(channel));
            }
        }
        composed.drawTexts(
            layout5802Overlay(*result.timeText, bitmaps_.ChannelTitles, choice.formSize, choice.maximised));
    }
    // A placement in the split view cancels any single-channel show noted before.
    channelShown_.reset();
    return result;
}

void Layout5802View::takeComposition() {
    // composed_ makes only the first placement of a stream header release the pixels. as_const
    // keeps the comparison from detaching LayoutBitmaps[2] merely to read its address.
    if (composed_) return;
    composed_ = true;
    if (bitmaps_.SplitBitmap.constBits() == std::as_const(bitmaps_.LayoutBitmaps[2]).constBits()) {
        bitmaps_.SplitBitmap = QImage();
    }
}

void Layout5802View::finish() {
    const QRect area = pictureArea(frame_.form);
    // A noted single channel wins over the composition; with a selChannel outside 1..16 only the
    // time is drawn. Resetting it makes a second finish draw nothing.
    if (channelShown_) {
        if (isChannel(channelShown_->selChannel)) {
            const QImage& shown = bitmaps_.ChannelBitmaps[size_t(channelShown_->selChannel - 1)];
            canvas_.stretchDraw(shown, shown.rect(), area);
        }
        if (channelShown_->overlayTime) drawOverlay(canvas_, *channelShown_->overlayTime, {});
        channelShown_.reset();
        return;
    }
    if (!composed_) return;
    composed_ = false;
    // Assignment shares the composition's pixels without copying them; composed_ is cleared so the
    // next header's first placement releases them again.
    bitmaps_.SplitBitmap = bitmaps_.LayoutBitmaps[2];
    canvas_.stretchDraw(bitmaps_.SplitBitmap, bitmaps_.SplitBitmap.rect(), area);
}

}  // namespace display
