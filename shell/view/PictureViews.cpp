// The picture views and the back buffer they draw into. The JPEG picture
// class's errors escape as "JPEG error #n".
#include "shell/view/PictureViews.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "display/MuxPictureView.h"
#include "display/Mpeg4DecodeContext.h"
#include "display/Mpeg4FrameView.h"
#include "display/PictureTimeText.h"
#include "display/TimeOverlay.h"
#include "shell/common/MessageTexts.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletView.h"
#include "shell/state/MarletWindow.h"
#include "storage/records/BlockRecords.h"
#include "ui/ClassLibraryError.h"

namespace shell {

namespace {

constexpr int kEightChannels = 8;

// A null image is skipped because there is nothing to paint on; the painter clips an area that
// reaches past the image.
void fillBlack(QImage& image, const QRect& area) {
    if (image.isNull()) return;
    QPainter painter(&image);
    painter.fillRect(area, Qt::black);
}

void fillBlack(QImage& image) { fillBlack(image, image.rect()); }

// A stream header's pictures on show are the chosen camera's when it lists
// one, else all of them; true when it lists some and none of those read.
bool noneOnShowRead(std::span<const FetchedPicture> pictures, int selChannel) {
    // Worked case: pictures for channels 1, 2 and 3 with size codes -1, 5 and -1. With SelChannel
    // 1, only channel 1 counts; it cannot be read, so the result is true. With SelChannel 4, which
    // is not listed, all three count and channel 2 can be read, so the result is false. SelChannel
    // 0 always counts all of them. An empty span gives false.
    const auto ofChosen = [selChannel](const FetchedPicture& p) { return p.channel == selChannel; };
    const bool listsChosen = selChannel != 0 && std::any_of(pictures.begin(), pictures.end(), ofChosen);
    return !pictures.empty() && std::none_of(pictures.begin(), pictures.end(), [&](const FetchedPicture& p) {
        return (!listsChosen || ofChosen(p)) && p.sizeCode != -1;
    });
}

}  // namespace

// The picture area is the form minus the side panel. For example, a 1024-wide form with a 200-wide
// panel gives 824.
display::ViewFrame PictureViews::viewFrame() const {
    return {.form = {.width = site_.form.width() - site_.window.SidePanelWidth, .height = site_.form.height()},
            .videoStandard = site_.position.VideoStandard,
            .osdOn = site_.view.OsdOn != 0};
}

// Gathers the size code, the recording's format and picture mode, the last block's layout and the
// chosen channel into one choice for jpegView_. The time label takes the view's time text even
// when decoding fails. A failed decode turns the size code into -1, and that value is returned.
int PictureViews::showJpegRecord(std::span<const uint8_t> record, bool recordingFile) {
    const display::JpegViewChoice choice{.sizeCode = site_.position.PictureSizeCode,
                                         .recordFormat = site_.position.Recording.RecordFormat,
                                         .pictureModeFlag = site_.position.Recording.PictureModeFlag,
                                         .blockChannelLayout = site_.blockChannelLayout(),
                                         .selChannel = site_.view.SelChannel,
                                         .recordingFile = recordingFile};
    display::ImageCanvas canvas = formCanvas();
    const display::JpegViewResult shown = jpegView_.show(canvas, record, choice, viewFrame());
    controls_.timeLabel->setText(shown.timeText);
    // A picture that would not decode leaves -1, so callers treat it like one that could not be
    // read.
    if (!shown.decoded) site_.position.PictureSizeCode = -1;
    showPictureArea();
    return site_.position.PictureSizeCode;
}

void PictureViews::takePictureSizeCode(int sizeCode) { site_.position.PictureSizeCode = sizeCode; }

// The size code is stored before the check, so a picture that cannot be read still leaves -1 in
// the position. It returns without touching the picture area. Unlike the file variants, it leaves
// the unreadable mark as it is.
int PictureViews::ShowDiskJpegChannel(const FetchedPicture& picture) {
    site_.position.PictureSizeCode = picture.sizeCode;
    if (site_.position.PictureSizeCode == -1) return -1;
    return showJpegRecord(picture.record.bytes(), false);
}

int PictureViews::ShowFileJpeg(const FetchedPicture& picture) {
    site_.position.PictureSizeCode = picture.sizeCode;
    if (site_.position.PictureSizeCode == -1) return -1;
    // The mark is hidden only once the picture can be read.
    controls_.unreadableMark->hide();
    return showJpegRecord(picture.record.bytes(), true);
}

int PictureViews::ShowFileEightChannel(const FetchedPicture& picture) {
    site_.position.PictureSizeCode = picture.sizeCode;
    if (site_.position.PictureSizeCode == -1) return -1;
    controls_.unreadableMark->hide();
    // No channel names are given for a file's eight-channel view. When the overlay is on, captions
    // for all eight channels follow.
    display::ImageCanvas canvas = formCanvas();
    takeSplitViewResult(display::EightChannelView::show(canvas, picture.record.bytes(),
                                                        eightChannelChoice(picture.channel), viewFrame(),
                                                        splitViewBitmaps(), std::nullopt));
    if (site_.view.OsdOn != 0) DrawChannelCaptions(kEightChannels);
    showPictureArea();
    return site_.position.PictureSizeCode;
}

// The overlay reuses the time label's current text, so it must run after the label was set.
// Channel captions appear only while no channel is chosen; with SelChannel set, only the time is
// drawn. The caption set depends on the record format, the last block's layout and n.
void PictureViews::DrawChannelCaptions(int n) {
    display::ImageCanvas canvas = formCanvas();
    const display::ViewFrame frame = viewFrame();
    const display::CaptionSet set =
        display::captionSetFor(site_.position.Recording.RecordFormat, site_.blockChannelLayout(), n);
    display::drawOverlay(
        canvas, controls_.timeLabel->text(),
        site_.view.SelChannel == 0 ? display::channelCaptions(set, frame.form) : std::vector<display::OverlayText>{});
    showPictureArea();
}

display::SplitViewBitmaps PictureViews::splitViewBitmaps() {
    return {site_.view.SplitBitmap, site_.view.ChannelBitmaps, site_.view.LayoutBitmaps, site_.view.ChannelTitles};
}

// This reads PictureSizeCode, so callers must store the picture's size code first.
display::EightChannelChoice PictureViews::eightChannelChoice(int channel) const {
    return {.sizeCode = site_.position.PictureSizeCode,
            .channel = channel,
            .selChannel = site_.view.SelChannel,
            .timeLabel = controls_.timeLabel->text()};
}

// The caption takes the picture's time; the JPEG picture class's error ends
// the view's call and escapes as the class raises it.
void PictureViews::takeSplitViewResult(const display::SplitViewResult& result) {
    // The time is taken before the throw, so the label still shows the picture's time when the
    // error escapes.
    if (result.timeText) controls_.timeLabel->setText(*result.timeText);
    if (result.jpegError != 0) throw ui::ClassLibraryError("JPEG error #" + std::to_string(result.jpegError));
}

int PictureViews::ShowDiskEightChannel(const FetchedPicture& picture) {
    site_.position.PictureSizeCode = picture.sizeCode;
    if (site_.position.PictureSizeCode == -1) return -1;
    display::ImageCanvas canvas = formCanvas();
    // On disk the cameras get the row's names. No captions are drawn here, unlike in
    // ShowFileEightChannel.
    takeSplitViewResult(display::EightChannelView::show(canvas, picture.record.bytes(),
                                                        eightChannelChoice(picture.channel), viewFrame(),
                                                        splitViewBitmaps(), site_.channelNames()));
    showPictureArea();
    return site_.position.PictureSizeCode;
}

// The picture area shows what the pictures before a JPEG error left, as it
// does without one. A header none of whose pictures on show can be read
// (the chosen camera's when it lists one, else all of them) shows that it
// cannot be read, never the pictures of another time.
void PictureViews::ShowStreamPictures(std::span<const FetchedPicture> pictures) {
    // This is checked before any drawing, so an unreadable header clears the area instead of
    // composing over it.
    if (noneOnShowRead(pictures, site_.view.SelChannel)) {
        showUnreadable();
        return;
    }
    display::ImageCanvas canvas = formCanvas();
    display::Layout5802View view(canvas, viewFrame(), splitViewBitmaps());
    // The guard finishes the composition and updates the area even when a picture's JPEG error
    // throws out of the loop. That is how the pictures before the error stay on show.
    const auto drawn = qScopeGuard([&] {
        view.finish();
        showPictureArea();
    });
    // Pictures with size code -1 are skipped inside ShowDiskJpegLayout. PictureSizeCode ends up
    // holding the last picture's code.
    for (const FetchedPicture& picture : pictures) ShowDiskJpegLayout(picture, view);
}

int PictureViews::ShowDiskJpegLayout(const FetchedPicture& picture, display::Layout5802View& view) {
    site_.position.PictureSizeCode = picture.sizeCode;
    if (site_.position.PictureSizeCode == -1) return -1;
    const display::Layout5802Choice choice{.sizeCode = site_.position.PictureSizeCode,
                                           .channel = picture.channel,
                                           .selChannel = site_.view.SelChannel,
                                           .formSize = site_.form.size(),
                                           .maximised = !site_.windowIsNormal()};
    takeSplitViewResult(view.place(picture.record.bytes(), choice));
    return site_.position.PictureSizeCode;
}

// The reader leaves the picture's camera in MuxChannel.
int PictureViews::ShowMuxPicture(const FetchedPicture& picture) {
    // The code is stored first because the mux view takes it in its choice.
    site_.position.PictureSizeCode = picture.sizeCode;
    display::ImageCanvas canvas = formCanvas();
    const display::MuxViewResult shown = display::showMuxPicture(
        canvas, picture.record.bytes(),
        {.muxType = int(site_.view.shownMuxType()),
         .selChannel = site_.view.SelChannel,
         .sizeCode = site_.position.PictureSizeCode,
         .recordFormat = site_.position.Recording.RecordFormat,
         .pictureModeFlag = site_.position.Recording.PictureModeFlag,
         .fileMode = site_.fileMode()},
        viewFrame(), {site_.view.FrameBitmap, site_.view.ChannelBitmaps, site_.view.SplitBitmap},
        site_.view.MuxChannel);
    // The mux view may settle on another size code, and that one replaces the code stored before.
    site_.position.PictureSizeCode = shown.sizeCode;
    if (shown.timeText) controls_.timeLabel->setText(*shown.timeText);
    showPictureArea();
    return site_.position.PictureSizeCode;
}

int PictureViews::DecodeMpeg4Group(const FetchedGroup& group) {
    // The shared context's result becomes the size code.
    site_.position.PictureSizeCode = site_.mpeg4.decodeSharedGroup(group.place, group.record, display::kMpeg4Display);
    return site_.position.PictureSizeCode;
}

// The frame whole or one quarter; the overlay is the four-camera one, and
// none over the blocks of wide recorders.
void PictureViews::DrawMpeg4Channel(std::span<const uint8_t> stream) {
    // Recordings of other formats draw nothing here and leave the size code as it was.
    if (site_.position.Recording.RecordFormat != records::kMpeg4RecordFormat) return;
    display::ImageCanvas canvas = formCanvas();
    const display::ViewFrame frame = viewFrame();
    const display::Mpeg4Drawn drawn = display::drawMpeg4Frame(canvas, stream,
                                                              {.sizeCode = site_.position.PictureSizeCode,
                                                               .selChannel = site_.view.SelChannel,
                                                               .quarters = display::Mpeg4Quarters::Disk},
                                                              frame.form);
    // When nothing is drawn, -1 is left and the picture area is not updated.
    if (drawn == display::Mpeg4Drawn::Nothing) {
        site_.position.PictureSizeCode = -1;
        return;
    }
    // Captions appear only when the overlay is on and the recording is not wide-block. With a
    // channel chosen, the overlay carries only the time.
    if (frame.osdOn && site_.position.Recording.WideMode != records::kWideBlockFormat) {
        display::drawOverlay(canvas, controls_.timeLabel->text(),
                             site_.view.SelChannel == 0
                                 ? display::channelCaptions(display::CaptionSet::Four, frame.form)
                                 : std::vector<display::OverlayText>{});
    }
    showPictureArea();
}

// A block of another format draws no picture, but still its overlay.
void PictureViews::DrawMpeg4Picture(std::span<const uint8_t> stream) {
    // After an earlier failure, nothing is done, not even hiding the mark.
    if (site_.position.PictureSizeCode == -1) return;
    controls_.unreadableMark->hide();
    if (site_.position.Recording.RecordFormat == records::kMpeg4RecordFormat) {
        // The label takes the block header's time before drawing, so the overlay drawn afterwards
        // shows this picture's time.
        controls_.timeLabel->setText(
            display::pictureTimeText(site_.mpeg4.Mpeg4BlockHeader(), site_.position.VideoStandard));
        display::ImageCanvas canvas = formCanvas();
        const display::Mpeg4Drawn drawn = display::drawMpeg4Frame(canvas, stream,
                                                                  {.sizeCode = site_.position.PictureSizeCode,
                                                                   .selChannel = site_.view.SelChannel,
                                                                   .quarters = display::Mpeg4Quarters::File},
                                                                  viewFrame().form);
        if (drawn == display::Mpeg4Drawn::Nothing) {
            site_.position.PictureSizeCode = -1;
            return;
        }
    }
    // Only plain recording files come here: their overlay has no channel captions.
    if (site_.view.OsdOn != 0 && site_.position.Recording.WideMode != records::kWideBlockFormat) DrawChannelCaptions(0);
    showPictureArea();
}

void PictureViews::blankMaximizedLayout() {
    // The fill rectangle uses the split bitmap's size; the painter clips it to the layout bitmap.
    if (site_.view.LayoutBitmaps[2].isNull()) return;
    QPainter painter(&site_.view.LayoutBitmaps[2]);
    painter.fillRect(QRect(QPoint(0, 0), site_.view.SplitBitmap.size()), Qt::black);
}

void PictureViews::fitFormCanvas() {
    // The buffer is reallocated only on a size change. The new buffer starts transparent, and both
    // tracked rectangles are reset because they described the old one.
    if (site_.view.FormCanvas.size() == site_.form.size()) return;
    site_.view.FormCanvas = QImage(site_.form.size(), QImage::Format_ARGB32_Premultiplied);
    site_.view.FormCanvas.fill(Qt::transparent);
    site_.view.FormCanvasOpaque = QRect();
    site_.view.FormCanvasDrawn = QRect();
    showPictureArea();
}

// Nothing drawn lets the backdrop (or Shape1, when shown) through. Only what
// the views drew is cleared: the rest of the form-sized buffer is clear already.
void PictureViews::clearPictureArea() {
    // Intersecting with the buffer keeps scanLine in range. An empty rectangle has a bottom above
    // its top, so the loop does not run. Zero is transparent black in the 32-bit premultiplied
    // format fitFormCanvas allocates.
    const QRect drawn = site_.view.FormCanvasDrawn & site_.view.FormCanvas.rect();
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(site_.view.FormCanvas.scanLine(y)) + drawn.left(), drawn.width(), QRgb(0));
    }
    // With nothing opaque, showPictureArea drops WA_OpaquePaintEvent, so what lies beneath paints
    // again.
    site_.view.FormCanvasOpaque = QRect();
    site_.view.FormCanvasDrawn = QRect();
    showPictureArea();
}

