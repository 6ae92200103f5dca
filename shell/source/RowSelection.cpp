// The row selections of the recording lists: what every disk row's
// selection does first and File Mode's selection (which row becomes the
// entry, its bounds, range and duration, its first picture read once through
// the fetch, and the view and standard it is shown with), and the steps the
// disk families' selections share.
#include "shell/source/RowSelection.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>

#include "platform/Trace.h"
#include "shell/ChannelGroups.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/SkinFace.h"
#include "shell/common/StandardLabel.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/ListRows.h"
#include "shell/source/SelectionRules.h"
#include "shell/state/MarletMpeg4.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletView.h"
#include "shell/view/ChannelButtonBar.h"
#include "shell/view/PictureViews.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"

namespace {

constexpr int kMultiplexStepsFrom = 22;  // positions a recording needs for the multiplexer's steps
constexpr int kLastMultiplexStep = 20;
constexpr int kEarliestPickerYear = 1900;
constexpr int kLatestPickerYear = 2500;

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

}  // namespace

namespace shell {

RowSelection::RowSelection(State state, Controls controls, SelectionFetch& fetch, ChannelButtonBar& buttons,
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

bool RowSelection::enterDiskRow() {
    site_.stopSound();
    site_.leaveRecording(true);
    return state_.source.CurDisk >= 0 && state_.source.CurDisk <= TNoxTool::kMaxDrive;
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
