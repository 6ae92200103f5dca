// The channel buttons, the pager, the export offer and the time label's
// overlay switch.
#include "shell/view/ChannelButtonBar.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>

#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/RecordingFacts.h"
#include "storage/records/BlockRecords.h"

namespace shell {

namespace {

// The count that ShowChannelButtons and offerOnlyChannelButtons take to mean a layout block rather
// than a plain channel count.
constexpr int kLayoutBlockButtons = 6;
// The channel buttons are paged eight at a time: indices 0..7 and 8..15.
constexpr int kPageChannels = 8;
constexpr int kNinthChannel = 9;

// A control is enabled and shown together, or disabled and hidden together, so a hidden control
// never stays clickable.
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
        // Channel c is offered while the layout is at most lastLayoutOf[c-3]. For layout 3,
        // channels 3, 4 and 5 pass (6, 4 and 3 are not below 3) and channel 6 fails (1 < 3), so
        // channels 1..5 are offered.
        for (int channel = 3; channel <= 6; ++channel) {
            if (layout <= lastLayoutOf[channel - 3]) offerChannels(channel, 1);
        }
        return offered;
    }
    // The tests build on each other and only these thresholds count: 5 or 7 gives channels 1..4, 8
    // gives 1..8 and the pager, 9 adds channel 9, and 16 gives all sixteen. A count below 4 offers
    // nothing.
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
    // Without a composition bitmap there is nothing to redraw.
    if (composition.isNull()) return;
    QPainter painter(&composition);
    for (int cell = 0; cell < 2; ++cell) {
        // Each copy starts black, so rows the cell's bitmap lacks stay black instead of keeping an
        // earlier copy's pixels.
        QImage copy(cleanArea.size(), QImage::Format_RGB32);
        copy.fill(Qt::black);
        if (!layouts[size_t(cell)].isNull()) {
            QPainter copier(&copy);
            copier.drawImage(QPoint(0, 0), layouts[size_t(cell)], cleanArea);
        }
        // Cell 0 lands at x 0 and cell 1 at x 704, each 704 wide and 544 high.
        painter.drawImage(QRect(cleanArea.width() * cell, 0, cleanArea.width(), 2 * cleanArea.height()), copy);
    }
}

}  // namespace

// Sets the selection only; the callers load the button faces.
void ChannelButtonBar::showAllChannels() { site_.view.SelChannel = 0; }

ChannelGroup ChannelButtonBar::shownChannelGroup() const {
    return site_.familyChannels()(ChannelGroupFacts{
        .muxType = site_.view.shownMuxType(),
        .layoutBlock =
            site_.recording.PictureModeFlag == 1 && site_.recording.RecordFormat == records::kLayoutRecordFormat,
    });
}

// BitBtn0 as all channels are shown, and the export turned off where it needs one channel.
void ChannelButtonBar::showAllChannelsFace(ChannelGroup group) {
    const GroupFaces& faces = facesOf(group);
    // A face a group does not define leaves that button's face as it was.
    if (faces.allShown) controls_.allChannels->loadFace(*faces.allShown);
    if (faces.pager) controls_.pager->loadFace(*faces.pager);
    if (faces.exportNeedsOneChannel) offerExport(false);
}

void ChannelButtonBar::showNormalChannelFaces() {
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        controls_.channels[size_t(channel - 1)]->loadFace(channelFace(channel));
    }
}

void ChannelButtonBar::BitBtn0Click() {
    site_.requestRedraw();
    showAllChannels();
    showAllChannelsFace(shownChannelGroup());
    showNormalChannelFaces();
    // Runs last because it reads whether the export button is hidden, which showAllChannelsFace
    // may just have changed.
    updateExportHint();
}

void ChannelButtonBar::BitBtnClick(int channel) {
    // An out-of-range channel is ignored without a redraw.
    if (channel < 1 || channel > kChannelCount) return;
    site_.view.SelChannel = channel;
    BitBtnChange();
    // Loaded after BitBtnChange has reset every channel button to its normal face, so the chosen
    // button keeps its highlight.
    controls_.channels[size_t(channel - 1)]->loadFace(channelFace(channel, true));
}

