// The main form as the row selections see it: the playback, sound,
// telemetry, lists and window they leave or reorder, the recording's family,
// and the multiplexer menu they offer. It is the form's own side of the
// selection's site, over the parts of the form it is handed.
#pragma once

#include <functional>

#include "shell/source/RowSelection.h"
#include "shell/state/MarletAudio.h"

class QLabel;

namespace shell {

class Transport;

class MarletSelectionSite : public SelectionSite {
public:
    // What the selections reach of the form, under the form's names.
    struct Form {
        const MarletAudio& Audio;
        QLabel* const& lblStatus;
        std::function<Transport&()> transport;
        std::function<void()> ResetAudioDevice;
        std::function<void()> clearPictureTelemetry;
        std::function<void()> ShowStoppedState;
        std::function<bool()> refillDiskRows;
        std::function<bool()> refillFileRows;
        std::function<void()> ChangeWindowSize;
        std::function<void(bool offered, bool setUpMenu)> offerMultiplexer;
    };
    explicit MarletSelectionSite(Form form) : form_(std::move(form)) {}

    void stopSound() override;
    void leaveRecording(bool diskRow) override;
    void showStopped() override;
    bool refillDiskRows() override;
    bool refillFileRows() override;
    void fitWindowToStandard() override;
    void offerMultiplexer(bool offered, bool setUpMenu) override;

private:
    Form form_;
};

}  // namespace shell
