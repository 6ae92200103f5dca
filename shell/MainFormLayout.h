// Where every control of the main form lies for a form size, as plain
// arithmetic: the picture column on the left (picture, channel row and time
// label, position bar, play row), the list panel on the right, the title row
// and the skin's edges. The picture control lies on the views' picture area;
// the places the window rules name (ntsc_or_pal, lblPicTime, the position
// bar's width and btn_closeList, from the right edge) come from
// panelPlaces(); the channel row keeps the design's pixel places; the rest is
// fitted around them so that no two controls meet at any size the window
// rules allow.
#pragma once

#include <QRect>
#include <QSize>

#include <array>

namespace shell {

inline constexpr int kPlayButtonCount = 11;
inline constexpr int kChannelSlotCount = 8;
inline constexpr int kPlayButtonMaxSize = 38;

struct MainFormLayoutInput {
    QSize form;
    bool listPanelShrunk = false;
    // A 5802 disk's filter holds its two items on one line.
    bool filterOnOneLine = false;
};

struct MainFormPlaces {
    // The skin: whole backdrop, right strip, bottom strip, corner; the size grip.
    std::array<QRect, 4> backdrop;
    QRect sizeGrip;
    QRect help, minimize, maximize, quit;

    // Picture column.
    QRect picture;  // Shape1 and MuxPopMenu
    std::array<QRect, 3> signalIcons;  // iconLeft, iconStop, iconRight
    QRect speed, latitude, longitude;
    QRect allChannels;                                 // BitBtn0
    std::array<QRect, kChannelSlotCount> channelSlots;  // BitBtn1..8, and 9..16 in the same places
    QRect channelPager;                                // Mux_Up_Dn
    QRect pictureTime;                                 // lblPicTime
    QRect positionBar;                                 // tbPicSel
    // left_pic, btnSlow, btnPlay, btnFast, right_pic, btnStop, btnprev, btnnext, btnShot, btnExport, btnGPS
    std::array<QRect, kPlayButtonCount> playButtons;
    QRect standard;  // ntsc_or_pal
    QRect status;    // lblStatus

    // List panel.
    QRect closeList;  // btn_closeList
    QRect diskMode, fileMode, reScan;
    QRect driveBox;        // cboDrive
    QRect folderDriveBox;  // DriveComboBox1
    QRect folderButton;    // FileModePath
    QRect diskFilter;      // rgDiskRecType
    QRect fileFilter;      // rgRecType
    QRect diskList;        // DisklstvwRec and the two 5802 lists
    QRect folderList;      // DirectoryListBox1
    QRect fileList;        // lstvwRec
    QRect searchPanel;     // Panel1
    QRect progress;        // ProgressBar1
};

MainFormPlaces mainFormPlaces(const MainFormLayoutInput& input);

}  // namespace shell
