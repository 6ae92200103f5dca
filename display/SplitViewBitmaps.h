// What the split views (wide disks, NVR recording files, 5802 disks) keep
// between calls: the main form's composition bitmaps and channel titles,
// handed to a view for one call. A view resizes a bitmap without losing what
// it holds, so cells of channels whose pictures have not come yet stay.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace display {

inline constexpr int kSplitChannels = 16;

struct SplitViewBitmaps {
    QImage& SplitBitmap;
    std::array<QImage, kSplitChannels>& ChannelBitmaps;
    std::array<QImage, 3>& LayoutBitmaps;
    std::array<QString, kSplitChannels>& ChannelTitles;
};

// What a split view leaves for the form after one picture.
struct SplitViewResult {
    std::optional<QString> timeText;  // the picture's time, when the caption takes it
    int jpegError = 0;                // the JPEG picture class failed with this code; the call ended there
};

// The bitmap at the size, its old content kept at the top left and new room black.
void fitBitmap(QImage& bitmap, QSize size);

// Decodes the record with the JPEG picture class into the bitmap of the
// channel (1 to 16). A picture that fails leaves the bitmap as it was and
// its code in the result; false then.
bool decodeIntoChannel(std::span<const uint8_t> record, int channel, SplitViewBitmaps bitmaps,
                       SplitViewResult& result);

}  // namespace display
