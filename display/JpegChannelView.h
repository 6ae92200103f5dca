// The JPEG view of default-format disks and plain recording files: one
// picture record decoded with PICTOR and shown whole, as the split picture
// of up to four cameras it holds, or as the part of one chosen camera. The
// choice of source rectangles and work bitmap sizes is a table by record
// format, channel layout, size code and chosen channel.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display/PictureArea.h"
#include "display/PictureCanvas.h"

namespace display {

// What decides the rectangles: the record read last and the chosen channel.
struct JpegViewChoice {
    int sizeCode = -1;
    int recordFormat = 0;
    int pictureModeFlag = 0;
    uint32_t blockChannelLayout = 0;
    int selChannel = 0;           // 0 all channels, 1..16 one
    bool recordingFile = false;   // recording files also show 640 x 480 pictures
};

// One decoded picture's source rectangle copied (stretched) into a cell of
// the work bitmap. Picture 0 is the record as it stands; 1..4 the pictures
// of a four-picture record.
struct PictureCopy {
    int picture = 0;
    QRect source;
    QRect cell;
};

struct JpegViewPlan {
    QSize work;
    std::vector<PictureCopy> copies;
};

// No plan: the combination shows no picture, only the overlay.
std::optional<JpegViewPlan> planJpegView(const JpegViewChoice& choice);

// The record with picture k (1..4) of a four-picture record selected; empty
// when the record is too short to hold the selection table.
std::vector<uint8_t> withPictureSelected(std::span<const uint8_t> record, int k);

struct ViewFrame {
    FormGeometry form;
    int videoStandard = 0;
    bool osdOn = false;
};

struct JpegViewResult {
    QString timeText;      // the record's time, for the time label
    bool decoded = false;  // false: the first picture could not be decoded and nothing was drawn
};

class JpegChannelView {
public:
    // The record as read (from its FF D8, in whole sectors).
    JpegViewResult show(PictureCanvas& canvas, std::span<const uint8_t> record, const JpegViewChoice& choice,
                        const ViewFrame& frame);

private:
    void composeFourPictures(std::span<const uint8_t> record, const JpegViewPlan& plan, const QImage& first);

    QImage workBitmap_;  // the four-picture composition
};

}  // namespace display
