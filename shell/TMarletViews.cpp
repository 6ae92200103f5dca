// The picture views of the main form: each draws a picture the fetch read
// with its display view into the form's back buffer and leaves the picture's
// size code and time for the form; none reads the disk. The JPEG picture
// class's errors escape as "JPEG error #n".
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>

#include <string>

#include "display/JpegPicture.h"
#include "display/MuxPictureView.h"
#include "display/EightChannelView.h"
#include "display/Layout5802View.h"
#include "display/Mpeg4FrameView.h"
#include "display/PictureTimeText.h"
#include "display/TimeOverlay.h"
#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/source/EntryRowFields.h"
#include "storage/TimeTexts.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "ui/ClassLibraryError.h"

namespace {

constexpr int kEightChannels = 8;

}  // namespace

display::ViewFrame TMarlet::viewFrame() const {
    return {.form = {.width = width() - Window.SidePanelWidth, .height = height()},
            .videoStandard = Position.VideoStandard,
            .osdOn = View.OsdOn != 0};
}

int TMarlet::showJpegRecord(std::span<const uint8_t> record, bool recordingFile) {
    const display::JpegViewChoice choice{.sizeCode = Position.PictureSizeCode,
                                         .recordFormat = Position.Recording.RecordFormat,
                                         .pictureModeFlag = Position.Recording.PictureModeFlag,
                                         .blockChannelLayout = Fetch.blockChannelLayout(),
                                         .selChannel = View.SelChannel,
                                         .recordingFile = recordingFile};
    display::ImageCanvas canvas = formCanvas();
    const display::JpegViewResult shown = jpegView_.show(canvas, record, choice, viewFrame());
    lblPicTime->setText(shown.timeText);
    if (!shown.decoded) Position.PictureSizeCode = -1;
    showPictureArea();
    return Position.PictureSizeCode;
}

void TMarlet::takePictureSizeCode(int sizeCode) { Position.PictureSizeCode = sizeCode; }

int TMarlet::ShowDiskJpegChannel(const shell::FetchedPicture& picture) {
    Position.PictureSizeCode = picture.sizeCode;
    if (Position.PictureSizeCode == -1) return -1;
    return showJpegRecord(picture.record.bytes(), false);
}

int TMarlet::ShowFileJpeg(const shell::FetchedPicture& picture) {
    Position.PictureSizeCode = picture.sizeCode;
    if (Position.PictureSizeCode == -1) return -1;
    Shape1->hide();
    return showJpegRecord(picture.record.bytes(), true);
}

int TMarlet::ShowFileEightChannel(const shell::FetchedPicture& picture) {
    Position.PictureSizeCode = picture.sizeCode;
    if (Position.PictureSizeCode == -1) return -1;
    Shape1->hide();
    display::ImageCanvas canvas = formCanvas();
    takeSplitViewResult(display::EightChannelView::show(canvas, picture.record.bytes(),
                                                        eightChannelChoice(picture.channel), viewFrame(),
                                                        splitViewBitmaps(), std::nullopt));
    if (View.OsdOn != 0) DrawChannelCaptions(kEightChannels);
    showPictureArea();
    return Position.PictureSizeCode;
}

void TMarlet::DrawChannelCaptions(int n) {
    display::ImageCanvas canvas = formCanvas();
    const display::ViewFrame frame = viewFrame();
    const display::CaptionSet set =
        display::captionSetFor(Position.Recording.RecordFormat, Fetch.blockChannelLayout(), n);
    display::drawOverlay(canvas, lblPicTime->text(),
                         View.SelChannel == 0 ? display::channelCaptions(set, frame.form)
                                              : std::vector<display::OverlayText>{});
    showPictureArea();
}

display::SplitViewBitmaps TMarlet::splitViewBitmaps() {
    return {View.SplitBitmap, View.ChannelBitmaps, View.LayoutBitmaps, View.ChannelTitles};
}

display::EightChannelChoice TMarlet::eightChannelChoice(int channel) const {
    return {.sizeCode = Position.PictureSizeCode,
            .channel = channel,
            .selChannel = View.SelChannel,
            .timeLabel = lblPicTime->text()};
}

// The caption takes the picture's time; the JPEG picture class's error ends
// the view's call and escapes as the class raises it.
void TMarlet::takeSplitViewResult(const display::SplitViewResult& result) {
    if (result.timeText) lblPicTime->setText(*result.timeText);
    if (result.jpegError != 0) throw ui::ClassLibraryError("JPEG error #" + std::to_string(result.jpegError));
}

// The channel names of the current recording's row; all empty without a row.
display::ChannelNames TMarlet::wideChannelNames() {
    std::array<QString, kEightChannels> names;
    const std::span<const uint8_t> row = Source.diskRow(Source.EntryTableWide, sizeof(TEntryRowWide));
    for (int n = 1; n <= kEightChannels; ++n) {
        names[size_t(n - 1)] = shell::wideChannelName(row, n).value_or(QString());
    }
    return names;
}

int TMarlet::ShowDiskEightChannel(const shell::FetchedPicture& picture) {
    Position.PictureSizeCode = picture.sizeCode;
    if (Position.PictureSizeCode == -1) return -1;
    display::ImageCanvas canvas = formCanvas();
    takeSplitViewResult(display::EightChannelView::show(canvas, picture.record.bytes(),
                                                        eightChannelChoice(picture.channel), viewFrame(),
                                                        splitViewBitmaps(), wideChannelNames()));
    showPictureArea();
    return Position.PictureSizeCode;
}

