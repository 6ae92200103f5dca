// How the picture is shown: one channel or all, the multiplexer, the time
// overlay and the composition bitmaps of the views. Written by the view
// concern of the main form (shell/view/, TMarletMuxMenu.cpp); other concerns ask it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kChannelCount = 16;

struct MarletView {
    int32_t SelChannel = 0;  // 0 all channels (split view), 1..16 one channel
    uint32_t MuxType = 0;    // multiplexer type the operator chose, 0 off
    // The recording on show is one the multiplexer submenu is offered for:
    // only then is it taken apart with the chosen type.
    bool MuxOffered = false;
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
    // A part of FormCanvas that the views covered with opaque pixels since it
    // was last cleared; the picture area lying inside it hides what is under it.
    QRect FormCanvasOpaque;
    // A rectangle holding every pixel of FormCanvas the views drew since it
    // was last cleared: outside it, FormCanvas is transparent.
    QRect FormCanvasDrawn;

    // The type the recording on show is taken apart with: the chosen one
    // where the recording offers the multiplexer, 0 elsewhere.
    uint32_t shownMuxType() const { return MuxOffered ? MuxType : 0; }
};
