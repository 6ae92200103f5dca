/*
 * Chooses which channel captions a picture gets and places them from the form's W and H alone, so
 * they move with the form. Draws them together with the time text through the canvas in a single
 * call.
 */
#include "display/TimeOverlay.h"

#include <array>

#include "storage/records/BlockRecords.h"

namespace display {
namespace {

constexpr QPoint kShadowOffset{1, 1};

QString caption(int channel) { return QStringLiteral("CH%1").arg(channel); }

// The eight places: C and R are thirds of the picture area, truncated.
std::array<QPoint, 8> eightPlaces(const FormGeometry& form) {
    const int W = form.width;
    const int H = form.height;
    // Example: W = 600 and H = 500 give C = 204 and R = 121, so the first place is (143, 125) and
    // the third is (541, 125). The third row has only two places, so the last cell gets no
    // caption.
    const int C = (W + 12) / 3;
    const int R = (H - 136) / 3;
    return {{{C - 61, R + 4},
             {2 * C - 66, R + 4},
             {W - 59, R + 4},
             {C - 61, 2 * R - 6},
             {2 * C - 66, 2 * R - 6},
             {W - 59, 2 * R - 6},
             {C - 61, H - 152},
             {2 * C - 66, H - 152}}};
}

}  // namespace

CaptionSet captionSetFor(int recordFormat, uint32_t blockChannelLayout, int n) {
    // The record format is checked before n: a layout record with an unknown layout gets no
    // captions even when n is 8.
    if (recordFormat == records::kQuadRecordFormat || recordFormat == records::kFourPictureRecordFormat) {
        return CaptionSet::Four;
    }
    if (recordFormat == records::kLayoutRecordFormat) {
        switch (blockChannelLayout) {
            case records::kQuadLayout:
                return CaptionSet::Four;
            case records::kOneOverTwoLayout:
                return CaptionSet::Three;
            case records::kOneOverOneLayout:
                return CaptionSet::Two;
            default: return CaptionSet::None;
        }
    }
    return n == 8 ? CaptionSet::Eight : CaptionSet::None;
}

std::vector<OverlayText> channelCaptions(CaptionSet set, const FormGeometry& form) {
    const int W = form.width;
    const int H = form.height;
    // Example: W = 640 and H = 480 place the four captions at (295, 168), (614, 168), (295, 323)
    // and (614, 323).
    const QPoint topLeft{W / 2 - 25, (H - 141) / 2 - 1};
    const QPoint topRight{W - 26, (H - 141) / 2 - 1};
    const QPoint bottomLeft{W / 2 - 25, H - 157};
    const QPoint bottomRight{W - 26, H - 157};
    switch (set) {
        case CaptionSet::Four:
            return {{caption(1), topLeft}, {caption(2), topRight}, {caption(3), bottomLeft}, {caption(4), bottomRight}};
        // Three leaves the top left cell without a caption, and Two keeps only the right-hand
        // column.
        case CaptionSet::Three: return {{caption(1), topRight}, {caption(2), bottomLeft}, {caption(3), bottomRight}};
        case CaptionSet::Two: return {{caption(1), topRight}, {caption(2), bottomRight}};
        case CaptionSet::Eight: {
            std::vector<OverlayText> texts;
            const auto places = eightPlaces(form);
            for (int channel = 1; channel <= 8; ++channel) texts.push_back({caption(channel), places[channel - 1]});
            return texts;
        }
        case CaptionSet::None: break;
    }
    return {};
}

void drawOverlay(PictureCanvas& canvas, const QString& timeText, const std::vector<OverlayText>& texts) {
    std::vector<CanvasText> placed;
    // The shadows of every text are queued before any light copy, so the single drawTexts call
    // paints them in that order.
    placed.push_back({kTimeTextLight + kShadowOffset, kOverlayShadow, timeText});
    for (const OverlayText& text : texts) placed.push_back({text.light + kShadowOffset, kOverlayShadow, text.text});
    placed.push_back({kTimeTextLight, kOverlayLight, timeText});
    for (const OverlayText& text : texts) placed.push_back({text.light, kOverlayLight, text.text});
    canvas.drawTexts(placed);
}

}  // namespace display