// The picture area shows what the pictures before a JPEG error left, as it
// does without one.
void TMarlet::ShowStreamPictures(std::span<const shell::FetchedPicture> pictures) {
    display::ImageCanvas canvas = formCanvas();
    display::Layout5802View view(canvas, viewFrame(), splitViewBitmaps());
    const auto drawn = qScopeGuard([&] {
        view.finish();
        showPictureArea();
    });
    for (const shell::FetchedPicture& picture : pictures) ShowDiskJpegLayout(picture, view);
}

int TMarlet::ShowDiskJpegLayout(const shell::FetchedPicture& picture, display::Layout5802View& view) {
    Position.PictureSizeCode = picture.sizeCode;
    if (Position.PictureSizeCode == -1) return -1;
    const display::Layout5802Choice choice{.sizeCode = Position.PictureSizeCode,
                                           .channel = picture.channel,
                                           .selChannel = View.SelChannel,
                                           .formSize = size(),
                                           .maximised = !windowIsNormal()};
    takeSplitViewResult(view.place(picture.record.bytes(), choice));
    return Position.PictureSizeCode;
}

// The reader leaves the picture's camera in MuxChannel.
int TMarlet::ShowMuxPicture(const shell::FetchedPicture& picture) {
    Position.PictureSizeCode = picture.sizeCode;
    display::ImageCanvas canvas = formCanvas();
    const display::MuxViewResult shown = display::showMuxPicture(
        canvas, picture.record.bytes(),
        {.muxType = int(View.shownMuxType()),
         .selChannel = View.SelChannel,
         .sizeCode = Position.PictureSizeCode,
         .recordFormat = Position.Recording.RecordFormat,
         .pictureModeFlag = Position.Recording.PictureModeFlag,
         .fileMode = FileMode->isChecked()},
        viewFrame(), {View.FrameBitmap, View.ChannelBitmaps, View.SplitBitmap}, View.MuxChannel);
    Position.PictureSizeCode = shown.sizeCode;
    if (shown.timeText) lblPicTime->setText(*shown.timeText);
    showPictureArea();
    return Position.PictureSizeCode;
}

void TMarlet::bindMpeg4Decoding() {
    Mpeg4.setFileOfEntry([this](int entry) -> std::optional<std::string> {
        const TVodFileRow* file = Source.fileAt(entry);
        if (!file) return std::nullopt;
        return file->FilePath;
    });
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

int TMarlet::DecodeDiskMpeg4(int drive, uint32_t sector, int mode) {
    Position.PictureSizeCode = Mpeg4.DecodeDiskMpeg4(drive, sector, mode);
    return Position.PictureSizeCode;
}

int TMarlet::DecodeFileMpeg4(int entry, uint32_t sector, int mode) {
    Position.PictureSizeCode = Mpeg4.DecodeFileMpeg4(entry, sector, mode);
    return Position.PictureSizeCode;
}

// The frame whole or one quarter; the overlay is the four-camera one, and
// none over the blocks of wide recorders.
void TMarlet::DrawMpeg4Channel(int, uint32_t, std::span<const uint8_t> stream, uint8_t) {
    if (Position.Recording.RecordFormat != records::kMpeg4RecordFormat) return;
    display::ImageCanvas canvas = formCanvas();
    const display::ViewFrame frame = viewFrame();
    const display::Mpeg4Drawn drawn = display::drawMpeg4Frame(
        canvas, stream,
        {.sizeCode = Position.PictureSizeCode, .selChannel = View.SelChannel, .quarters = display::Mpeg4Quarters::Disk},
        frame.form);
    if (drawn == display::Mpeg4Drawn::Nothing) {
        Position.PictureSizeCode = -1;
        return;
    }
    if (frame.osdOn && Position.Recording.WideMode != records::kWideBlockFormat) {
        display::drawOverlay(canvas, lblPicTime->text(),
                             View.SelChannel == 0 ? display::channelCaptions(display::CaptionSet::Four, frame.form)
                                                  : std::vector<display::OverlayText>{});
    }
    showPictureArea();
}

// A block of another format draws no picture, but still its overlay.
void TMarlet::DrawMpeg4Picture(int, uint32_t, std::span<const uint8_t> stream) {
    if (Position.PictureSizeCode == -1) return;
    Shape1->hide();
    if (Position.Recording.RecordFormat == records::kMpeg4RecordFormat) {
        lblPicTime->setText(display::pictureTimeText(Mpeg4.Mpeg4BlockHeader(), Position.VideoStandard));
        display::ImageCanvas canvas = formCanvas();
        const display::Mpeg4Drawn drawn = display::drawMpeg4Frame(canvas, stream,
                                                                  {.sizeCode = Position.PictureSizeCode,
                                                                   .selChannel = View.SelChannel,
                                                                   .quarters = display::Mpeg4Quarters::File},
                                                                  viewFrame().form);
        if (drawn == display::Mpeg4Drawn::Nothing) {
            Position.PictureSizeCode = -1;
            return;
        }
    }
    // Only plain recording files come here: their overlay has no channel captions.
    if (View.OsdOn != 0 && Position.Recording.WideMode != records::kWideBlockFormat) DrawChannelCaptions(0);
    showPictureArea();
}
