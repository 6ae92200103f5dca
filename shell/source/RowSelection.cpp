// The row selections of the recording lists, each family's and File Mode's:
// which row becomes the entry, its bounds, range and duration, its first
// picture read once through the fetch, and the view and standard it is
// shown with.
#include "shell/source/RowSelection.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <climits>

#include "platform/Trace.h"
#include "shell/ChannelGroups.h"
#include "shell/PictureFetch.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinFace.h"
#include "shell/common/StandardLabel.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/EntryRowFields.h"
#include "shell/source/ListRows.h"
#include "shell/source/SelectionRules.h"
#include "shell/source/SourcePanel.h"
#include "shell/state/MarletMpeg4.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletView.h"
#include "shell/view/ChannelButtonBar.h"
#include "shell/view/PictureViews.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/ByteReader.h"

namespace {

constexpr int kMultiplexStepsFrom = 22;  // positions a recording needs for the multiplexer's steps
constexpr int kLastMultiplexStep = 20;
constexpr int kEarliestPickerYear = 1900;
constexpr int kLatestPickerYear = 2500;
constexpr uint32_t kPositionsOfEmpty5802Entry = 1;
constexpr uint32_t kPositionsOfEmptyAlarm = 2;

// The recorder's wall-clock date and time as the pickers show them, without
// making them a moment of this computer's time zone: that asks the zone's
// rules (and the C library reads the zone file again) at every selection.
struct PickerMoment {
    QDate date;
    QTime time;
};

PickerMoment momentOf(const TRecTime& time) {
    shell::momentMs(time);  // raises the conversion error for a time that forms none
    return {QDate(time.Year, time.Month, time.Day), QTime(time.Hour, time.Minute, time.Second)};
}

TRecTime fullTime(const TRecTime2000& time) {
    return {uint16_t(2000 + time.Year), time.Day, time.Month, time.Minute, time.Hour, 0, time.Second};
}

}  // namespace

