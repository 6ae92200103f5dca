// A default disk's row selected: its first picture, its range and duration,
// and the channel buttons and standard its recording format asks for.
#include "shell/ChannelGroups.h"
#include "shell/PictureFetch.h"
#include "shell/PicturePosition.h"
#include "shell/common/SkinFace.h"
#include "shell/families/DefaultDiskFamily.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/EntryRowFields.h"
#include "shell/source/RowSelection.h"
#include "shell/source/SelectionRules.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletView.h"
#include "shell/view/ChannelButtonBar.h"
#include "shell/view/PictureViews.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"

namespace shell {

// The first channel button is clicked, the row is chosen and the entry is started before the row
// is read. An unreadable row returns after those steps with nothing else changed.
void selectDefaultEntry(RowSelection& selection, PictureFetch& fetch, Draw draw) {
    MarletSource& source = selection.state().source;
    MarletPosition& position = selection.state().position;
    const MarletView& view = selection.state().view;
    ChannelButtonBar& buttons = selection.buttons();
    PictureViews& views = selection.views();
    buttons.BitBtn0Click();
    selection.chooseRow(selection.controls().diskList);
    fetch.startEntry();
    const std::span<uint8_t> row = source.diskRow(source.EntryTable, sizeof(TEntryRow));
    const std::optional<EntryFields> entry = entryFields(row);
    if (!entry) return;
    selection.site().showStopped();

    position.EntryEnd = entry->lastSector;
    // This duration comes from the row's times alone. JPEG entries with a known size code replace
    // it further down.
    const TimedDuration timed = defaultEntryDuration(entry->start, entry->end);
    position.EntryDuration = timed.ms;
    // readDiskEntry may take its header and first picture from block 1, but the entry's start
    // stays its first sector.
    const EntryStart first = readDiskEntry(fetch, source.CurDisk, entry->firstSector, entry->lastSector);
    position.EntryStart = first.firstSector;
    // The range runs over all the entry's blocks, a first one that cannot be
    // read among them.
    selection.setEntryRange(0, defaultPositionMaximum(position.EntryStart, position.EntryEnd), draw);

    // Field pictures alone may come from an outside multiplexer.
    const int format = position.Recording.RecordFormat;
    const bool mpeg4 = format == records::kMpeg4RecordFormat;
    // Layout blocks also satisfy framePictures, but the else-if order below handles them as layout
    // blocks. For example, quad format with PictureModeFlag 0 counts as frame pictures and gets no
    // multiplexer.
    const bool layoutBlocks = position.Recording.PictureModeFlag == 1 && format == records::kLayoutRecordFormat;
    const bool framePictures = position.Recording.PictureModeFlag == 1 || format == records::kQuadRecordFormat ||
                               format == records::kFourPictureRecordFormat || mpeg4;
    selection.site().offerMultiplexer(!layoutBlocks && !framePictures, draw == Draw::Yes);
    // Buttons and the video standard change only when drawing. Without drawing, VideoStandard
    // keeps its earlier value for the duration estimate below.
    if (draw == Draw::Yes) {
        views.blankSplitView(false);
        const uint32_t layout = fetch.blockChannelLayout();
        StandardCase standardCase = StandardCase::FieldPictures;
        if (layoutBlocks) {
            buttons.offerOnlyChannelButtons(6, layout);
            buttons.offerExport(true);
            buttons.SetAllChannelsGlyph(layout);
            standardCase = StandardCase::LayoutBlocks;
        } else if (framePictures) {
            const bool wideBlocks = position.Recording.WideMode == records::kWideBlockFormat;
            // Wide blocks get no channel buttons and keep the all-channels face as it was. Other
            // frame formats get four buttons and the grid face.
            buttons.offerOnlyChannelButtons(wideBlocks ? 0 : 4, 0);
            if (!wideBlocks) buttons.allChannelsFace(SkinFace::Grid4Selected);
            buttons.offerExport(true);
            standardCase = StandardCase::FramePictures;
        } else {
            // A shown multiplexer type blanks the split view, shows that type's channel group and
            // turns export off.
            if (view.shownMuxType() != 0) {
                views.blankSplitView(true);
                buttons.showChannelGroup(channelGroupOf(view.shownMuxType()));
                buttons.offerExport(false);
            } else {
                buttons.HideChannelButtons();
                buttons.offerExport(true);
            }
        }
        selection.takeVideoStandard(standardForSizeCode(standardCase, first.sizeCode), RowSelection::Refill::DiskList,
                                    entry->start);
    }
    // A JPEG entry's duration is checked against its picture count, at the picture rate of its standard.
    if (!mpeg4 && first.sizeCode != -1) {
        // The header counted here is the one readDiskEntry left, which is block 1's when block 0's
        // could not be read.
        const uint32_t items = itemCountOf(kDefaultBlocks, fetch.readState().BlockHeader);
        position.EntryDuration = checkedDuration(
            timed, estimatedDuration(position.EntryStart, position.EntryEnd, items, position.VideoStandard,
                                     position.Recording.PictureRateIndex));
    }
    // The entry is shown last, once the standard and duration are settled.
    selection.showEntry(draw, first);
    buttons.updateExportHint();
}

}  // namespace shell