void ChannelButtonBar::BitBtnChange() {
    site_.requestRedraw();
    const ChannelGroup group = shownChannelGroup();
    const GroupFaces& faces = facesOf(group);
    const std::optional<SkinFace> face =
        group == ChannelGroup::LayoutBlocks ? layoutFace(site_.blockChannelLayout(), false) : faces.oneChosen;
    if (face) controls_.allChannels->loadFace(*face);
    if (faces.pager) controls_.pager->loadFace(*faces.pager);
    showNormalChannelFaces();
    offerExport(true);
    updateExportHint();
}

void ChannelButtonBar::Mux_Up_DnClick() {
    site_.requestRedraw();
    const ChannelGroup group = shownChannelGroup();
    // In the nine-channel group the pager acts as channel 9's button. In the other groups it flips
    // ChannelPage between 1 (first eight) and 0 (last eight) and goes back to all channels.
    if (group == ChannelGroup::Nine) {
        site_.view.SelChannel = kNinthChannel;
        controls_.pager->setToolTip(QStringLiteral("Channel 9"));
        controls_.pager->loadFace(SkinFace::Channel9Selected);
        controls_.allChannels->loadFace(*facesOf(group).oneChosen);
        offerExport(true);
    } else {
        showAllChannels();
        site_.view.ChannelPage = site_.view.ChannelPage == 1 ? 0 : 1;
        showChannelPage(site_.view.ChannelPage == 1);
        controls_.timeLabel->show();
        showAllChannelsFace(group);
    }
    showNormalChannelFaces();
    updateExportHint();
}

void ChannelButtonBar::showChannelPage(bool firstEight) {
    // Page 1 turns on buttons 1..8 and turns off 9..16; page 0 does the reverse.
    BtnListEnable(firstEight, 0, kPageChannels);
    BtnListVisible(firstEight, 0, kPageChannels);
    BtnListEnable(!firstEight, kPageChannels, kPageChannels);
    BtnListVisible(!firstEight, kPageChannels, kPageChannels);
    controls_.pager->setToolTip(firstEight ? QStringLiteral("Channel 9 - 16") : QStringLiteral("Channel 1 - 8"));
    controls_.pager->loadFace(firstEight ? SkinFace::ChannelPageHigh : SkinFace::ChannelPageLow);
}

// The next picture drawn applies the new state; nothing is drawn here.
void ChannelButtonBar::lblPicTimeClick() {
    if (site_.view.OsdOn == 0) {
        site_.view.OsdOn = 1;
    } else {
        site_.view.OsdOn = 0;
        // Switching the overlay off redraws the 5802 split composition from its cells' copies and
        // hides the position, so the next picture shows neither.
        recompose5802Split(site_.view.LayoutBitmaps);
        site_.hidePosition();
    }
    colourTimeLabel();
}

// Grey while the overlay is on, white while it is off.
void ChannelButtonBar::colourTimeLabel() {
    controls_.timeLabel->setStyleSheet(site_.view.OsdOn != 0 ? QStringLiteral("color: rgb(128, 128, 128)")
                                                             : QStringLiteral("color: white"));
}

void ChannelButtonBar::BtnListVisible(bool flag) { BtnListVisible(flag, 0, kChannelCount); }

void ChannelButtonBar::BtnListVisible(bool flag, int start, int n) {
    // Out-of-range starts and empty counts do nothing; the end is clipped at 16, so start 8 with n
    // 12 covers indices 8..15.
    if (start < 0 || start >= kChannelCount || n <= 0) return;
    for (int i = start; i < std::min(start + n, kChannelCount); ++i) controls_.channels[size_t(i)]->setVisible(flag);
}

void ChannelButtonBar::BtnListEnable(bool flag) { BtnListEnable(flag, 0, kChannelCount); }

