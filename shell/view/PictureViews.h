// The picture views of the main window: each draws a picture the fetch read
// with its display view into the window's back buffer, leaves the picture's
// size code and time, and shows the picture area anew; none reads the disk.
// Also the back buffer itself, which follows the window's size, and the
// composition bitmaps a selection blanks for the recording it makes current.
// The picture area, the time label and the unreadable mark stay the window's;
// they are handed over once.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "display/EightChannelView.h"
#include "display/JpegChannelView.h"
#include "display/Layout5802View.h"
#include "display/PictureCanvas.h"
#include "shell/PictureFetchPorts.h"

class QFrame;
class QLabel;
class QWidget;
struct MarletPosition;
struct MarletView;
struct MarletWindow;

namespace display {
class Mpeg4DecodeContext;
}

namespace shell {

class PictureViews {
public:
    // The window as the views see it.
    struct Site {
        MarletView& view;  // the channel chosen, the overlay switch, the bitmaps and the back buffer
        // The size code the views leave; the standard and the recording's facts they read.
        MarletPosition& position;
        display::Mpeg4DecodeContext& mpeg4;            // the live view's MPEG-4 decoding (MarletMpeg4)
        // The names the row on show gives the split view's cameras.
        std::function<display::ChannelNames()> channelNames;
        const MarletWindow& window;                    // the side panel's width, which the picture area leaves
        const QWidget& form;                           // the back buffer is the window's size
        std::function<uint32_t()> blockChannelLayout;  // of the block the fetch read last
        std::function<bool()> fileMode;
        std::function<bool()> windowIsNormal;
    };
    // The window's controls the views draw into or over.
    struct Controls {
        QWidget* pictureArea = nullptr;    // MuxPopMenu, which shows the back buffer
        QLabel* timeLabel = nullptr;       // lblPicTime
        QFrame* unreadableMark = nullptr;  // Shape1
    };

    explicit PictureViews(Site site) : site_(site) {}
    void attach(const Controls& controls) { controls_ = controls; }

    // The back buffer follows the window's size; the picture area shows it.
    void fitFormCanvas();
    // The standard painting of the picture area: nothing drawn in it.
    void clearPictureArea();

    // Each draws a picture the fetch read, leaves its size code in
    // PictureSizeCode and returns it (-1: nothing could be read or decoded).
    int ShowDiskJpegChannel(const FetchedPicture& picture);
    // A plain recording file's picture; an NVR recording file's in the cell of its channel, 1..8.
    int ShowFileJpeg(const FetchedPicture& picture);
    int ShowFileEightChannel(const FetchedPicture& picture);
    void DrawChannelCaptions(int n);
    // A wide disk's picture in the cell of its channel, 1..8.
    int ShowDiskEightChannel(const FetchedPicture& picture);
    // 5802 disks: each picture of a stream header composed by
    // ShowDiskJpegLayout, the picture area filled once after the last.
    void ShowStreamPictures(std::span<const FetchedPicture> pictures);
    int ShowDiskJpegLayout(const FetchedPicture& picture, display::Layout5802View& view);
    // Taken apart by the multiplexer shown, with MuxType and MuxChannel as the view holds them.
    int ShowMuxPicture(const FetchedPicture& picture);
    // The size code of a picture read that no view draws.
    void takePictureSizeCode(int sizeCode);
    // Nothing of the recording could be read at the position: the picture
    // area cleared, no size code, and the time label says so, as for an
    // entry whose first picture cannot be read.
    void showUnreadable();
    // The group the fetch read decoded by the live view's context up to the
    // wanted frame; a group it takes anew plays its audio, and every decode
    // shows its time. The drawings take the frame from stream (Mpeg4.BmpStream()).
    int DecodeMpeg4Group(const FetchedGroup& group);
    void DrawMpeg4Channel(std::span<const uint8_t> stream);
    void DrawMpeg4Picture(std::span<const uint8_t> stream);

    // Black compositions: the split view and, with channels, every channel's picture;
    // the 5802 layouts and titles besides for a 5802 recording.
    void blankSplitView(bool withChannels);
    void blank5802Compositions();
    // A wide recording's split view and channel pictures go black for each channel it lacks.
    void blankMissingChannels(uint8_t channelMask);
    // The maximized window's layout bitmap goes black, so no picture of the
    // smaller window stays behind in it.
    void blankMaximizedLayout();

private:
    // The back buffer as the views draw into it, keeping what they cover opaquely.
    display::ImageCanvas formCanvas();
    // The picture area shows the back buffer anew; where the views covered it
    // whole, what lies beneath it is not painted.
    void showPictureArea();
    int showJpegRecord(std::span<const uint8_t> record, bool recordingFile);
    display::ViewFrame viewFrame() const;
    display::SplitViewBitmaps splitViewBitmaps();
    display::EightChannelChoice eightChannelChoice(int channel) const;
    void takeSplitViewResult(const display::SplitViewResult& result);

    Site site_;
    Controls controls_;
    display::JpegChannelView jpegView_;
};

}  // namespace shell
