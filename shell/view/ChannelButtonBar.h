// The channel buttons under the picture: all channels or one, the pager
// between channels 1 to 8 and 9 to 16 (or channel 9 of nine-camera
// pictures), the faces of the kind of picture on show, whether the export
// button is offered in place of its hint, and the time label that switches
// the overlay. The row selections set the buttons up for every recording.
// The buttons and labels stay the window's; they are handed over once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "shell/ChannelGroups.h"
#include "shell/common/SkinFace.h"
#include "shell/state/MarletView.h"

struct TRecordingFacts;

namespace shell {

class SkinImage;
class SkinLabel;

class ChannelButtonBar {
public:
    // The window as the buttons see it.
    struct Site {
        MarletView& view;                  // the channel chosen, the page on show, the overlay switch
        const TRecordingFacts& recording;  // the recording on show: whether it holds layout blocks
        std::function<FamilyChannels()> familyChannels;  // how the recording on show's family holds its channels
        std::function<uint32_t()> blockChannelLayout;  // of the block the fetch read last
        std::function<void()> requestRedraw;           // one redraw of the picture from the event loop
        // The overlay turned off: no GPS position is shown until the next fix.
        std::function<void()> hidePosition;
    };
    // The window's controls the bar drives.
    struct Controls {
        SkinImage* allChannels = nullptr;                  // BitBtn0
        std::array<SkinImage*, kChannelCount> channels{};  // BitBtn1 .. BitBtn16
        SkinImage* pager = nullptr;                        // Mux_Up_Dn
        SkinImage* exportButton = nullptr;                 // btnExport
        SkinImage* exportHint = nullptr;                   // exportHint
        SkinLabel* timeLabel = nullptr;                    // lblPicTime
    };

    explicit ChannelButtonBar(Site site) : site_(site) {}
    void attach(const Controls& controls) { controls_ = controls; }

    // The clicks: all channels, channel 1 .. 16, the pager, the time label.
    void BitBtn0Click();
    void BitBtnClick(int channel);
    void Mux_Up_DnClick();
    void lblPicTimeClick();
    // The common part of a single-channel choice.
    void BitBtnChange();

    void showAllChannels();  // no channel chosen
    // The time label grey while the overlay is on, white while it is off.
    void colourTimeLabel();
    // Visible (or Enabled) of channel buttons [start .. start + n - 1], as far
    // as there are buttons; nothing for a start outside 0..15 or n below 1.
    // The one-argument forms mean all sixteen.
    void BtnListVisible(bool flag);
    void BtnListVisible(bool flag, int start, int n);
    void BtnListEnable(bool flag);
    void BtnListEnable(bool flag, int start, int n);
    void HideChannelButtons();
    // count 6: a layout block (layout 1..8); otherwise 4, 8, 9 or 16 channels.
    void ShowChannelButtons(int count, uint32_t layout);
    // HideChannelButtons and ShowChannelButtons as one change.
    void offerOnlyChannelButtons(int count, uint32_t layout);
    void SetAllChannelsGlyph(uint32_t layout);
    void allChannelsFace(SkinFace face);  // BitBtn0's face
    void hideChannelPager();              // Mux_Up_Dn disabled and hidden
    // The buttons of a group of channels (four, nine, sixteen), BitBtn0 with the
    // group's face for the chosen channel; the other group changes nothing.
    void showChannelGroup(ChannelGroup group);
    // On: btnExport enabled and shown, exportHint hidden; off: the reverse.
    void offerExport(bool on);
    void updateExportHint();

private:
    ChannelGroup shownChannelGroup() const;
    void showAllChannelsFace(ChannelGroup group);
    void showNormalChannelFaces();
    // Buttons 1..8 on show with the pager's face and hint for them, or 9..16.
    void showChannelPage(bool firstEight);

    Site site_;
    Controls controls_;
};

}  // namespace shell
