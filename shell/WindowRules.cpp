/*
 * Window sizing as pure arithmetic on the form width, the list panel's state and the video
 * standard, touching no widget. For example, heightForWidth(978, false, true) takes w = 678,
 * giving 678 * 2 / 3 + 140 = 592; with PAL, 678 * 4 / 5 = 542 (truncated), so 682.
 */
#include "shell/WindowRules.h"

namespace shell {

QSize constrainFormSize(QSize proposed, bool listPanelShrunk) {
    QSize size = proposed;
    if (size.width() < kMinimumWidth) size.setWidth(listPanelShrunk ? kMinimumWidthShrunk : kMinimumWidth);
    if (size.height() < kMinimumHeight) size.setHeight(kMinimumHeight);
    return size;
}

QSize minimumFormSize(bool listPanelShrunk) {
    return QSize(listPanelShrunk ? kMinimumWidthShrunk : kMinimumWidth, kMinimumHeight);
}

int heightForWidth(int formWidth, bool listPanelShrunk, bool ntsc) {
    const int w = listPanelShrunk ? formWidth : formWidth - kListPanelWidthChange;
    return ntsc ? w * 2 / 3 + 140 : w * 4 / 5 + 140;
}

PanelPlaces panelPlaces(int formWidth, bool listPanelShrunk) {
    const int w = formWidth;
    if (listPanelShrunk) return {w - 75, w - 152, w - 32, w - 19};
    return {w - 370, w - 447, w - 327, w - 313};
}

}  // namespace shell
