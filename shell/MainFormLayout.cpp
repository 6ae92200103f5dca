/*
 * Computes each control's rectangle on the main form from the form size and two flags.
 * mainFormPlaces sets the backdrop and title buttons. placePictureColumn lays out the picture, GPS
 * labels, channel row, position bar and play row. placeListPanel lays out the list panel at a
 * fixed distance from the right edge.
 */
#include "shell/MainFormLayout.h"

#include <algorithm>

#include "display/PictureArea.h"
#include "shell/WindowRules.h"

namespace shell {
namespace {

constexpr int kColumnLeft = 8;
constexpr int kPictureTop = 30;
constexpr int kPanelWidth = 296;
constexpr int kPanelLeftFromRight = 306;
constexpr int kChannelButtonWidth = 20;
constexpr int kChannelButtonHeight = 18;
constexpr int kChannelStep = 21;
constexpr int kLabelHeight = 18;
constexpr int kStandardWidth = 48;
// Room for the longest play state, "PLAY - 1/32x".
constexpr int kStatusWidth = 80;
constexpr int kFilterTop = 90;
constexpr int kFilterThreeLines = 66;
constexpr int kFilterOneLine = 30;

// The eleven play buttons in order from the column's left edge up to limit:
// their full size with a small gap while they fit, smaller squares after.
std::array<QRect, kPlayButtonCount> playRow(int limit, int top) {
    const int room = limit - kColumnLeft;
    int gap = 2;
    int size = kPlayButtonMaxSize;
    if (kPlayButtonCount * size + (kPlayButtonCount - 1) * gap > room) {
        gap = 1;
        // When the full row does not fit, a room of 200 gives squares of (200 − 10) / 11 = 17.
        size = std::max(0, (room - (kPlayButtonCount - 1) * gap) / kPlayButtonCount);
    }
    // Smaller buttons are centred in the full button height.
    const int rowTop = top + (kPlayButtonMaxSize - size) / 2;
    std::array<QRect, kPlayButtonCount> buttons;
    for (int i = 0; i < kPlayButtonCount; ++i) buttons[size_t(i)] = QRect(kColumnLeft + i * (size + gap), rowTop, size, size);
    return buttons;
}

void placePictureColumn(MainFormPlaces& p, int W, int H, bool shrunk) {
    const PanelPlaces places = panelPlaces(W, shrunk);
    const int right = kColumnLeft + places.pictureWidth;
    // The control shows exactly the rectangle the views draw into.
    const int sidePanel = shrunk ? kSidePanelWidthShrunk : kSidePanelWidthShown;
    p.picture = display::pictureArea({.width = W - sidePanel, .height = H});
    // The last of the three 24-wide icons, at a 28 step, ends 11 pixels short of the column's
    // right edge.
    for (int i = 0; i < 3; ++i) p.signalIcons[size_t(i)] = QRect(right - 91 + 28 * i, 36, 24, 24);
    // The GPS labels stand in the picture's lower left corner.
    const int gpsLeft = p.picture.left() + 4;
    // bottom() is the last pixel row, so +1 is the edge just below the picture. Longitude sits
    // lowest, then latitude, then speed.
    const int gpsBottom = p.picture.bottom() + 1;
    p.speed = QRect(gpsLeft, gpsBottom - 3 * kLabelHeight, 120, kLabelHeight);
    p.latitude = QRect(gpsLeft, gpsBottom - 2 * kLabelHeight, 160, kLabelHeight);
    p.longitude = QRect(gpsLeft, gpsBottom - kLabelHeight, 160, kLabelHeight);

    // The channel row, position bar and play row hang 106, 84 and 64 pixels above the form's
    // bottom, so they follow a height change.
    const int channelTop = H - 106;
    p.allChannels = QRect(20, channelTop, kChannelButtonWidth, kChannelButtonHeight);
    // The slots sit at 40 + 21k, 20 wide, leaving 1 pixel between them.
    for (int k = 0; k < kChannelSlotCount; ++k) {
        p.channelSlots[size_t(k)] =
            QRect(40 + kChannelStep * k, channelTop, kChannelButtonWidth, kChannelButtonHeight);
    }
    p.channelPager = QRect(208, channelTop, kChannelButtonWidth, kChannelButtonHeight);
    p.pictureTime = QRect(places.picTimeLeft, channelTop, right - places.picTimeLeft, kLabelHeight);
    p.positionBar = QRect(kColumnLeft, H - 84, places.pictureWidth, 16);

    const int playTop = H - 64;
    p.standard = QRect(places.ntscOrPalLeft, playTop, kStandardWidth, kLabelHeight);
    p.status = QRect(right - kStatusWidth, playTop + 20, kStatusWidth, kLabelHeight);
    // The play row stops 4 pixels before whichever of the standard and status labels starts first.
    p.playButtons = playRow(std::min(p.standard.left(), p.status.left()) - 4, playTop);
    p.closeList = QRect(places.closeListLeft, kPictureTop, 6, 337);
}

void placeListPanel(MainFormPlaces& p, int W, int H, bool filterOnOneLine) {
    const int left = W - kPanelLeftFromRight;
    p.diskMode = QRect(left, 33, 100, 20);
    p.fileMode = QRect(left + 104, 33, 100, 20);
    p.reScan = QRect(W - 38, 30, 28, 28);
    p.driveBox = QRect(left, 62, kPanelWidth, 24);
    p.folderDriveBox = QRect(left, 62, kPanelWidth - 34, 24);
    p.folderButton = QRect(W - 38, 60, 28, 28);

    const int listBottom = H - 64;
    // The disk list starts 4 pixels below the filter, at 90 + 30 + 4 = 124 on one line or 90 + 66
    // + 4 = 160 on three, and ends at H − 64.
    const int diskFilterHeight = filterOnOneLine ? kFilterOneLine : kFilterThreeLines;
    p.diskFilter = QRect(left, kFilterTop, kPanelWidth, diskFilterHeight);
    p.fileFilter = QRect(left, kFilterTop, kPanelWidth, kFilterThreeLines);
    const int diskListTop = kFilterTop + diskFilterHeight + 4;
    p.diskList = QRect(left, diskListTop, kPanelWidth, listBottom - diskListTop);
    const int folderListTop = kFilterTop + kFilterThreeLines + 4;
    p.folderList = QRect(left, folderListTop, kPanelWidth, 100);
    // A 100-high list from 160 has bottom() 259, so the file list starts at 264.
    const int fileListTop = p.folderList.bottom() + 5;
    p.fileList = QRect(left, fileListTop, kPanelWidth, listBottom - fileListTop);
    p.searchPanel = QRect(left, H - 58, kPanelWidth, 36);
    // The bar stops short of the size grip in the corner.
    p.progress = QRect(left, H - 18, kPanelWidth - 16, 10);
}

}  // namespace

MainFormPlaces mainFormPlaces(const MainFormLayoutInput& input) {
    const int W = input.form.width();
    const int H = input.form.height();
    MainFormPlaces p;
    p.backdrop = {QRect(0, 0, W, H), QRect(W - 6, 0, 6, H), QRect(0, H - 6, W, 6), QRect(W - 6, H - 6, 6, 6)};
    p.sizeGrip = QRect(W - 19, H - 19, 17, 17);
    p.help = QRect(W - 88, 3, 16, 22);
    p.minimize = QRect(W - 68, 0, 18, 24);
    p.maximize = QRect(W - 48, 4, 20, 20);
    p.quit = QRect(W - 26, 4, 20, 20);
    placePictureColumn(p, W, H, input.listPanelShrunk);
    placeListPanel(p, W, H, input.filterOnOneLine);
    return p;
}

}  // namespace shell
