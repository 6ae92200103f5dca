// The playback of the main form made: the transport (shell::Transport) over
// the form's play controls, status label, play timer and position bar, with
// the parts of the form its site is handed, and the audio player.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include "platform/audio/ChosenAudioOut.h"
#include "shell/MarletPlaySite.h"
#include "shell/TMarlet.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/playback/AudioPlayer.h"
#include "shell/playback/Transport.h"

// Order matters here. playSite_ must exist before the transport is built, because the transport is
// handed *playSite_ in two argument places. bindPlayHandlers runs last, once the site, transport
// and audio player all exist.
void TMarlet::createPlayback() {
    playSite_ = std::make_unique<shell::MarletPlaySite>(playSiteForm());
    transport_ = new shell::Transport(Playback, *playSite_, positionBar_, *playSite_, shell::systemMilliseconds, this);
    // The audio player works on the form's Audio state and gets an output from
    // platform::createAudioOut.
    audioPlayer_ = std::make_unique<shell::AudioPlayer>(Audio, platform::createAudioOut());
    // When the transport asks for an MPEG-4 frame by number, that number is passed on to Mpeg4.
    connect(transport_, &shell::Transport::mpeg4FrameWanted, this, [this](int32_t frame) { Mpeg4.setMpeg4WantedFrame(frame); });
    bindPlayHandlers();
}

// The Form aggregate carries three kinds of member: references to the form's state blocks,
// pointers to its controls, and lambdas that call back into the form. Every lambda captures this,
// so the site is usable only while the form lives. playedFamily and blockSound call
// recordingFamily() on each use, so they follow whichever recording is current rather than the one
// current when the site was made.
shell::MarletPlaySite::Form TMarlet::playSiteForm() {
    return {.Source = Source,
            .Position = Position,
            .View = View,
            .Audio = Audio,
            .Mpeg4 = Mpeg4,
            .Fetch = Fetch,
            .btnPlay = btnPlay,
            .btnPause = btnPause,
            .btnStop = btnStop,
            .btnSlow = btnSlow,
            .btnFast = btnFast,
            .left_pic = left_pic,
            .right_pic = right_pic,
            .btnprev = btnprev,
            .btnnext = btnnext,
            .btnShot = btnShot,
            .btnExport = btnExport,
            .go_pic = go_pic,
            .Maximize = Maximize,
            .FileMode = FileMode,
            .lstvwRec = lstvwRec,
            .DisklstvwRec = DisklstvwRec,
            .listView5802Alarm = listView5802Alarm,
            .rgRecType = rgRecType,
            .cboDrive = cboDrive,
            .DirectoryListBox1 = DirectoryListBox1,
            .DriveComboBox1 = DriveComboBox1,
            .FileListBox1 = FileListBox1,
            .lblStatus = lblStatus,
            .tmrPlay = tmrPlay,
            .playedFamily = [this] { return recordingFamily().played; },
            .blockSound = [this] { return recordingFamily().blockSound; },
            .ActiveDiskList = [this] { return ActiveDiskList(); },
            .selectDiskRow = [this](shell::Draw draw) { selectDiskRow(draw); },
            .selectFileRow = [this](shell::Draw draw) { selectFileRow(draw); },
            .ResetAudioDevice = [this] { ResetAudioDevice(); },
            .PlayAudioBlock = [this](int length, const QByteArray& stream) { return PlayAudioBlock(length, stream); },
            .requestRedraw = [this] { requestRedraw(); },
            .clearPictureTelemetry = [this] { clearPictureTelemetry(); },
            .MaximizeClick = [this](QObject* Sender) { MaximizeClick(Sender); },
            .windowIsNormal = [this] { return windowIsNormal(); }};
}
