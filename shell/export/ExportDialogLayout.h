// Where the export dialog's controls lie in its fixed client area of
// 639 x 481: the two previews side by side with their positions and
// searches under them, then the kind and size, the folder and name, the
// progress row and the buttons. The kinds the dialog offers lie side by
// side in their rows' order, the resolution after them. Controls the dialog
// never shows lie outside the client area. Backdrops lie under the controls
// they frame.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace shell {

inline constexpr QSize kExportDialogSize(639, 481);

struct ExportSidePlaces {
    QRect preview{};      // imgStart / imgEnd, and their black covers
    QRect frame{};        // the backdrop around the preview
    QRect caption{};      // "Start" / "End"
    QRect time{};         // lblStart / lblEnd
    QRect position{};     // tbStart / tbEnd
    QRect searchText{};   // lblStart2 / lblEnd2
    QRect searchButton{}; // btnStart / btnEnd
    QRect stepBack{};     // btnStartF / btnEndF
    QRect stepForward{};  // btnStartB / btnEndB
    QRect trackBar{};     // tbStart1 / tbEnd1, outside the client area
};

struct ExportDialogPlaces {
    QRect titleBar{};  // Image1, with the caption
    QRect close{};     // ImgClose
    QRect window{};    // Image8, the frame of the whole client area
    ExportSidePlaces start{};
    ExportSidePlaces end{};
    QRect optionsBackdrop{};  // Image4
    QRect formatLabel{};      // Label4
    std::vector<QRect> outputs{};  // a radio button a row of the output kinds
    QRect resolutionLabel{};  // Label7
    QRect resolutionNote{};   // Label6
    QRect low{}, high{};        // cbSize352, cbSize720
    QRect pathBackdrop{};     // Image5
    QRect pathLabel{};        // Label1
    QRect path{};             // edtPath
    QRect folderButton{};     // ImgDir
    QRect prefixLabel{};      // lblPrefix
    QRect prefix{};           // edtPrefix
    QRect extension{};        // Label10
    QRect batchCounter{};     // LblAutoExec
    QRect bottomBackdrop{};   // Image6
    QRect progressLabel{};    // lblRTText
    QRect progress{};         // pbSave
    QRect processing{};       // Label8
    QRect dots{};             // Label9
    QRect qualityLabel{};     // Label3
    QRect quality{};          // tbQuality
    QRect qualityValue{};     // lblQuality
    QRect count{};            // udCount
    QRect countText{};        // medtCount
    QRect save{}, exit{};       // btnSave, btnExit
    QRect estimates[3]{};     // lblEsthour, lblEstminute, lblEstsecond: outside the client area
    QRect dirButton{};        // btnDir: outside the client area
};

ExportDialogPlaces exportDialogPlaces();

// The places of the controls in the client area that must not overlap one
// another (backdrops and the places outside left out, with the kinds the
// dialog does not offer).
std::vector<QRect> exportDialogControlPlaces(const ExportDialogPlaces& places);

}  // namespace shell
