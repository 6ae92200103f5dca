// Where the main form's controls lie for a form size: the places the layout
// (MainFormLayout) gives, set on the controls.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>

#include "shell/MainFormLayout.h"
#include "shell/TMarlet.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

// The size is kept in laidOutFor_. The places depend on the form size, whether the list panel is
// shrunk, and whether the sources put the filter on one line.
void TMarlet::layoutControls(QSize form) {
    laidOutFor_ = form;
    const shell::MainFormPlaces p = shell::mainFormPlaces(
        {.form = form, .listPanelShrunk = Window.ListPanelShrunk == 1, .filterOnOneLine = sources_.filterOnOneLine()});
    // The backdrop pieces are matched to p.backdrop by index.
    const std::array<QWidget*, 4> backdrop = {noxbk02_0, noxbk02_1, noxbk02_2, noxbk02_3};
    for (size_t i = 0; i < backdrop.size(); ++i) backdrop[i]->setGeometry(p.backdrop[i]);
    Help->setGeometry(p.help);
    min->setGeometry(p.minimize);
    Maximize->setGeometry(p.maximize);
    btnQuit->setGeometry(p.quit);

    Shape1->setGeometry(p.picture);
    // MuxPopMenu covers exactly the picture rectangle. Its painter copies the back buffer at its
    // own position, so moving it also moves which part of the canvas shows.
    MuxPopMenu->setGeometry(p.picture);
    const std::array<QWidget*, 3> icons = {iconLeft, iconStop, iconRight};
    for (size_t i = 0; i < icons.size(); ++i) icons[i]->setGeometry(p.signalIcons[i]);
    speed->setGeometry(p.speed);
    Latitude->setGeometry(p.latitude);
    Longitude->setGeometry(p.longitude);
    BitBtn0->setGeometry(p.allChannels);
    // Buttons beyond the slot count wrap around. With 8 slots, button 8 lands on slot 0 together
    // with button 0.
    for (size_t k = 0; k < ChannelButtons.size(); ++k) ChannelButtons[k]->setGeometry(p.channelSlots[k % p.channelSlots.size()]);
    Mux_Up_Dn->setGeometry(p.channelPager);
    lblPicTime->setGeometry(p.pictureTime);
    tbPicSel->setGeometry(p.positionBar);
    for (size_t i = 0; i < playButtons_.size(); ++i) playButtons_[i]->setGeometry(p.playButtons[i]);
    // The hint copies btnExport's geometry as it stands when this line runs.
    exportHint->setGeometry(btnExport->geometry());
    ntsc_or_pal->setGeometry(p.standard);
    lblStatus->setGeometry(p.status);

    btn_closeList->setGeometry(p.closeList);
    DiskMode->setGeometry(p.diskMode);
    FileMode->setGeometry(p.fileMode);
    ReScan->setGeometry(p.reScan);
    cboDrive->setGeometry(p.driveBox);
    DriveComboBox1->setGeometry(p.folderDriveBox);
    FileModePath->setGeometry(p.folderButton);
    rgDiskRecType->setGeometry(p.diskFilter);
    rgRecType->setGeometry(p.fileFilter);
    // All three disk lists share one rectangle; ScanDisks and rgDiskRecTypeClick keep only one of
    // them visible.
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm}) list->setGeometry(p.diskList);
    DirectoryListBox1->setGeometry(p.folderList);
    lstvwRec->setGeometry(p.fileList);
    Panel1->setGeometry(p.searchPanel);
    ProgressBar1->setGeometry(p.progress);
    Image1->setGeometry(p.sizeGrip);
}
