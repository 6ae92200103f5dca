// The main form as the row selections see it: the playback, sound,
// telemetry, lists and window they leave or reorder, the recording's family,
// and the multiplexer menu they offer. It is the form's own side of the
// selection's site, written with the form (TMarletSelection.cpp); this
// header names only what the selection is handed.
#pragma once

#include "shell/source/RowSelection.h"

class TMarlet;

namespace shell {

class MarletSelectionSite : public SelectionSite {
public:
    explicit MarletSelectionSite(TMarlet& form) : form_(form) {}

    void stopSound() override;
    void leaveRecording(bool diskRow) override;
    void showStopped() override;
    bool refillDiskRows() override;
    bool refillFileRows() override;
    void fitWindowToStandard() override;
    bool recordingWideBlocks() const override;
    void offerMultiplexer(bool offered, bool setUpMenu) override;

private:
    TMarlet& form_;
};

}  // namespace shell
