// The main form as the row selections see it: the playback, sound,
// telemetry, lists and window they leave or reorder, and the view they set
// up for the recording they make current. It is the form's own side of the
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
    void allChannelsClick() override;
    void showAllChannels() override;
    void offerOnlyChannelButtons(int count, uint32_t layout) override;
    void HideChannelButtons() override;
    void SetAllChannelsGlyph(uint32_t layout) override;
    void allChannelsFace(SkinFace face) override;
    void hideChannelPager() override;
    void showChannelGroup(ChannelGroup group) override;
    void offerExport(bool on) override;
    void updateExportHint() override;
    void blankSplitView(bool withChannels) override;
    void blank5802Compositions() override;
    void blankMissingChannels(uint8_t channelMask) override;

private:
    TMarlet& form_;
};

}  // namespace shell
