// The channel buttons under the picture: all channels or one, the pager
// between channels 1 to 8 and 9 to 16 (or channel 9 of nine-camera
// pictures), the faces of the kind of picture on show, whether the export
// button is offered in place of its hint, and the time label that switches
// the overlay. The row selections set the buttons up for every recording.
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <optional>

#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"

namespace {

using shell::ChannelGroup;
using shell::SkinFace;

constexpr int kLayoutBlockButtons = 6;
constexpr int kPageChannels = 8;
constexpr int kNinthChannel = 9;
constexpr int kLayoutFormat = 4;

void setOffered(QWidget* control, bool offered) {
    control->setEnabled(offered);
    control->setVisible(offered);
}

void offer(QWidget* control) { setOffered(control, true); }

// The buttons a recording offers under the picture.
struct OfferedButtons {
    bool all = false;
    std::array<bool, kChannelCount> channels{};
    bool pager = false;
};

// count 6: a layout block, by its layout; otherwise the first 4, 8, 9 or 16
// channels, the pager from 8 on; any other count offers nothing.
OfferedButtons offeredButtons(int count, uint32_t layout) {
    OfferedButtons offered;
    const auto offerChannels = [&offered](int first, int n) {
        for (int channel = first; channel < first + n; ++channel) offered.channels[size_t(channel - 1)] = true;
    };
    if (count == kLayoutBlockButtons) {
        offered.all = true;
        offerChannels(1, 2);
        // Layout 1 offers six channels, 2 and 3 five, 4 four, 5 and 6 three, 7 and 8 two.
        const uint32_t lastLayoutOf[] = {6, 4, 3, 1};
        for (int channel = 3; channel <= 6; ++channel) {
            if (layout <= lastLayoutOf[channel - 3]) offerChannels(channel, 1);
        }
        return offered;
    }
    if (count >= 4) {
        offered.all = true;
        offerChannels(1, 4);
    }
    if (count >= 8) {
        offerChannels(5, 4);
        offered.pager = true;
    }
    if (count >= 9) offerChannels(9, 1);
    if (count >= 16) offerChannels(10, 7);
    return offered;
}

// The 5802 split view's composition, made again from the clean copies of its
// first two cells: each copy's 704 x 272 top stretched to twice its height,
// side by side. Rows a copy does not have (a 240-line copy) come out black.
void recompose5802Split(std::array<QImage, 3>& layouts) {
    const QRect cleanArea(0, 0, 704, 272);
    QImage& composition = layouts[2];
    if (composition.isNull()) return;
    QPainter painter(&composition);
    for (int cell = 0; cell < 2; ++cell) {
        QImage copy(cleanArea.size(), QImage::Format_RGB32);
        copy.fill(Qt::black);
        if (!layouts[size_t(cell)].isNull()) {
            QPainter copier(&copy);
            copier.drawImage(QPoint(0, 0), layouts[size_t(cell)], cleanArea);
        }
        painter.drawImage(QRect(cleanArea.width() * cell, 0, cleanArea.width(), 2 * cleanArea.height()), copy);
    }
}

}  // namespace

void TMarlet::bindChannelHandlers() {
    using shell::guarded;
    connect(BitBtn0, &shell::SkinImage::clicked, this, guarded([this] { BitBtn0Click(BitBtn0); }));
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        shell::SkinImage* button = ChannelButtons[size_t(channel - 1)];
        connect(button, &shell::SkinImage::clicked, this,
                guarded([this, channel, button] { BitBtnClick(channel, button); }));
    }
    connect(Mux_Up_Dn, &shell::SkinImage::clicked, this, guarded([this] { Mux_Up_DnClick(Mux_Up_Dn); }));
    connect(lblPicTime, &shell::SkinLabel::clicked, this, guarded([this] { lblPicTimeClick(lblPicTime); }));
}

shell::ChannelGroup TMarlet::shownChannelGroup() const {
    const RecorderFamily& family = recordingFamily();
    return shell::channelGroupOf(shell::ChannelGroupFacts{
        .wide = family.wideBlocks,
        .muxType = View.shownMuxType(),
        .disk5802 = family.stream5802,
        .layoutBlock = Position.Recording.PictureModeFlag == 1 && Position.Recording.RecordFormat == kLayoutFormat,
    });
}

// BitBtn0 as all channels are shown, and the export turned off where it needs one channel.
void TMarlet::showAllChannelsFace(ChannelGroup group) {
    const shell::GroupFaces& faces = shell::facesOf(group);
    if (faces.allShown) BitBtn0->loadFace(*faces.allShown);
    if (faces.pager) Mux_Up_Dn->loadFace(*faces.pager);
    if (faces.exportNeedsOneChannel) offerExport(false);
}

void TMarlet::showNormalChannelFaces() {
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        ChannelButtons[size_t(channel - 1)]->loadFace(shell::channelFace(channel));
    }
}

void TMarlet::BitBtn0Click(QObject*) {
    requestRedraw();
    showAllChannels();
    showAllChannelsFace(shownChannelGroup());
    showNormalChannelFaces();
    updateExportHint();
}

void TMarlet::BitBtnClick(int channel, QObject*) {
    if (channel < 1 || channel > kChannelCount) return;
    View.SelChannel = channel;
    BitBtnChange();
    ChannelButtons[size_t(channel - 1)]->loadFace(shell::channelFace(channel, true));
}