void PictureViews::showUnreadable() {
    // The order matters: -1 first, then the error text, then clearing, which also updates the
    // area.
    site_.position.PictureSizeCode = -1;
    controls_.timeLabel->setText(messageText(MessageText::DataReadError));
    clearPictureArea();
}

display::ImageCanvas PictureViews::formCanvas() {
    // The canvas gets pointers to the two rectangles, so every drawing through it grows the opaque
    // and drawn areas that clearPictureArea and showPictureArea rely on.
    return display::ImageCanvas(site_.view.FormCanvas, &site_.view.FormCanvasOpaque, &site_.view.FormCanvasDrawn);
}

void PictureViews::showPictureArea() {
    // Opaque painting is claimed only when the opaque rectangle covers the whole of the area's
    // geometry; partial cover still lets the backdrop paint.
    controls_.pictureArea->setAttribute(Qt::WA_OpaquePaintEvent,
                                        site_.view.FormCanvasOpaque.contains(controls_.pictureArea->geometry()));
    controls_.pictureArea->update();
}

void PictureViews::blankSplitView(bool withChannels) {
    fillBlack(site_.view.SplitBitmap);
    if (!withChannels) return;
    for (QImage& channel : site_.view.ChannelBitmaps) fillBlack(channel);
}

void PictureViews::blank5802Compositions() {
    // Titles are emptied and every layout is blackened, then the split view and all channel
    // pictures too.
    for (QImage& layout : site_.view.LayoutBitmaps) fillBlack(layout);
    for (QString& title : site_.view.ChannelTitles) title.clear();
    blankSplitView(true);
}

// A camera the recording lacks shows black: its cell of the standard's split
// view, and the whole of its latest picture, whatever size that had.
void PictureViews::blankMissingChannels(uint8_t channelMask) {
    // Bit n-1 stands for channel n. For example, mask 0x05 keeps channels 1 and 3 and blackens 2
    // and 4 to 8. Channels above 8 are never touched.
    for (int channel = 1; channel <= 8; ++channel) {
        if (channelMask & (1u << (channel - 1))) continue;
        // The cell's position depends on the video standard.
        fillBlack(site_.view.SplitBitmap, display::eightChannelCell(site_.position.VideoStandard, channel));
        fillBlack(site_.view.ChannelBitmaps[size_t(channel - 1)]);
    }
}

}  // namespace shell
