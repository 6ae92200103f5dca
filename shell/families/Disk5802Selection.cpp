// A 5802 disk's row selected, of the "All" list or of the alarm list: the
// entry's stream and range, its first stream header's pictures, and the
// sixteen cameras.
#include <QTreeView>

#include <algorithm>
#include <climits>

#include "shell/ChannelGroups.h"
#include "shell/PictureFetch.h"
#include "shell/families/Disk5802Family.h"
#include "shell/families/Disk5802Rows.h"
#include "shell/source/ListRows.h"
#include "shell/source/RowSelection.h"
#include "shell/source/SelectionRules.h"
#include "shell/source/SourcePanel.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/common/RadioGroup.h"
#include "shell/view/ChannelButtonBar.h"
#include "shell/view/PictureViews.h"
#include "storage/TNoxTool.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

// These counts are given to an entry that records no positions, so its range 1..n is never empty.
// An alarm gets two, a row one.
constexpr uint32_t kPositionsOfEmpty5802Entry = 1;
constexpr uint32_t kPositionsOfEmptyAlarm = 2;

// The year counts from 2000, so 24 becomes 2024; the sixth field is filled with 0.
TRecTime fullTime(const TRecTime2000& time) {
    return {uint16_t(2000 + time.Year), time.Day, time.Month, time.Minute, time.Hour, 0, time.Second};
}

}  // namespace

void select5802Entry(RowSelection& selection, PictureFetch& fetch, Draw draw) {
    MarletSource& source = selection.state().source;
    MarletPosition& position = selection.state().position;
    const RowSelection::Controls& controls = selection.controls();
    ChannelButtonBar& buttons = selection.buttons();
    const bool alarms = controls.diskRecType->itemIndex() == SourcePanel::kAlarmItem5802;
    QTreeView* list = alarms ? controls.list5802Alarm : controls.list5802All;
    const int selected = selectedRow(list);
    // Under continuous play the stored row is one past the selection. Otherwise, choosing the row
    // already shown returns at once.
    if (selected >= 0) {
        if (source.ContinuousPlay == 1) {
            source.Shown5802Row = selected + 1;
        } else if (selected == source.Shown5802Row) {
            return;  // the row is shown already
        } else {
            source.Shown5802Row = selected;
        }
    } else if (source.Shown5802Row == 0) {
        selectRow(list, 0);
        return;
    }
    selection.site().offerMultiplexer(false, true);
    buttons.BitBtn0Click();

    std::optional<StreamEntryFields> entry;
    if (alarms) {
        selection.chooseRow(list);
        selection.site().showStopped();
        fetch.startEntry();
        const std::span<const uint8_t> record = alarmRecord5802(selection.state().tool, source.CurEntry);
        if (record.empty()) return;
        // If a read fails, the words are zeroed and the mask is 0. The export request reads both
        // while this alarm is on show.
        source.AlarmEntry5802 = alarmEntryWords(record).value_or(std::array<uint32_t, 5>{});
        source.AlarmChannels5802 = alarmChannels(record).value_or(0);
        entry = alarm5802Fields(record);
        if (!entry) return;
        // An alarm with zero positions still gets the range 1..2. Counts above INT_MAX are clamped
        // to fit the int range.
        const uint32_t positions = entry->positions != 0 ? entry->positions : kPositionsOfEmptyAlarm;
        selection.setEntryRange(1, int(std::min<uint32_t>(positions, INT_MAX)), draw);
        // An alarm plays its own stretch of the stream, as long as its headers' times say.
        position.EntryStart = entry->firstSector;
        position.EntryEnd = entry->lastSector;
        position.EntryDuration = entry->durationMs;
    } else {
        // With no row selected, or after continuous play, the list selection goes back to CurEntry
        // and continuous play ends.
        if (selected < 0 || source.ContinuousPlay == 1) {
            selectRow(list, source.CurEntry);
            source.ContinuousPlay = 0;
        }
        selection.site().showStopped();
        // A selection that is still empty (-1) falls back to row 0.
        source.CurEntry = std::max(selectedRow(list), 0);
        fetch.startEntry();
        const std::span<uint8_t> row = source.diskRow(source.EntryTable5802, sizeof(TEntryRow5802));
        entry = entry5802Fields(row);
        if (!entry) return;
        // A zero count is written back into the table row itself, so later reads of this row also
        // see 1 position.
        if (entry->positions == 0) {
            entry->positions = kPositionsOfEmpty5802Entry;
            records::writeField<&TEntryRow5802::PositionCount>(row, entry->positions);
        }
        selection.setEntryRange(1, int(std::min<uint32_t>(entry->positions, INT_MAX)), draw);
        position.EntryStart = entry->firstSector;
        position.EntryEnd = entry->lastSector;
        position.EntryDuration = entry->durationMs;
    }
    // Both branches get here only with entry set. The stream header at the entry's first sector is
    // read, and its first picture's size code picks the video standard below.
    const EntryStart first = readStreamEntry(fetch, source.CurDisk, entry->firstSector);

    // Draw::No skips the views, buttons and standard, but the entry is still shown and the export
    // hint updated.
    if (draw == Draw::Yes) {
        selection.views().blank5802Compositions();
        buttons.showAllChannels();
        buttons.showChannelGroup(ChannelGroup::Sixteen);
        buttons.offerExport(false);
        selection.takeVideoStandard(standardForSizeCode(StandardCase::Disk5802, first.sizeCode),
                                    RowSelection::Refill::None, fullTime(entry->start));
    }
    selection.showEntry(draw, first);
    buttons.updateExportHint();
}

}  // namespace shell
