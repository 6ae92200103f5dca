// The channel buttons as the row selections set them up: the all-channels
// button, the buttons a recording offers, the faces of its group of
// channels, and whether the export button is offered in place of its hint.
#include <QRadioButton>

#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"

namespace {

using shell::ChannelGroup;
using shell::SkinFace;

constexpr int kLayoutBlockButtons = 6;

struct GroupFaces {
    ChannelGroup group;
    SkinFace allShown;    // BitBtn0 while all channels are shown
    SkinFace oneChosen;   // BitBtn0 while one channel is chosen
};

constexpr GroupFaces kGroupFaces[] = {
    {ChannelGroup::Four, SkinFace::Grid4Selected, SkinFace::Grid4},
    {ChannelGroup::Nine, SkinFace::Grid9Selected, SkinFace::Grid9},
    {ChannelGroup::Sixteen, SkinFace::Grid16Selected, SkinFace::Grid16},
};

// BitBtn0's face for a layout block's layout 1..8, all channels shown.
constexpr SkinFace kLayoutFaces[] = {SkinFace::Grid1Selected, SkinFace::Grid2Selected, SkinFace::Grid3Selected,
                                     SkinFace::Grid4Selected, SkinFace::Grid5Selected, SkinFace::Grid6Selected,
                                     SkinFace::Grid7Selected, SkinFace::Grid8Selected};

void offer(QWidget* control) {
    control->setEnabled(true);
    control->show();
}

void withdraw(QWidget* control) {
    control->setEnabled(false);
    control->hide();
}

}  // namespace

void TMarlet::BitBtn0Click(QObject*) {
    requestRedraw();
    showAllChannels();
    const bool disk5802 = DiskMode->isChecked() && currentDiskIs5802();
    if (NoxTool.isWideDisk(Source.CurDisk)) {
        BitBtn0->loadFace(SkinFace::Grid9Selected);
        offerExport(false);
    } else if (View.MuxType != 0 || disk5802) {
        const ChannelGroup group = disk5802 ? ChannelGroup::Sixteen : shell::channelGroupOf(View.MuxType);
        for (const GroupFaces& faces : kGroupFaces) {
            if (faces.group == group) BitBtn0->loadFace(faces.allShown);
        }
        if (group == ChannelGroup::Nine) Mux_Up_Dn->loadFace(SkinFace::Channel9);
        offerExport(false);
    } else {
        BitBtn0->loadFace(SkinFace::Grid4Selected);
    }
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        ChannelButtons[size_t(channel - 1)]->loadFace(shell::channelFace(channel));
    }
    updateExportHint();
}

void TMarlet::HideChannelButtons() {
    withdraw(BitBtn0);
    for (shell::SkinImage* button : ChannelButtons) withdraw(button);
    withdraw(Mux_Up_Dn);
    lblPicTime->show();
}

void TMarlet::ShowChannelButtons(int count, uint32_t layout) {
    lblPicTime->show();
    const auto button = [this](int channel) { return ChannelButtons[size_t(channel - 1)]; };
    if (count == kLayoutBlockButtons) {
        for (QWidget* control : {static_cast<QWidget*>(BitBtn0), static_cast<QWidget*>(button(1)),
                                 static_cast<QWidget*>(button(2))}) {
            offer(control);
        }
        // Layout 1 offers six channels, 2 and 3 five, 4 four, 5 and 6 three, 7 and 8 two.
        const uint32_t lastLayoutOf[] = {6, 4, 3, 1};
        for (int channel = 3; channel <= 6; ++channel) {
            if (layout <= lastLayoutOf[channel - 3]) offer(button(channel));
        }
        return;
    }
    if (count >= 4) {
        offer(BitBtn0);
        for (int channel = 1; channel <= 4; ++channel) offer(button(channel));
    }
    if (count >= 8) {
        for (int channel = 5; channel <= 8; ++channel) offer(button(channel));
        offer(Mux_Up_Dn);
    }
    if (count >= 9) offer(button(9));
    if (count >= 16) {
        for (int channel = 10; channel <= 16; ++channel) offer(button(channel));
    }
}

void TMarlet::SetAllChannelsGlyph(uint32_t layout) {
    if (layout >= 1 && layout <= std::size(kLayoutFaces)) BitBtn0->loadFace(kLayoutFaces[layout - 1]);
}

void TMarlet::showChannelGroup(ChannelGroup group) {
    if (group == ChannelGroup::Other) return;
    HideChannelButtons();
    if (group == ChannelGroup::Four) {
        ShowChannelButtons(4, 0);
    } else {
        ShowChannelButtons(8, 0);
        const bool nine = group == ChannelGroup::Nine;
        if (!nine) View.ChannelPage = 1;
        Mux_Up_Dn->setToolTip(nine ? QStringLiteral("Channel 9") : QStringLiteral("Channel 9 - 16"));
        Mux_Up_Dn->loadFace(nine ? SkinFace::Channel9 : SkinFace::ChannelPageHigh);
    }
    for (const GroupFaces& faces : kGroupFaces) {
        if (faces.group == group) BitBtn0->loadFace(View.SelChannel == 0 ? faces.allShown : faces.oneChosen);
    }
}

void TMarlet::offerExport(bool on) {
    btnExport->loadFace(SkinFace::Export);
    btnExport->setEnabled(on);
    btnExport->setVisible(on);
    exportHint->setVisible(!on);
}

void TMarlet::updateExportHint() {
    const bool onlySingle = btnExport->isHidden() && View.SelChannel == 0;
    exportHint->setToolTip(onlySingle ? QStringLiteral("Active only in single channel mode") : QString());
}