void TMarlet::BitBtnChange() {
    requestRedraw();
    const ChannelGroup group = shownChannelGroup();
    const shell::GroupFaces& faces = shell::facesOf(group);
    const std::optional<SkinFace> face =
        group == ChannelGroup::LayoutBlocks ? shell::layoutFace(Fetch.blockChannelLayout(), false) : faces.oneChosen;
    if (face) BitBtn0->loadFace(*face);
    if (faces.pager) Mux_Up_Dn->loadFace(*faces.pager);
    showNormalChannelFaces();
    offerExport(true);
    updateExportHint();
}

void TMarlet::Mux_Up_DnClick(QObject*) {
    requestRedraw();
    const ChannelGroup group = shownChannelGroup();
    if (group == ChannelGroup::Nine) {
        View.SelChannel = kNinthChannel;
        Mux_Up_Dn->setToolTip(QStringLiteral("Channel 9"));
        Mux_Up_Dn->loadFace(SkinFace::Channel9Selected);
        BitBtn0->loadFace(*shell::facesOf(group).oneChosen);
        offerExport(true);
    } else {
        showAllChannels();
        View.ChannelPage = View.ChannelPage == 1 ? 0 : 1;
        showChannelPage(View.ChannelPage == 1);
        lblPicTime->show();
        showAllChannelsFace(group);
    }
    showNormalChannelFaces();
    updateExportHint();
}

void TMarlet::showChannelPage(bool firstEight) {
    BtnListEnable(firstEight, 0, kPageChannels);
    BtnListVisible(firstEight, 0, kPageChannels);
    BtnListEnable(!firstEight, kPageChannels, kPageChannels);
    BtnListVisible(!firstEight, kPageChannels, kPageChannels);
    Mux_Up_Dn->setToolTip(firstEight ? QStringLiteral("Channel 9 - 16") : QStringLiteral("Channel 1 - 8"));
    Mux_Up_Dn->loadFace(firstEight ? SkinFace::ChannelPageHigh : SkinFace::ChannelPageLow);
}

// The next picture drawn applies the new state; nothing is drawn here.
void TMarlet::lblPicTimeClick(QObject*) {
    if (View.OsdOn == 0) {
        View.OsdOn = 1;
    } else {
        View.OsdOn = 0;
        recompose5802Split(View.LayoutBitmaps);
        Latitude->hide();
        Longitude->hide();
        Telemetry.forgetPosition();
    }
    colourTimeLabel();
}

// Grey while the overlay is on, white while it is off.
void TMarlet::colourTimeLabel() {
    lblPicTime->setStyleSheet(View.OsdOn != 0 ? QStringLiteral("color: rgb(128, 128, 128)")
                                              : QStringLiteral("color: white"));
}

void TMarlet::BtnListVisible(bool flag) { BtnListVisible(flag, 0, kChannelCount); }

void TMarlet::BtnListVisible(bool flag, int start, int n) {
    if (start < 0 || start >= kChannelCount || n <= 0) return;
    for (int i = start; i < std::min(start + n, kChannelCount); ++i) ChannelButtons[size_t(i)]->setVisible(flag);
}

void TMarlet::BtnListEnable(bool flag) { BtnListEnable(flag, 0, kChannelCount); }

void TMarlet::BtnListEnable(bool flag, int start, int n) {
    if (start < 0 || start >= kChannelCount || n <= 0) return;
    for (int i = start; i < std::min(start + n, kChannelCount); ++i) ChannelButtons[size_t(i)]->setEnabled(flag);
}

void TMarlet::HideChannelButtons() { offerOnlyChannelButtons(0, 0); }

void TMarlet::ShowChannelButtons(int count, uint32_t layout) {
    lblPicTime->show();
    const OfferedButtons offered = offeredButtons(count, layout);
    if (offered.all) offer(BitBtn0);
    for (size_t i = 0; i < ChannelButtons.size(); ++i) {
        if (offered.channels[i]) offer(ChannelButtons[i]);
    }
    if (offered.pager) offer(Mux_Up_Dn);
}

// Hiding every button and showing the offered ones again would paint the
// strip under the picture twice per selection; a button offered before and
// after is left as it is.
void TMarlet::offerOnlyChannelButtons(int count, uint32_t layout) {
    const OfferedButtons offered = offeredButtons(count, layout);
    setOffered(BitBtn0, offered.all);
    for (size_t i = 0; i < ChannelButtons.size(); ++i) setOffered(ChannelButtons[i], offered.channels[i]);
    setOffered(Mux_Up_Dn, offered.pager);
    lblPicTime->show();
}

void TMarlet::SetAllChannelsGlyph(uint32_t layout) {
    if (const std::optional<SkinFace> face = shell::layoutFace(layout, true)) BitBtn0->loadFace(*face);
}

void TMarlet::showChannelGroup(ChannelGroup group) {
    if (group != ChannelGroup::Four && group != ChannelGroup::Nine && group != ChannelGroup::Sixteen) return;
    if (group == ChannelGroup::Four) {
        offerOnlyChannelButtons(4, 0);
    } else {
        offerOnlyChannelButtons(8, 0);
        if (group == ChannelGroup::Nine) {
            Mux_Up_Dn->setToolTip(QStringLiteral("Channel 9"));
            Mux_Up_Dn->loadFace(*shell::facesOf(group).pager);
        } else {
            View.ChannelPage = 1;
            Mux_Up_Dn->setToolTip(QStringLiteral("Channel 9 - 16"));
            Mux_Up_Dn->loadFace(SkinFace::ChannelPageHigh);
        }
    }
    const shell::GroupFaces& faces = shell::facesOf(group);
    BitBtn0->loadFace(View.SelChannel == 0 ? *faces.allShown : *faces.oneChosen);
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
