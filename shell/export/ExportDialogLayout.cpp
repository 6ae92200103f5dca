/*
 * Computes every control's rectangle in the export dialog from a few fixed sizes, top to bottom.
 * side lays out one preview column at a given left edge, and exportDialogPlaces calls it twice,
 * then stacks the options, path and progress rows below the start column's search row, each row's
 * top derived from the one before. exportDialogControlPlaces picks out of those places the ones
 * the non-overlap rule applies to.
 */
#include "shell/export/ExportDialogLayout.h"

#include <algorithm>
#include <span>

#include "export/OutputKinds.h"

namespace shell {
namespace {

constexpr int kMargin = 12;
constexpr int kTitleHeight = 24;
constexpr int kPreviewWidth = 300;
constexpr int kPreviewHeight = 208;
constexpr int kSideGap = 15;
constexpr int kOutside = 700;  // left edge of the places outside the client area
constexpr int kRowHeight = 22;
constexpr int kChoiceWidth = 60;  // a kind's radio button
constexpr int kChoiceGap = 4;

// With left 12: preview at y 36, 300 x 208; frame bottom 245; caption and time at y 249; position
// at 269; search row at 291.
ExportSidePlaces side(int left) {
    const int top = kTitleHeight + 12;
    ExportSidePlaces p;
    p.preview = QRect(left, top, kPreviewWidth, kPreviewHeight);
    p.frame = p.preview.adjusted(-2, -2, 2, 2);
    const int below = p.frame.bottom() + 4;
    p.caption = QRect(left, below, 40, 18);
    p.time = QRect(left + 44, below, kPreviewWidth - 44, 18);
    p.position = QRect(left, below + 20, kPreviewWidth, 17);
    const int search = below + 42;
    p.searchText = QRect(left, search, 150, kRowHeight);
    p.searchButton = QRect(left + 154, search, 44, kRowHeight);
    p.stepBack = QRect(left + 202, search, 30, kRowHeight);
    p.stepForward = QRect(left + 236, search, 30, kRowHeight);
    // The track bar keeps the column's left edge shifted by kOutside, so 12 becomes 712, past the
    // 639-wide client area.
    p.trackBar = QRect(kOutside + left, search, 100, 20);
    return p;
}

}  // namespace

ExportDialogPlaces exportDialogPlaces() {
    ExportDialogPlaces p;
    const int width = kExportDialogSize.width();
    const int height = kExportDialogSize.height();
    p.window = QRect(QPoint(0, 0), kExportDialogSize);
    p.titleBar = QRect(0, 0, width, kTitleHeight);
    p.close = QRect(width - 24, 3, 20, 18);
    p.start = side(kMargin);
    // The end column starts after the start column and the gap: 12 + 300 + 15 = 327.
    p.end = side(kMargin + kPreviewWidth + kSideGap);

    // The search row's bottom is 291 + 22 - 1 = 312, so the options row starts at 322.
    int row = p.start.searchText.bottom() + 10;
    p.optionsBackdrop = QRect(kMargin - 4, row - 4, width - 2 * kMargin + 8, kRowHeight + 8);
    p.formatLabel = QRect(kMargin, row, 84, kRowHeight);
    int next = kMargin + 88;
    for (const exporting::OutputKind& output : exporting::outputKinds()) {
        // A kind not offered still gets a rect, placed outside, so outputs keeps one entry per
        // kind in outputKinds order; offered kinds pack from x 100, 64 apart.
        if (!output.offered) {
            p.outputs.push_back(QRect(kOutside, row, kChoiceWidth, kRowHeight));
            continue;
        }
        p.outputs.push_back(QRect(next, row, kChoiceWidth, kRowHeight));
        next += kChoiceWidth + kChoiceGap;
    }
    // The resolution starts at the end column (327) unless the kinds reach past it; three offered
    // kinds leave next at 292, and 296 is less than 327.
    const int right = std::max(p.end.preview.left(), next + kChoiceGap);
    p.resolutionLabel = QRect(right, row, 80, kRowHeight);
    p.resolutionNote = QRect(right + 82, row, 8, kRowHeight);
    p.low = QRect(right + 94, row, 60, kRowHeight);
    p.high = QRect(right + 158, row, 60, kRowHeight);

    row += kRowHeight + 14;
    p.pathBackdrop = QRect(kMargin - 4, row - 4, width - 2 * kMargin + 8, 2 * kRowHeight + 14);
    p.pathLabel = QRect(kMargin, row, 100, kRowHeight);
    p.folderButton = QRect(width - kMargin - 26, row - 2, 26, 26);
    // The folder button sits at 639 - 12 - 26 = 601, so the path fills from 116 to 595.
    p.path = QRect(kMargin + 104, row, p.folderButton.left() - 6 - (kMargin + 104), kRowHeight);
    row += kRowHeight + 6;
    p.prefixLabel = QRect(kMargin, row, 100, kRowHeight);
    p.prefix = QRect(kMargin + 104, row, 260, kRowHeight);
    p.extension = QRect(p.prefix.right() + 6, row, 60, kRowHeight);
    p.batchCounter = QRect(p.extension.right() + 6, row, width - kMargin - (p.extension.right() + 6), kRowHeight);

    row += kRowHeight + 12;
    p.bottomBackdrop = QRect(0, row - 4, width, height - row + 4);
    p.progressLabel = QRect(kMargin, row, 70, 18);
    p.progress = QRect(kMargin + 74, row, 330, 18);
    p.processing = QRect(p.progress.right() + 10, row, 80, 18);
    p.dots = QRect(p.processing.right() + 4, row, 40, 18);
    // The button row is anchored to the bottom, 481 - 12 - 26 = 443, whatever the rows above take.
    const int buttons = height - kMargin - 26;
    p.qualityLabel = QRect(kMargin, buttons, 96, 22);
    p.quality = QRect(kMargin + 100, buttons, 120, 22);
    p.qualityValue = QRect(kMargin + 224, buttons, 24, 22);
    p.count = QRect(kMargin + 252, buttons, 64, 22);
    p.countText = QRect(kMargin + 320, buttons, 56, 22);
    p.exit = QRect(width - kMargin - 96, buttons, 96, 26);
    // Exit's left is 531, so Save, 8 to its left and 96 wide, starts at 427.
    p.save = QRect(p.exit.left() - 8 - 96, buttons, 96, 26);
    for (int i = 0; i < 3; ++i) p.estimates[i] = QRect(kOutside + 40 * i, 400, 36, 18);
    p.dirButton = QRect(kOutside, 440, 26, 26);
    return p;
}

std::vector<QRect> exportDialogControlPlaces(const ExportDialogPlaces& p) {
    std::vector<QRect> places = {p.close, p.formatLabel, p.resolutionLabel, p.resolutionNote, p.low, p.high,
                                 p.pathLabel, p.path, p.folderButton, p.prefixLabel, p.prefix, p.extension,
                                 p.batchCounter, p.progressLabel, p.progress, p.processing, p.dots, p.qualityLabel,
                                 p.quality, p.qualityValue, p.count, p.countText, p.save, p.exit};
    const std::span<const exporting::OutputKind> outputs = exporting::outputKinds();
    for (size_t row = 0; row < outputs.size(); ++row) {
        // Indexing outputs by the kind's row relies on exportDialogPlaces having pushed one rect
        // per kind in the same order.
        if (outputs[row].offered) places.push_back(p.outputs[row]);
    }
    // Both columns add the same controls; frames and track bars stay out.
    for (const ExportSidePlaces* s : {&p.start, &p.end}) {
        for (const QRect& r : {s->preview, s->caption, s->time, s->position, s->searchText, s->searchButton,
                               s->stepBack, s->stepForward}) {
            places.push_back(r);
        }
    }
    return places;
}

}  // namespace shell
