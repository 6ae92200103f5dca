/*
 * Draws one picture record of the eight-channel view. The record is decoded into its channel's
 * bitmap. With a channel selected, that bitmap is stretched over the picture area. Otherwise the
 * channel's part, looked up by video standard and size code, is stretched into its cell of a 3 x 3
 * split bitmap, which then fills the area. The time text, and the channel names when given, are
 * drawn on top while the on-screen display is on.
 */
#include "display/EightChannelView.h"

#include "display/PictureArea.h"
#include "display/PictureTimeText.h"
#include "display/TimeOverlay.h"

namespace display {
namespace {

constexpr int kPal = 2;
constexpr int kNtsc = 1;
constexpr int kChannels = 8;
constexpr int kCellWidth = 720;

// QRect's two-point form takes inclusive corners, so the exclusive right and bottom lose 1:
// ltrb(0, 0, 352, 288) is 352 x 288.
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

struct SourceRow {
    int videoStandard;
    int sizeCode;
    QRect source;
};

// Parts smaller than a cell, such as 720 x 272 for PAL, are stretched to the full cell; a standard
// and code not listed here have no part.
constexpr SourceRow kSourceRows[] = {
    {kPal, 5, ltrb(0, 0, 352, 288)},   {kPal, 14, ltrb(0, 0, 352, 272)},  {kPal, 6, ltrb(0, 0, 720, 288)},
    {kPal, 15, ltrb(0, 0, 720, 272)},  {kPal, 10, ltrb(0, 0, 720, 576)},  {kNtsc, 3, ltrb(0, 0, 352, 240)},
    {kNtsc, 11, ltrb(0, 0, 352, 224)}, {kNtsc, 4, ltrb(0, 0, 720, 240)},  {kNtsc, 12, ltrb(0, 0, 720, 224)},
    {kNtsc, 9, ltrb(0, 0, 720, 480)},  {kNtsc, 13, ltrb(0, 0, 720, 448)},
};

// Any standard other than PAL takes the NTSC height.
int cellHeight(int videoStandard) { return videoStandard == kPal ? 576 : 480; }

bool isChannel(int channel) { return channel >= 1 && channel <= kChannels; }

// The names at the places of the eight captions; an empty name draws nothing.
std::vector<OverlayText> placedNames(const std::array<QString, 8>& names, const FormGeometry& form) {
    std::vector<OverlayText> placed;
    const std::vector<OverlayText> places = channelCaptions(CaptionSet::Eight, form);
    for (size_t n = 0; n < names.size() && n < places.size(); ++n) {
        if (!names[n].isEmpty()) placed.push_back({names[n], places[n].light});
    }
    return placed;
}

}  // namespace

std::optional<QRect> eightChannelSource(int videoStandard, int sizeCode) {
    for (const SourceRow& row : kSourceRows) {
        if (row.videoStandard == videoStandard && row.sizeCode == sizeCode) return row.source;
    }
    return std::nullopt;
}

// For PAL this gives 2160 x 1728.
QSize eightChannelSplitSize(int videoStandard) { return QSize(3 * kCellWidth, 3 * cellHeight(videoStandard)); }

// Channels run along rows of three: channel 5 gives column 1, row 1, so for PAL its cell is 720 x
// 576 at (720, 576).
QRect eightChannelCell(int videoStandard, int channel) {
    const int col = (channel - 1) % 3;
    const int row = (channel - 1) / 3;
    const int height = cellHeight(videoStandard);
    return QRect(kCellWidth * col, height * row, kCellWidth, height);
}

SplitViewResult EightChannelView::show(PictureCanvas& canvas, std::span<const uint8_t> record,
                                       const EightChannelChoice& choice, const ViewFrame& frame,
                                       SplitViewBitmaps bitmaps, const ChannelNames& names) {
    SplitViewResult result;
    const QRect area = pictureArea(frame.form);
    const auto decodeInto = [&](int channel) { return decodeIntoChannel(record, channel, bitmaps, result); };

    if (choice.selChannel != 0) {
        result.timeText = pictureTimeText(record, frame.videoStandard);
        // A failed decode returns before anything is drawn; a channel outside 1..8 decodes
        // nothing, but the selected channel's bitmap is still drawn.
        if (isChannel(choice.channel) && !decodeInto(choice.channel)) return result;
        if (isChannel(choice.selChannel)) {
            const QImage& shown = bitmaps.ChannelBitmaps[size_t(choice.selChannel - 1)];
            canvas.stretchDraw(shown, shown.rect(), area);
        }
        if (frame.osdOn && names) drawOverlay(canvas, *result.timeText, {});
        return result;
    }
    // For a standard other than PAL or NTSC nothing is decoded or drawn, and the overlay falls
    // back to the time label.
    const bool standard = frame.videoStandard == kPal || frame.videoStandard == kNtsc;
    if (standard) {
        result.timeText = pictureTimeText(record, frame.videoStandard);
        fitBitmap(bitmaps.SplitBitmap, eightChannelSplitSize(frame.videoStandard));
        if (isChannel(choice.channel)) {
            if (!decodeInto(choice.channel)) return result;
            // A size without a part for the standard updates its channel's picture only.
            if (const std::optional<QRect> source = eightChannelSource(frame.videoStandard, choice.sizeCode)) {
                ImageCanvas split(bitmaps.SplitBitmap);
                split.stretchDraw(bitmaps.ChannelBitmaps[size_t(choice.channel - 1)], *source,
                                  eightChannelCell(frame.videoStandard, choice.channel));
            }
        }
        canvas.stretchDraw(bitmaps.SplitBitmap, bitmaps.SplitBitmap.rect(), area);
    }
    if (frame.osdOn && names) {
        // timeText is unset only on the nonstandard path, where the label as it stands is shown.
        drawOverlay(canvas, result.timeText.value_or(choice.timeLabel), placedNames(*names, frame.form));
    }
    return result;
}

}  // namespace display