void ChannelButtonBar::BtnListEnable(bool flag, int start, int n) {
    if (start < 0 || start >= kChannelCount || n <= 0) return;
    for (int i = start; i < std::min(start + n, kChannelCount); ++i) controls_.channels[size_t(i)]->setEnabled(flag);
}

// A count of 0 offers nothing, so every channel button, the all-channels button and the pager are
// hidden and disabled; the time label stays shown.
void ChannelButtonBar::HideChannelButtons() { offerOnlyChannelButtons(0, 0); }

// Only adds buttons: any button shown before stays shown, unlike offerOnlyChannelButtons.
void ChannelButtonBar::ShowChannelButtons(int count, uint32_t layout) {
    controls_.timeLabel->show();
    const OfferedButtons offered = offeredButtons(count, layout);
    if (offered.all) offer(controls_.allChannels);
    for (size_t i = 0; i < controls_.channels.size(); ++i) {
        if (offered.channels[i]) offer(controls_.channels[i]);
    }
    if (offered.pager) offer(controls_.pager);
}

// Hiding every button and showing the offered ones again would paint the
// strip under the picture twice per selection; a button offered before and
// after is left as it is.
void ChannelButtonBar::offerOnlyChannelButtons(int count, uint32_t layout) {
    const OfferedButtons offered = offeredButtons(count, layout);
    setOffered(controls_.allChannels, offered.all);
    for (size_t i = 0; i < controls_.channels.size(); ++i) setOffered(controls_.channels[i], offered.channels[i]);
    setOffered(controls_.pager, offered.pager);
    controls_.timeLabel->show();
}

void ChannelButtonBar::SetAllChannelsGlyph(uint32_t layout) {
    if (const std::optional<SkinFace> face = layoutFace(layout, true)) controls_.allChannels->loadFace(*face);
}

void ChannelButtonBar::allChannelsFace(SkinFace face) { controls_.allChannels->loadFace(face); }

void ChannelButtonBar::hideChannelPager() {
    controls_.pager->setEnabled(false);
    controls_.pager->hide();
}

void ChannelButtonBar::showChannelGroup(ChannelGroup group) {
    // Only the four-, nine- and sixteen-channel groups change the bar; any other group leaves it
    // as it is.
    if (group != ChannelGroup::Four && group != ChannelGroup::Nine && group != ChannelGroup::Sixteen) return;
    if (group == ChannelGroup::Four) {
        offerOnlyChannelButtons(4, 0);
    } else {
        // Nine and sixteen both offer buttons 1..8 and the pager. For nine the pager stands for
        // channel 9; for sixteen the pager goes back to the first page.
        offerOnlyChannelButtons(8, 0);
        if (group == ChannelGroup::Nine) {
            controls_.pager->setToolTip(QStringLiteral("Channel 9"));
            controls_.pager->loadFace(*facesOf(group).pager);
        } else {
            site_.view.ChannelPage = 1;
            controls_.pager->setToolTip(QStringLiteral("Channel 9 - 16"));
            controls_.pager->loadFace(SkinFace::ChannelPageHigh);
        }
    }
    const GroupFaces& faces = facesOf(group);
    // Picks the face from the current selection: 0 means all channels are shown.
    controls_.allChannels->loadFace(site_.view.SelChannel == 0 ? *faces.allShown : *faces.oneChosen);
}

void ChannelButtonBar::offerExport(bool on) {
    controls_.exportButton->loadFace(SkinFace::Export);
    controls_.exportButton->setEnabled(on);
    controls_.exportButton->setVisible(on);
    // The hint is visible exactly while the export button is not.
    controls_.exportHint->setVisible(!on);
}

void ChannelButtonBar::updateExportHint() {
    // The tooltip is set only while export is hidden and all channels are shown; otherwise it is
    // cleared.
    const bool onlySingle = controls_.exportButton->isHidden() && site_.view.SelChannel == 0;
    controls_.exportHint->setToolTip(onlySingle ? QStringLiteral("Active only in single channel mode") : QString());
}

}  // namespace shell
