// The export dialog's searches by date and time (MPEG-4 recordings): the
// typed time is found among the recording's groups by halving its scroll
// positions, and the end's scroll bar moves to the position found, which
// previews it.
#include "shell/export/ExportSearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include "shell/common/MessageTexts.h"
#include "shell/export/PositionTimeSearch.h"
#include "storage/RecorderMoments.h"
#include "storage/TimeTexts.h"
#include "storage/records/Mpeg4Block.h"
#include "ui/MessageBoxes.h"

namespace {

constexpr int kPositionsPerBlock = 300;

}  // namespace

namespace shell {

ExportSearch::ExportSearch(const ExportRecording& recording, const MarletSource& source, Reader& reader, Bars bars)
    : ExportRecording(recording), source_(source), reader_(reader), tbStart(bars.tbStart), tbEnd(bars.tbEnd) {}

void ExportSearch::searchBySide(ExportSide which) {
    if (!mpeg4()) return;
    ExportSideState s = reader_.side(which);
    reader_.clearBlockHeader();
    const std::optional<MomentSeconds> target = shell::parseSearchTime(s.searchText->text(), request_.VideoStandard);
    if (!target) {
        ui::showQuillonBox(shell::messageText(shell::MessageText::FormatIncorrect), ui::MessageIcon::Information);
        resetSide(which);
        return;
    }
    const std::optional<RowTimes> times = exportFamily_->rowTimes(request_);
    const std::optional<MomentSeconds> first = times ? recorderMoment(times->start) : std::nullopt;
    const std::optional<MomentSeconds> last = times ? recorderMoment(times->end) : std::nullopt;
    if (!first || !last || *target < *first || *target > *last) {
        if (source_.ShowNotFound != 0) {
            ui::showQuillonBox(shell::messageText(shell::MessageText::NoMatchFound), ui::MessageIcon::Information);
        }
        resetSide(which);
        return;
    }
    std::optional<TRecTime> probedTime;
    const auto probe = [&](int position) -> std::optional<MomentSeconds> {
        probedTime.reset();
        s.block = position / kPositionsPerBlock;
        reader_.readBlockHeader(s.block);
        const uint32_t count = reader_.blockItemCount();
        uint32_t item = uint32_t(position % kPositionsPerBlock) * count / kPositionsPerBlock;
        if (item == 0) item = 1;
        // A group that cannot be decoded gives way to the next, as far as the block has items.
        for (; item < count; ++item) {
            s.item = int32_t(item);
            s.address = reader_.itemAddressOf(s.block, item);
            if (reader_.decodeMpeg4At(s.address) != -1) {
                const std::optional<TMpeg4Block> group = TMpeg4Block::read(reader_.mpeg4BlockHeader());
                if (!group) return std::nullopt;
                probedTime = group->BlockTime;
                return recorderMoment(group->BlockTime);
            }
        }
        return std::nullopt;
    };
    const shell::TimeSearchResult found =
        // Only the positions the bar can hold are searched: a position beyond
        // its maximum would be moved to another group than the one found.
        shell::searchPositionByTime(std::max(s.bar->maximum(), 0), *target, probe);
    // The last probe left the side at the group found. The bar's own preview
    // may take another group of the same position (at a block's first
    // positions it shows the block's first group, where the probe looks at
    // the second), so the side is put back on the group found.
    const GroupPlace groupFound{s.block, s.item, s.address};
    s.bar->setValue(found.position);
    if (!found.time || !probedTime) return;
    if (s.bar->value() == found.position) keepGroupFound(which, groupFound);
    reader_.greyWhileOverlayOn(s.searchText);
    s.searchText->setText(QString::fromStdString(
        FormatPictureTime(request_.VideoStandard, probedTime->dateHalf(), probedTime->timeHalf())));
}

void ExportSearch::keepGroupFound(ExportSide which, const GroupPlace& group) {
    ExportSideState s = reader_.side(which);
    s.block = group.block;
    s.item = group.item;
    s.address = group.address;
    if (reader_.decodeMpeg4At(s.address) == -1) return;
    reader_.showGroup(which);
}

// Back to the opening position, so that its preview is drawn again.
void ExportSearch::resetSide(ExportSide which) {
    if (which == ExportSide::End) {
        const int opening = tbEnd->maximum();
        if (tbEnd->value() == opening) tbEnd->setValue(opening - 1);
        tbEnd->setValue(opening);
    } else {
        if (tbStart->value() == 1) tbStart->setValue(2);
        tbStart->setValue(1);
    }
}

}  // namespace shell
