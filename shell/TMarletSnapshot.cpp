// The snapshot button of the main form: its faces, and the picture on show
// saved by the snapshot concern (shell::SnapshotSaver), which sees the form
// through the site made here.
#include <QRadioButton>

#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

shell::SnapshotSaver::Site TMarlet::snapshotSite() {
    return {.parent = this,
            .exportState = Export,
            .window = Window,
            .view = View,
            .mpeg4 = Mpeg4,
            .recording = Position.Recording,
            .shownPicture = [this] { return Fetch.shownPicture(); },
            .exportFamily = [this]() -> const shell::ExportDialogFamily& { return *recordingFamily().exportDialog; },
            .timeText = [this] { return lblPicTime->text(); },
            .overlay = [this] { return snapshotOverlayState(); }};
}

void TMarlet::btnShotMouseDown(QObject*) { btnShot->loadFace(shell::SkinFace::SnapshotPressed); }

void TMarlet::btnShotMouseUp(QObject*) {
    struct ReleasedFace {
        TMarlet& form;
        ~ReleasedFace() { form.btnShot->loadFace(shell::SkinFace::Snapshot); }
    } releasedFace{*this};
    PlayToPause();
    snapshot_.save();
}
