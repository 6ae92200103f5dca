// The sizing rules of the main window as plain arithmetic: the minimum size,
// the height that follows the width, and where the panel toggle puts the
// controls that hang off the right edge.
#pragma once

#include <QSize>

namespace shell {

inline constexpr int kListPanelWidthChange = 300;  // the window narrows or widens by this much
inline constexpr int kSidePanelWidthShown = 330;
inline constexpr int kSidePanelWidthShrunk = 36;
inline constexpr int kMinimumWidth = 678;
inline constexpr int kMinimumWidthShrunk = 500;
inline constexpr int kMinimumHeight = 406;
// The width the window takes when it leaves maximized with no earlier place
// to go back to: it started maximized.
inline constexpr int kRestoredWidth = 740;

// The size the window takes for a proposed one: a width below 678 becomes
// 500 while the list panel is shrunk and 678 otherwise; a height below 406
// becomes 406.
QSize constrainFormSize(QSize proposed, bool listPanelShrunk);
// The smallest size the window system is told the window takes: the
// minimum widths and height above, so that its own sizing (a drag of an
// edge) never proposes less.
QSize minimumFormSize(bool listPanelShrunk);

// The height that keeps the picture in its standard's proportions: with w
// the width less 300 while the panel shows, w x 2 / 3 + 140 for NTSC and
// w x 4 / 5 + 140 otherwise (integer arithmetic, product first).
int heightForWidth(int formWidth, bool listPanelShrunk, bool ntsc);

// The places the panel toggle gives, for the form width W after its change.
// The toggle itself stands right beside the picture area, at its right edge
// (W less the side panel, plus 17), so that no part of the picture lies under it.
struct PanelPlaces {
    int ntscOrPalLeft;
    int picTimeLeft;
    int pictureWidth;  // of tbPicSel
    int closeListLeft;
};
PanelPlaces panelPlaces(int formWidth, bool listPanelShrunk);

}  // namespace shell
