// How the picture is shown: one channel or all, the multiplexer, the time
// overlay and the composition bitmaps of the views. Written by the view
// concern of the main form (shell/TMarletView.cpp); other concerns ask it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kChannelCount = 16;

struct MarletView {
    int32_t SelChannel = 0;  // 0 all channels (split view), 1..16 one channel
    uint32_t MuxType = 0;    // multiplexer type, 0 off
    int32_t MuxChannel = 0;  // channel read from the last multiplexed picture
    uint8_t OsdOn = 0;       // 1 = time stamp and GPS text over the picture (setting "Time_Stamp")
    uint8_t ChannelPage = 1;  // which page of channel buttons is shown
    QImage WorkBitmap;
    QImage SplitBitmap;
    std::array<QImage, kChannelCount> ChannelBitmaps;
    std::array<QImage, 3> LayoutBitmaps;
    QImage FrameBitmap;  // the last decoded picture, read by the channel-code readers
    std::array<QString, kChannelCount> ChannelTitles;  // the titles 5802 pictures carry
    // The back buffer of the form, in form coordinates, that the views draw
    // into; the picture area shows it.
    QImage FormCanvas;
};
