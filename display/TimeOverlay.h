// The time overlay drawn over every view, and the channel captions "CH1" to
// "CH8" at the lower right of each camera's cell. Each text is drawn twice:
// a black shadow one pixel right of and below a light copy; all shadows go
// first so that no shadow covers a light text.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "display/PictureArea.h"
#include "display/PictureCanvas.h"

namespace display {

enum class CaptionSet { None, Four, Three, Two, Eight };

// The captions a picture gets: by its record format and channel layout first
// (quad pictures four, layout 5 three, layout 7 two, other layouts none),
// else eight when eight are asked for (n = 8), else none.
CaptionSet captionSetFor(int recordFormat, uint32_t blockChannelLayout, int n);

struct OverlayText {
    QString text;
    QPoint light;  // the shadow lies at light + (1, 1)
};

// The captions of the set at the lower right of their cells of the picture area.
std::vector<OverlayText> channelCaptions(CaptionSet set, const FormGeometry& form);

inline const QColor kOverlayShadow{0, 0, 0};
inline const QColor kOverlayLight{242, 242, 234};
inline constexpr QPoint kTimeTextLight{17, 29};

// The time text at its place and the texts at theirs, shadows first.
void drawOverlay(PictureCanvas& canvas, const QString& timeText, const std::vector<OverlayText>& texts);

}  // namespace display
