// A wide disk's row selected: its first picture, its range and the split
// view of its eight cameras.
#include "shell/PictureFetch.h"
#include "shell/common/SkinFace.h"
#include "shell/families/WideDiskFamily.h"
#include "shell/families/WideDiskRows.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/EntryRowFields.h"
#include "shell/source/RowSelection.h"
#include "shell/source/SelectionRules.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/view/ChannelButtonBar.h"
#include "shell/view/PictureViews.h"
#include "storage/records/IndexRecords.h"

namespace shell {

void selectWideEntry(RowSelection& selection, PictureFetch& fetch, Draw draw) {
    MarletSource& source = selection.state().source;
    MarletPosition& position = selection.state().position;
    ChannelButtonBar& buttons = selection.buttons();
    selection.site().offerMultiplexer(false, true);
    buttons.BitBtn0Click();
    selection.chooseRow(selection.controls().diskList);
    fetch.startEntry();
    selection.site().showStopped();

    const std::span<uint8_t> row = source.diskRow(source.EntryTableWide, sizeof(TEntryRowWide));
    const std::optional<EntryFields> entry = entryFields(row);
    if (!entry) return;
    position.EntryStart = entry->firstSector;
    position.EntryDuration = wideEntryDuration(entry->start, entry->end);
    // The first picture is the first of block 0 that is no audio record.
    const EntryStart first = readWideEntry(
        fetch, source.CurDisk,
        {.firstSector = entry->firstSector, .lastSector = entry->lastSector, .start = entry->start, .end = entry->end});
    // The range and the walks of the fetch keep to the blocks that hold the recording.
    position.EntryEnd = first.lastSector;
    selection.setEntryRange(0, widePositionMaximum(entry->firstSector, first.lastSector), draw);

    if (draw == Draw::Yes) {
        buttons.offerOnlyChannelButtons(8, 0);
        buttons.hideChannelPager();
        buttons.offerExport(false);
        buttons.allChannelsFace(SkinFace::Grid9Selected);
        selection.takeVideoStandard(standardForSizeCode(StandardCase::Wide, first.sizeCode),
                                    RowSelection::Refill::DiskList, entry->start);
    }
    selection.showEntry(draw, first);
    selection.views().blankMissingChannels(wideChannelMask(row).value_or(0));
    buttons.updateExportHint();
}

}  // namespace shell
