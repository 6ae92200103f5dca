// The export dialog's searches by date and time (MPEG-4 recordings): the
// typed time is found among the recording's groups by halving its scroll
// positions, and the end's scroll bar moves to the position found, which
// previews it.
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include "shell/PicturePosition.h"
#include "shell/TMarlet.h"
#include "shell/common/MessageBoxes.h"
#include "shell/common/MessageTexts.h"
#include "shell/export/TExport.h"
#include "shell/export/TimeSearch.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/Mpeg4Block.h"

namespace {

// Each block of the recording spans 300 scroll positions. A position is divided by 300 to give its
// block, and the remainder is scaled to an item within that block.
constexpr int kPositionsPerBlock = 300;

}  // namespace

void TExport::ExportStartSearch(QObject*) { searchBySide(Side::Start); }

void TExport::ExportEndSearch(QObject*) { searchBySide(Side::End); }

void TExport::searchBySide(Side which) {
    // Searching only applies to MPEG-4 recordings; for any other format the click does nothing.
    // The block-header buffer is zeroed first so that an earlier header cannot be read as the
    // current one.
    if (NoxTool.RecordFormat != records::kMpeg4RecordFormat) return;
    SideState s = side(which);
    read_.BlockHeader.fill(0);
    const std::optional<QDateTime> target = shell::parseSearchTime(s.searchText->text(), request_.VideoStandard);
    if (!target) {
        shell::showQuillonBox(shell::messageText(shell::MessageText::FormatIncorrect), shell::MessageIcon::Information);
        resetSide(which);
        return;
    }
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    int64_t upper = 0;
    if (fileMode_ && request_.FileEntry) {
        first = shell::recorderDateTime(request_.FileEntry->StartTime);
        last = shell::recorderDateTime(request_.FileEntry->EndTime);
        // The range of positions comes from the file size. For example, a file of 6,291,456 bytes
        // shifted right by 21 gives 3, so upper = 3 × 300 + 299 = 1199.
        upper = int64_t(request_.FileEntry->FileSize >> 21) * kPositionsPerBlock + 299;
    } else if (!fileMode_ && request_.Entry) {
        first = shell::recorderDateTime(request_.Entry->StartTime);
        last = shell::recorderDateTime(request_.Entry->EndTime);
        // For a disk entry, the sector span is shifted right by 12 (divided by 4096) before the
        // same scaling.
        upper = int64_t((request_.Entry->LastSector - request_.Entry->FirstSector) >> 12) * kPositionsPerBlock + 299;
    }
    // A target outside the recording's first and last times, or a recording whose times cannot be
    // read, ends the search. The "not found" message appears only when ShowNotFound is set; the
    // side is reset either way.
    if (!first || !last || *target < *first || *target > *last) {
        if (form_.Source.ShowNotFound != 0) {
            shell::showQuillonBox(shell::messageText(shell::MessageText::NoMatchFound), shell::MessageIcon::Information);
        }
        resetSide(which);
        return;
    }
    // probe maps a position to a group's time. For example, position 450 gives block 1 and
    // remainder 150; with 40 items, item = 150 × 40 / 300 = 20. Item 0 is raised to 1, so a probe
    // never starts at the first item.
    const auto probe = [&](int position) -> std::optional<QDateTime> {
        s.block = position / kPositionsPerBlock;
        readBlockHeader(s.block);
        const uint32_t count = shell::itemCountOf(shell::kDefaultBlocks, read_.BlockHeader);
        uint32_t item = uint32_t(position % kPositionsPerBlock) * count / kPositionsPerBlock;
        if (item == 0) item = 1;
        // A group that cannot be decoded gives way to the next, as far as the block has items.
        for (; item < count; ++item) {
            s.item = int32_t(item);
            s.address = itemAddressOf(s.block, item);
            if (decodeMpeg4At(s.address) != -1) {
                const std::optional<TMpeg4Block> group = TMpeg4Block::read(mpeg4Decoding_.Mpeg4BlockHeader());
                return group ? shell::recorderDateTime(group->BlockTime) : std::nullopt;
            }
        }
        return std::nullopt;
    };
    const shell::TimeSearchResult found =
        shell::searchPositionByTime(int(std::min<int64_t>(upper, INT32_MAX)), *target, probe);
    // The bar moves to the position found even when no time came back, so its preview is still
    // shown.
    s.bar->setValue(found.position);
    if (!found.time) return;
    greyWhileOverlayOn(s.searchText);
    // When the video standard is 1 the month comes first; otherwise the day does.
    s.searchText->setText(found.time->toString(request_.VideoStandard == 1 ? QStringLiteral("MM/dd/yyyy  HH:mm:ss")
                                                                             : QStringLiteral("dd/MM/yyyy  HH:mm:ss")));
}

// Back to the opening position, so that its preview is drawn again.
void TExport::resetSide(Side which) {
    if (which == Side::End) {
        const int maximum = tbEnd->maximum();
        // QScrollBar emits valueChanged only when the value actually changes. Stepping to 2 first
        // when the bar already sits on 1 or maximum − 1 makes the next setValue a real change, so
        // the preview is drawn again.
        if (tbEnd->value() == 1 || tbEnd->value() == maximum - 1) tbEnd->setValue(2);
        tbEnd->setValue(maximum >= 2 ? maximum - 1 : 1);
    } else {
        // The same step via 2 lets setValue(1) redraw the start even when the bar is already at 1.
        if (tbStart->value() == 1) tbStart->setValue(2);
        tbStart->setValue(1);
    }
}
