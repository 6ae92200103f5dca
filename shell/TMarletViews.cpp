// The form's side of the picture views (shell::PictureViews): the site they
// see the form through, the controls they draw into, and the live view's
// MPEG-4 context bound to the player and the time label.
#include <QLabel>
#include <QRadioButton>


#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TimeTexts.h"

shell::PictureViews::Site TMarlet::pictureViewsSite() {
    return {.view = View,
            .position = Position,
            .mpeg4 = Mpeg4,
            .channelNames =
                [this] {
                    const auto names = recordingFamily().channelNames;
                    return names ? names(Source) : display::ChannelNames();
                },
            .window = Window,
            .form = *this,
            .blockChannelLayout = [this] { return Fetch.blockChannelLayout(); },
            .fileMode = [this] { return FileMode->isChecked(); },
            .windowIsNormal = [this] { return windowIsNormal(); }};
}

void TMarlet::attachPictureViews() {
    views_.attach({.pictureArea = MuxPopMenu, .timeLabel = lblPicTime, .unreadableMark = Shape1});
}

void TMarlet::bindMpeg4Decoding() {
    Mpeg4.setDisplayHandOver(
        {.playAudio =
             [this](std::span<const uint8_t> audio) {
                 PlayAudioBlock(int(audio.size()),
                                QByteArray(reinterpret_cast<const char*>(audio.data()), qsizetype(audio.size())));
             },
         .showTime =
             [this](const TRecTime& time) {
                 lblPicTime->setText(QString::fromStdString(
                     FormatPictureTime(Position.VideoStandard, time.dateHalf(), time.timeHalf())));
             }});
}
