// The main form's side of the row selections' site, over the parts of the
// form it is handed.
#include "shell/source/MarletSelectionSite.h"

#include <QLabel>

#include "shell/playback/Transport.h"

namespace shell {

void MarletSelectionSite::stopSound() {
    if (form_.Audio.WaveOut != 0) form_.ResetAudioDevice();
}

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

void MarletSelectionSite::offerMultiplexer(bool offered, bool setUpMenu) {
    form_.offerMultiplexer(offered, setUpMenu);
}

}  // namespace shell
