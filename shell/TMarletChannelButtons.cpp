// The form's side of the channel buttons (shell::ChannelButtonBar): the site
// they see the form through, the buttons and labels handed to them, and the
// click handlers, which hand each click to the bar; each channel button runs
// the handler of its own name.
#include <QLabel>

#include <array>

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

// Hands the bar the widgets it drives: the all-channels button, the channel buttons, the page
// button, the export button and hint, and the time label. BitBtn0, ChannelButtons and lblPicTime
// are set in createChannelRow, and btnExport and exportHint in createPlayControls, so those must
// have run first.
void TMarlet::bindChannelHandlers() {
    channelButtons_.attach({.allChannels = BitBtn0,
                            .channels = ChannelButtons,
                            .pager = Mux_Up_Dn,
                            .exportButton = btnExport,
                            .exportHint = exportHint,
                            .timeLabel = lblPicTime});
    using shell::guarded;
    // Each click is wrapped by guarded and passes its own button as Sender, the same way the
    // legacy handlers receive it.
    connect(BitBtn0, &shell::SkinImage::clicked, this, guarded([this] { BitBtn0Click(BitBtn0); }));
    using ChannelHandler = void (TMarlet::*)(QObject*);
    // ChannelButtons[0] holds channel 1 (see createChannelRow), so entry i here is the handler for
    // ChannelButtons[i]. For example, index 4 pairs BitBtn5 with BitBtn5Click.
    static constexpr std::array<ChannelHandler, kChannelCount> channelHandlers{
        &TMarlet::BitBtn1Click,  &TMarlet::BitBtn2Click,  &TMarlet::BitBtn3Click,  &TMarlet::BitBtn4Click,
        &TMarlet::BitBtn5Click,  &TMarlet::BitBtn6Click,  &TMarlet::BitBtn7Click,  &TMarlet::BitBtn8Click,
        &TMarlet::BitBtn9Click,  &TMarlet::BitBtn10Click, &TMarlet::BitBtn11Click, &TMarlet::BitBtn12Click,
        &TMarlet::BitBtn13Click, &TMarlet::BitBtn14Click, &TMarlet::BitBtn15Click, &TMarlet::BitBtn16Click};
    for (size_t index = 0; index < channelHandlers.size(); ++index) {
        shell::SkinImage* button = ChannelButtons[index];
        const ChannelHandler handler = channelHandlers[index];
        // The handler and button are captured by value, so each lambda keeps its own pair after
        // the loop moves on.
        connect(button, &shell::SkinImage::clicked, this, guarded([this, handler, button] { (this->*handler)(button); }));
    }
    connect(Mux_Up_Dn, &shell::SkinImage::clicked, this, guarded([this] { Mux_Up_DnClick(Mux_Up_Dn); }));
    connect(lblPicTime, &shell::SkinLabel::clicked, this, guarded([this] { lblPicTimeClick(lblPicTime); }));
}

// Sender is ignored. The bar does the work.
void TMarlet::BitBtn0Click(QObject*) { channelButtons_.BitBtn0Click(); }
// Channels are numbered from 1. For example, BitBtn5Click gives BitBtnClick(5), which gives the
// bar's BitBtnClick(5). Sender is dropped here.
void TMarlet::BitBtnClick(int channel, QObject*) { channelButtons_.BitBtnClick(channel); }
// Each numbered handler only supplies its channel number.
void TMarlet::BitBtn1Click(QObject* Sender) { BitBtnClick(1, Sender); }
void TMarlet::BitBtn2Click(QObject* Sender) { BitBtnClick(2, Sender); }
void TMarlet::BitBtn3Click(QObject* Sender) { BitBtnClick(3, Sender); }
void TMarlet::BitBtn4Click(QObject* Sender) { BitBtnClick(4, Sender); }
void TMarlet::BitBtn5Click(QObject* Sender) { BitBtnClick(5, Sender); }
void TMarlet::BitBtn6Click(QObject* Sender) { BitBtnClick(6, Sender); }
void TMarlet::BitBtn7Click(QObject* Sender) { BitBtnClick(7, Sender); }
void TMarlet::BitBtn8Click(QObject* Sender) { BitBtnClick(8, Sender); }
void TMarlet::BitBtn9Click(QObject* Sender) { BitBtnClick(9, Sender); }
void TMarlet::BitBtn10Click(QObject* Sender) { BitBtnClick(10, Sender); }
void TMarlet::BitBtn11Click(QObject* Sender) { BitBtnClick(11, Sender); }
void TMarlet::BitBtn12Click(QObject* Sender) { BitBtnClick(12, Sender); }
void TMarlet::BitBtn13Click(QObject* Sender) { BitBtnClick(13, Sender); }
void TMarlet::BitBtn14Click(QObject* Sender) { BitBtnClick(14, Sender); }
void TMarlet::BitBtn15Click(QObject* Sender) { BitBtnClick(15, Sender); }
void TMarlet::BitBtn16Click(QObject* Sender) { BitBtnClick(16, Sender); }
// The page and time-label clicks also ignore Sender and go straight to the bar.
void TMarlet::Mux_Up_DnClick(QObject*) { channelButtons_.Mux_Up_DnClick(); }
void TMarlet::lblPicTimeClick(QObject*) { channelButtons_.lblPicTimeClick(); }