namespace shell {

RowSelection::RowSelection(State state, Controls controls, PictureFetch& fetch, ChannelButtonBar& buttons,
                           PictureViews& views, SelectionSite& site)
    : state_(state), controls_(controls), fetch_(fetch), buttons_(buttons), views_(views), site_(site) {}

void RowSelection::chooseRow(QTreeView* list) {
    MarletSource& source = state_.source;
    const int selected = selectedRow(list);
    if (selected >= 0 && source.ContinuousPlay != 1) {
        source.CurEntry = selected;
    } else {
        selectRow(list, source.CurEntry);
        source.ContinuousPlay = 0;
    }
}


// --- What every selection does first -------------------------------------------------------

void RowSelection::selectDiskRow(Draw draw, EntrySelection familySelection) {
    site_.stopSound();
    site_.leaveRecording(true);
    if (state_.source.CurDisk < 0 || state_.source.CurDisk > TNoxTool::kMaxDrive) return;
    (this->*familySelection)(draw);
}

// A new standard reorders the list's dates; the row stays selected, and the
// selection is not run again. The pickers take the entry's own start
// whatever its picture says, so that they never keep another recording's:
// with a standard its start must be a date (the conversion error says when
// it is none); without one, a start that is no date leaves them alone.
void RowSelection::takeVideoStandard(std::optional<int> standard, Refill refill,
                                     const std::optional<TRecTime>& start) {
    const MarletSource& source = state_.source;
    if (standard) {
        if (state_.position.VideoStandard != *standard) {
            state_.position.VideoStandard = *standard;
            if (refill == Refill::DiskList && site_.refillDiskRows()) selectRow(controls_.diskList, source.CurEntry);
            if (refill == Refill::FileList && site_.refillFileRows()) selectRow(controls_.fileList, source.CurEntry);
        }
        const bool ntsc = *standard == kNtsc;
        controls_.standardLabel->showStandard(ntsc);
        site_.fitWindowToStandard();
        if (source.InTimeSearch != 0) return;
        // The pickers repaint whenever they are set, even to what they show.
        const QString dateFormat = ntsc ? QStringLiteral(" MM / dd / yyyy") : QStringLiteral(" dd / MM / yyyy");
        if (controls_.datePicker->displayFormat() != dateFormat) controls_.datePicker->setDisplayFormat(dateFormat);
    }
    if (source.InTimeSearch != 0 || !start || (!standard && !formsMoment(*start))) return;
    const PickerMoment moment = momentOf(*start);
    if (controls_.datePicker->date() != moment.date) controls_.datePicker->setDate(moment.date);
    if (controls_.timePicker->time() != moment.time) controls_.timePicker->setTime(moment.time);
}

// The new entry's range; the position goes to its first one (when the
// selection draws) or keeps its place inside the range, without a fetch: the entry's first
// picture is drawn by showEntry, or by the next fetch.
void RowSelection::setEntryRange(int minimum, int maximum, Draw draw) {
    const QSignalBlocker quiet(controls_.positionBar);
    controls_.positionBar->setRange(minimum, maximum);
    if (draw == Draw::Yes) controls_.positionBar->setValue(minimum);
}

// The one road that shows an entry: the picture its selection read, drawn
// at the first position; a recording taken apart by a multiplexer then
// steps through its first pictures, one camera each, so that every cell
// is filled.
void RowSelection::showEntry(Draw draw, const EntryStart& first) {
    if (draw == Draw::No) {
        fetch_.startEntry();
        return;
    }
    // A picture drawn after all (the block's next one) puts its own time back.
    if (first.sizeCode == -1) {
        controls_.timeLabel->setText(messageText(MessageText::DataReadError));
        controls_.standardLabel->showStandard(ShownStandard::None);
    }
    fetch_.showEntryStart();
    QScrollBar* bar = controls_.positionBar;
    if (bar->maximum() <= kMultiplexStepsFrom || state_.view.shownMuxType() == 0) return;
    for (int position = 1; position <= kLastMultiplexStep; ++position) bar->setValue(position);
    bar->setValue(0);
}

// --- Wide disks -----------------------------------------------------------------------------

void RowSelection::selectWideEntry(Draw draw) {
    MarletSource& source = state_.source;
    MarletPosition& position = state_.position;
    site_.offerMultiplexer(false, true);
    buttons_.BitBtn0Click();
    chooseRow(controls_.diskList);
    fetch_.startEntry();
    site_.showStopped();

    const std::span<uint8_t> row = source.diskRow(source.EntryTableWide, sizeof(TEntryRowWide));
    const std::optional<EntryFields> entry = entryFields(row);
    if (!entry) return;
    position.EntryStart = entry->firstSector;
    position.EntryDuration = wideEntryDuration(entry->start, entry->end);
    // The first picture is the first of block 0 that is no audio record.
    const EntryStart first = fetch_.readWideEntry(
        source.CurDisk,
        {.firstSector = entry->firstSector, .lastSector = entry->lastSector, .start = entry->start, .end = entry->end});
    // The range and the walks of the fetch keep to the blocks that hold the recording.
    position.EntryEnd = first.lastSector;
    setEntryRange(0, widePositionMaximum(entry->firstSector, first.lastSector), draw);

    if (draw == Draw::Yes) {
        buttons_.offerOnlyChannelButtons(8, 0);
        buttons_.hideChannelPager();
        buttons_.offerExport(false);
        buttons_.allChannelsFace(SkinFace::Grid9Selected);
        takeVideoStandard(standardForSizeCode(StandardCase::Wide, first.sizeCode), Refill::DiskList, entry->start);
    }
    showEntry(draw, first);
    views_.blankMissingChannels(wideChannelMask(row).value_or(0));
    buttons_.updateExportHint();
}

// --- 5802 disks -----------------------------------------------------------------------------

void RowSelection::select5802Entry(Draw draw) {
    MarletSource& source = state_.source;
    MarletPosition& position = state_.position;
    const bool alarms = controls_.diskRecType->itemIndex() == SourcePanel::kAlarmItem5802;
    QTreeView* list = alarms ? controls_.list5802Alarm : controls_.list5802All;
    const int selected = selectedRow(list);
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
    site_.offerMultiplexer(false, true);
    buttons_.BitBtn0Click();

    std::optional<StreamEntryFields> entry;
    if (alarms) {
        chooseRow(list);
        site_.showStopped();
        fetch_.startEntry();
        const TNoxTool& tool = state_.tool;
        const size_t at = size_t(std::max(source.CurEntry, 0)) * sizeof(TAlarmRecord5802);
        if (source.CurEntry < 0 || source.CurEntry >= tool.Alarm5802Count ||
            at + sizeof(TAlarmRecord5802) > tool.Alarm5802Records.size()) {
            return;
        }
        const auto record = std::span<const uint8_t>(tool.Alarm5802Records).subspan(at, sizeof(TAlarmRecord5802));
        source.AlarmEntry5802 = alarmEntryWords(record).value_or(std::array<uint32_t, 5>{});
        source.AlarmChannels5802 = alarmChannels(record).value_or(0);
        entry = alarm5802Fields(record);
        if (!entry) return;
        setEntryRange(1, int(std::min<uint32_t>(entry->positions != 0 ? entry->positions : kPositionsOfEmptyAlarm,
                                                INT_MAX)),
                      draw);
        // An alarm plays its own stretch of the stream, as long as its headers' times say.
        position.EntryStart = entry->firstSector;
        position.EntryEnd = entry->lastSector;
        position.EntryDuration = entry->durationMs;
    } else {
        if (selected < 0 || source.ContinuousPlay == 1) {
            selectRow(list, source.CurEntry);
            source.ContinuousPlay = 0;
        }
        site_.showStopped();
        source.CurEntry = std::max(selectedRow(list), 0);
        fetch_.startEntry();
        const std::span<uint8_t> row = source.diskRow(source.EntryTable5802, sizeof(TEntryRow5802));
        entry = entry5802Fields(row);
        if (!entry) return;
        if (entry->positions == 0) {
            entry->positions = kPositionsOfEmpty5802Entry;
            records::writeField<&TEntryRow5802::PositionCount>(row, entry->positions);
        }
        setEntryRange(1, int(std::min<uint32_t>(entry->positions, INT_MAX)), draw);
        position.EntryStart = entry->firstSector;
        position.EntryEnd = entry->lastSector;
        position.EntryDuration = entry->durationMs;
    }
    const EntryStart first = fetch_.readStreamEntry(source.CurDisk, entry->firstSector);

    if (draw == Draw::Yes) {
        views_.blank5802Compositions();
        buttons_.showAllChannels();
        buttons_.showChannelGroup(ChannelGroup::Sixteen);
        buttons_.offerExport(false);
        takeVideoStandard(standardForSizeCode(StandardCase::Disk5802, first.sizeCode), Refill::None,
                          fullTime(entry->start));
    }
    showEntry(draw, first);
    buttons_.updateExportHint();
}

// --- Default-format disks -------------------------------------------------------------------

void RowSelection::selectDefaultEntry(Draw draw) {
    MarletSource& source = state_.source;
    MarletPosition& position = state_.position;
    buttons_.BitBtn0Click();
    chooseRow(controls_.diskList);
    fetch_.startEntry();
    const std::span<uint8_t> row = source.diskRow(source.EntryTable, sizeof(TEntryRow));
    const std::optional<EntryFields> entry = entryFields(row);
    if (!entry) return;
    site_.showStopped();

    position.EntryEnd = entry->lastSector;
    const TimedDuration timed = defaultEntryDuration(entry->start, entry->end);
    position.EntryDuration = timed.ms;
    const EntryStart first = fetch_.readDiskEntry(source.CurDisk, entry->firstSector, entry->lastSector);
    position.EntryStart = first.firstSector;
    // The range runs over all the entry's blocks, a first one that cannot be
    // read among them.
    setEntryRange(0, defaultPositionMaximum(position.EntryStart, position.EntryEnd), draw);

    // Field pictures alone may come from an outside multiplexer.
    const int format = position.Recording.RecordFormat;
    const bool mpeg4 = format == records::kMpeg4RecordFormat;
    const bool layoutBlocks = position.Recording.PictureModeFlag == 1 && format == records::kLayoutRecordFormat;
    const bool framePictures = position.Recording.PictureModeFlag == 1 || format == records::kQuadRecordFormat ||
                               format == records::kFourPictureRecordFormat || mpeg4;
    site_.offerMultiplexer(!layoutBlocks && !framePictures, draw == Draw::Yes);
    if (draw == Draw::Yes) {
        views_.blankSplitView(false);
        const uint32_t layout = fetch_.blockChannelLayout();
        StandardCase standardCase = StandardCase::FieldPictures;
        if (layoutBlocks) {
            buttons_.offerOnlyChannelButtons(6, layout);
            buttons_.offerExport(true);
            buttons_.SetAllChannelsGlyph(layout);
            standardCase = StandardCase::LayoutBlocks;
        } else if (framePictures) {
            const bool wideBlocks = position.Recording.WideMode == records::kWideBlockFormat;
            buttons_.offerOnlyChannelButtons(wideBlocks ? 0 : 4, 0);
            if (!wideBlocks) buttons_.allChannelsFace(SkinFace::Grid4Selected);
            buttons_.offerExport(true);
            standardCase = StandardCase::FramePictures;
        } else {
            if (state_.view.shownMuxType() != 0) {
                views_.blankSplitView(true);
                buttons_.showChannelGroup(channelGroupOf(state_.view.shownMuxType()));
                buttons_.offerExport(false);
            } else {
                buttons_.HideChannelButtons();
                buttons_.offerExport(true);
            }
        }
        takeVideoStandard(standardForSizeCode(standardCase, first.sizeCode), Refill::DiskList, entry->start);
    }
    // A JPEG entry's duration is checked against its picture count, at the picture rate of its standard.
    if (!mpeg4 && first.sizeCode != -1) {
        const uint32_t items = itemCountOf(kDefaultBlocks, fetch_.readState().BlockHeader);
        position.EntryDuration = checkedDuration(
            timed, estimatedDuration(position.EntryStart, position.EntryEnd, items, position.VideoStandard,
                                     position.Recording.PictureRateIndex));
    }
    showEntry(draw, first);
    buttons_.updateExportHint();
}

// --- File Mode ------------------------------------------------------------------------------

void RowSelection::selectFileRow(Draw draw) {
    MarletSource& source = state_.source;
    MarletPosition& position = state_.position;
    site_.leaveRecording(false);
    if (rowCountOf(controls_.fileList) == 0) {
        buttons_.updateExportHint();
        return;
    }
    chooseRow(controls_.fileList);
    source.CurEntry = std::max(selectedRow(controls_.fileList), 0);
    fetch_.startEntry();
    site_.showStopped();
    const TVodFileRow* file = source.selectedFile();
    if (!file) return;

    // A file with no block past its header (empty, or no longer than a
    // header) has no position to show: it is shown as a recording that
    // cannot be read, its range the one position 0.
    const std::optional<int32_t> maximum = filePositionMaximum(file->FileSize);
    if (!maximum) platform::trace("%s holds no block of a recording\n", file->FilePath.c_str());
    setEntryRange(0, maximum.value_or(0), draw);
    position.EntryDuration = wideEntryDuration(file->StartTime, file->EndTime);
    state_.mpeg4.setMpeg4WantedFrame(0);
    const EntryStart first = fetch_.readFileEntry(*file);
    if (first.sizeCode == -1) controls_.unreadableMark->show();
    const int format = position.Recording.RecordFormat;
    site_.offerMultiplexer(format == records::kFieldRecordFormat || format == records::kFieldRecordFormat2,
                          draw == Draw::Yes);
    if (draw == Draw::No) {
        showEntry(draw, first);
        buttons_.updateExportHint();
        return;
    }

    controls_.unreadableMark->hide();
    const uint32_t layout = fetch_.blockChannelLayout();
    std::optional<StandardCase> standardCase = StandardCase::LayoutBlocks;
    if (state_.view.MuxOffered) {
        if (state_.view.shownMuxType() == 0) {
            buttons_.HideChannelButtons();
            buttons_.offerExport(true);
            standardCase = StandardCase::FieldPictures;
        } else {
            views_.blankSplitView(true);
            buttons_.showChannelGroup(channelGroupOf(state_.view.shownMuxType()));
            standardCase.reset();
        }
    } else {
        const bool layoutPictures = format == records::kLayoutRecordFormat;
        buttons_.offerOnlyChannelButtons(layoutPictures ? 6 : 4, layoutPictures ? layout : 0);
        buttons_.offerExport(true);
        if (state_.view.SelChannel == 0) {
            if (layoutPictures) {
                buttons_.SetAllChannelsGlyph(layout);
            } else {
                buttons_.allChannelsFace(SkinFace::Grid4Selected);
            }
        }
    }
    if (standardCase && first.standardCase) standardCase = first.standardCase;
    const TRecTime& start = file->StartTime;
    const bool datable = start.Year > kEarliestPickerYear && start.Year < kLatestPickerYear;
    takeVideoStandard(standardCase ? standardForSizeCode(*standardCase, first.sizeCode) : std::nullopt,
                      Refill::FileList, datable ? std::optional<TRecTime>(start) : std::nullopt);
    showEntry(draw, first);
    buttons_.updateExportHint();
}

}  // namespace shell
