// How the export dialog's previews draw a picture: which rule of the
// recording kind applies, and for it the source rectangles of the decoded
// picture (or of the four pictures of a four-picture record), the
// intermediate bitmap they are stretched into and the left edge of that
// bitmap over the preview. The rules and their tables as data.
#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

#include "display/JpegChannelView.h"

namespace shell {

struct PreviewChoice {
    bool startPreview = true;
    int sizeCode = -1;
    int recordFormat = 0;
    int pictureModeFlag = 0;
    uint32_t muxType = 0;
    int32_t muxChannel = 0;  // the dialog's channel-code reader's last channel (0-based)
    int selChannel = 0;
    uint8_t splitLayout = 0;  // picture byte 48
};

enum class PreviewRule {
    WideStart,     // the wide start preview: the whole picture into the channel's work bitmap
    Drawn,         // the plan's copies
    Nothing,       // the preview stays as it was
};

struct PreviewPlan {
    PreviewRule rule = PreviewRule::Nothing;
    QSize bitmap{};  // the intermediate bitmap
    std::vector<display::PictureCopy> copies{};  // picture 0 as stored, 1..4 of a four-picture record
    int left = 0;  // the intermediate bitmap's left edge over the preview
};

// The plans by how a family's pictures hold its cameras (its export row
// names its own): a record's picture holds them as the recorder laid them
// out; each camera is a picture of its own in a wide block's cells; in a
// 5802 stream's cells.
PreviewPlan planMultiplexedPreview(const PreviewChoice& choice);
PreviewPlan planWidePreview(const PreviewChoice& choice);
PreviewPlan planStreamPreview(const PreviewChoice& choice);

// The part of the MPEG-4 frame of a size code that the preview shows for the
// chosen channel, and the frame's size; none for a code without a frame size.
struct GopPreview {
    QSize frame{};
    QRect source{};
};
std::optional<GopPreview> planGopPreview(int sizeCode, int selChannel);

}  // namespace shell
