// The two states of the play controls that the list selections and the
// lists' empty states set: stopped on a recording, and no recording at all;
// normal speed for a new recording, and the timer's picture interval.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>

#include "shell/FrameIntervals.h"
#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "storage/TNoxTool.h"

namespace {

using shell::SkinFace;

struct FaceOf {
    shell::SkinImage* TMarlet::*control;
    SkinFace face;
};

constexpr FaceOf kStoppedFaces[] = {
    {&TMarlet::btnPlay, SkinFace::Play},          {&TMarlet::btnStop, SkinFace::Stop},
    {&TMarlet::btnShot, SkinFace::Snapshot},      {&TMarlet::btnSlow, SkinFace::Slow},
    {&TMarlet::btnFast, SkinFace::Fast},          {&TMarlet::left_pic, SkinFace::StepBack},
    {&TMarlet::right_pic, SkinFace::StepForward}, {&TMarlet::btnprev, SkinFace::Previous},
    {&TMarlet::btnnext, SkinFace::Next},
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
    Telemetry.forgetFix();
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
    btnPlay->loadFace(SkinFace::PlayDisabled);
    btnShot->loadFace(SkinFace::SnapshotDisabled);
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

void TMarlet::normalSpeed() {
    Playback.PlaySpeed = 1;
    Playback.SlowFactor = 1;
}

void TMarlet::clearPause() { Playback.Paused = 0; }

// A picture interval longer than the speed allows sets the timer; shorter
// ones leave it as it is.
void TMarlet::lookUpFrameInterval() {
    const std::optional<int32_t> interval = shell::frameInterval({.videoStandard = Position.VideoStandard,
                                                                  .pictureModeFlag = NoxTool.PictureModeFlag,
                                                                  .recordFormat = NoxTool.RecordFormat,
                                                                  .pictureRateTable = NoxTool.PictureRateTable,
                                                                  .pictureRateIndex = NoxTool.PictureRateIndex});
    if (interval && *interval > Playback.PlaySpeed && Playback.PlaySpeed > 0) {
        tmrPlay->setInterval(*interval / Playback.PlaySpeed);
    }
}
