// The two states of the play controls that the list selections and the
// lists' empty states set: stopped on a recording, and no recording at all.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>

#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"

namespace {

struct FaceOf {
    shell::SkinImage* TMarlet::*control;
    int face;
};

constexpr FaceOf kStoppedFaces[] = {
    {&TMarlet::btnPlay, 1005}, {&TMarlet::btnStop, 1008},  {&TMarlet::btnShot, 1027},
    {&TMarlet::btnSlow, 1023}, {&TMarlet::btnFast, 1011},  {&TMarlet::left_pic, 1020},
    {&TMarlet::right_pic, 1017}, {&TMarlet::btnprev, 1032}, {&TMarlet::btnnext, 1035},
};

// The buttons a recording makes usable; the Play button stays visible in both states.
constexpr shell::SkinImage* TMarlet::*kRecordButtons[] = {
    &TMarlet::btnStop, &TMarlet::btnSlow, &TMarlet::btnFast, &TMarlet::right_pic,
    &TMarlet::left_pic, &TMarlet::btnShot, &TMarlet::btnnext, &TMarlet::btnprev,
};

}  // namespace

void TMarlet::ShowStoppedState() {
    for (const FaceOf& entry : kStoppedFaces) (this->*entry.control)->loadFace(entry.face);
    for (QWidget* control : {static_cast<QWidget*>(speed), static_cast<QWidget*>(Latitude),
                             static_cast<QWidget*>(Longitude), static_cast<QWidget*>(iconStop),
                             static_cast<QWidget*>(iconLeft), static_cast<QWidget*>(iconRight)}) {
        control->hide();
    }
    GpsRecord[kGpsValidOffset] = 0;
    VehicleSignals = 0;
    tmrPlay->stop();
    (FileMode->isChecked() ? lstvwRec : DisklstvwRec)->setEnabled(true);
    btnPlay->setEnabled(true);
    for (shell::SkinImage* TMarlet::*button : kRecordButtons) {
        (this->*button)->setEnabled(true);
        (this->*button)->show();
    }
    DirectoryListBox1->setEnabled(true);
    DriveComboBox1->setEnabled(true);
}

void TMarlet::ShowNoRecordState() {
    btnPlay->loadFace(1004);
    btnShot->loadFace(1029);
    tmrPlay->stop();
    (FileMode->isChecked() ? lstvwRec : DisklstvwRec)->setEnabled(true);
    btnPlay->setEnabled(false);
    btnExport->setEnabled(false);
    btnExport->hide();
    for (shell::SkinImage* TMarlet::*button : kRecordButtons) {
        (this->*button)->setEnabled(false);
        (this->*button)->hide();
    }
    DirectoryListBox1->setEnabled(true);
    DriveComboBox1->setEnabled(true);
}
