// The form's side of the row selections: the list handlers, the two
// selection calls every other concern makes, and the site the selection
// (shell::RowSelection) sees the form through. The list handlers select with
// drawing when they have a sender.
#include <QLabel>

#include "shell/TMarlet.h"
#include "shell/common/SkinLabel.h"
#include "shell/playback/Transport.h"
#include "shell/source/MarletSelectionSite.h"
#include "shell/source/RowSelection.h"

using shell::Draw;

// The selection site is built first because the RowSelection constructor takes it by reference;
// the selection also keeps the form's state, its controls, Fetch, the channel buttons and the
// views, so all of these must exist before this runs.
void TMarlet::createRowSelection() {
    selectionSite_ = std::make_unique<shell::MarletSelectionSite>(*this);
    selection_ = std::make_unique<shell::RowSelection>(
        shell::RowSelection::State{
            .source = Source, .position = Position, .view = View, .mpeg4 = Mpeg4, .tool = NoxTool},
        shell::RowSelection::Controls{.diskList = DisklstvwRec,
                                      .list5802All = listView5802All,
                                      .list5802Alarm = listView5802Alarm,
                                      .fileList = lstvwRec,
                                      .diskRecType = rgDiskRecType,
                                      .positionBar = tbPicSel,
                                      .standardLabel = ntsc_or_pal,
                                      .timeLabel = lblPicTime,
                                      .datePicker = dtpDate,
                                      .timePicker = dtpTime,
                                      .unreadableMark = Shape1},
        Fetch, channelButtons_, views_, *selectionSite_);
}

// A null Sender means the handler was called from code rather than by a click, so the row is
// selected without drawing.
void TMarlet::NVRlstvwRecClick(QObject* Sender) { selectDiskRow(Sender ? Draw::Yes : Draw::No); }
void TMarlet::lstvwRecFileClick(QObject* Sender) { selectFileRow(Sender ? Draw::Yes : Draw::No); }

// The disk family's own selectEntry step goes along, so how an entry is selected follows the
// family diskFamily() reports; createRowSelection must have run first.
void TMarlet::selectDiskRow(Draw draw) { selection_->selectDiskRow(draw, diskFamily().disk->selectEntry); }
void TMarlet::selectFileRow(Draw draw) { selection_->selectFileRow(draw); }

namespace shell {

// Nothing is reset while no audio device is open, that is, while WaveOut is 0.
void MarletSelectionSite::stopSound() {
    if (form_.Audio.WaveOut != 0) form_.ResetAudioDevice();
}

// The transport hears which kind of list the row came from before the picture telemetry is
// cleared.
void MarletSelectionSite::leaveRecording(bool diskRow) {
    form_.transport().rowSelected(diskRow);
    form_.clearPictureTelemetry();
}

void MarletSelectionSite::showStopped() {
    form_.lblStatus->setText(QStringLiteral("STOP"));
    form_.ShowStoppedState();
}

bool MarletSelectionSite::refillDiskRows() { return form_.refillDiskRows(); }
bool MarletSelectionSite::refillFileRows() { return form_.refillFileRows(); }
void MarletSelectionSite::fitWindowToStandard() { form_.ChangeWindowSize(); }
// The flag is read from the recording family's storage description, not from the disk family.
bool MarletSelectionSite::recordingWideBlocks() const { return form_.recordingFamily().storage->wideBlocks; }

void MarletSelectionSite::offerMultiplexer(bool offered, bool setUpMenu) {
    form_.offerMultiplexer(offered, setUpMenu);
}

}  // namespace shell
