// The form's side of the channel buttons (shell::ChannelButtonBar): the site
// they see the form through, the buttons and labels handed to them, and the
// click handlers, which hand each click to the bar.
#include <QLabel>

#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

shell::ChannelButtonBar::Site TMarlet::channelButtonSite() {
    return {.view = View,
            .recording = Position.Recording,
            .familyChannels = [this] { return recordingFamily().channels; },
            .blockChannelLayout = [this] { return Fetch.blockChannelLayout(); },
            .requestRedraw = [this] { requestRedraw(); },
            .hidePosition =
                [this] {
                    Latitude->hide();
                    Longitude->hide();
                    Telemetry.forgetPosition();
                }};
}

void TMarlet::bindChannelHandlers() {
    channelButtons_.attach({.allChannels = BitBtn0,
                            .channels = ChannelButtons,
                            .pager = Mux_Up_Dn,
                            .exportButton = btnExport,
                            .exportHint = exportHint,
                            .timeLabel = lblPicTime});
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

void TMarlet::BitBtn0Click(QObject*) { channelButtons_.BitBtn0Click(); }
void TMarlet::BitBtnClick(int channel, QObject*) { channelButtons_.BitBtnClick(channel); }
void TMarlet::Mux_Up_DnClick(QObject*) { channelButtons_.Mux_Up_DnClick(); }
void TMarlet::lblPicTimeClick(QObject*) { channelButtons_.lblPicTimeClick(); }
